#pragma once

// Line reading for the description reader: one line at a time, at most
// LINE_CAPACITY - 1 characters per read, in the platform's text mode.
//
// On Windows the C library's text mode already turns each carriage return
// and line feed pair into one line feed and ends the input at control-Z.
// Elsewhere this layer does the same, so a file gives the same lines on
// every platform.

#include <cstddef>
#include <cstdio>

constexpr std::size_t LINE_CAPACITY = 256;

struct TextInput {
    std::FILE* stream; // read only; never repositioned or closed here
    std::size_t start; // next unread byte of buffer
    std::size_t end;   // one past the last byte of buffer
    bool exhausted;    // nothing more can be read: end of input or read error
    bool endMet;       // a read ran into the end of the input (the end-of-file indicator)
    char buffer[16384];
};

// Prepares input to read stream from where it stands.
void startTextInput(TextInput& input, std::FILE* stream);

// Reads characters into line until a line feed has been stored or
// LINE_CAPACITY - 1 characters are, then stores a NUL. False when not a
// single character could be had: the end of the input or a read error.
bool readLine(TextInput& input, char (&line)[LINE_CAPACITY]);

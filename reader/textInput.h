#pragma once

// Line reading for the description reader: one line at a time, at most
// LINE_CAPACITY - 1 characters per read, in the platform's text mode.
//
// On Windows the C library's text mode already turns each carriage return
// and line feed pair into one line feed and ends the input at control-Z.
// Elsewhere this layer does the same, so a file gives the same lines on
// every platform; bytes in memory get the same treatment everywhere.
//
// Lines come from the stream's own buffer, a line with fgets or a byte at a
// time with getc, so whatever a read of a pipe or a terminal returns is
// delivered at once: a line is handed over as soon as its line feed has
// arrived, never held back until more input comes. A line that fgets brings
// without a carriage return or control-Z is already what text mode gives;
// any other is rebuilt a byte at a time from the bytes fgets brought.

#include <cstddef>
#include <cstdio>

constexpr std::size_t LINE_CAPACITY = 256;

struct TextInput {
    std::FILE* stream;      // read only; never repositioned or closed here; null for bytes
    const char* bytes;      // the input in memory when stream is null; not owned
    std::size_t byteCount;  // bytes of the input in memory
    std::size_t byteAt;     // next byte of the input in memory
    bool memoryEnded;       // a read of the input in memory ran into its end
    bool textMode;          // CR LF is read as LF and control-Z ends the input here
    int pending;            // byte read ahead behind a carriage return, or -1 for none
    bool drained;           // the stream gives no more bytes: end of input, control-Z or read error
    bool streamEnded;       // drained by the end of the input or control-Z, not by a read error
    bool endMet;            // a character was asked for after the end (the end-of-file indicator)
    std::size_t queueStart; // next byte of queue still to be read
    std::size_t queueEnd;   // one past the last byte of queue
    char queue[LINE_CAPACITY]; // bytes fgets brought that are read a byte at a time
};

// Prepares input to read stream from where it stands.
void startTextInput(TextInput& input, std::FILE* stream);

// Prepares input to read size bytes in memory as text mode reads a file;
// keeps a pointer to bytes, which must outlive the reads.
void startTextInputFromBytes(TextInput& input, const char* bytes, std::size_t size);

// Reads characters into line until a line feed has been stored or
// LINE_CAPACITY - 1 characters are, then stores a NUL. False when not a
// single character could be had: the end of the input or a read error.
bool readLine(TextInput& input, char (&line)[LINE_CAPACITY]);

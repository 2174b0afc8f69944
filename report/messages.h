#pragma once

// Every text that the library and its commands say about a status: the
// library's short descriptions, and the messages of the pimgen command,
// which are its interface and stay as they are, byte for byte.

#include <cstdint>

// The pimgen command's message when it is not given exactly one argument.
constexpr const char* USAGE_MESSAGE = "Usage: pimgen input_file\n";

// A short English description of a status value (pimgen::Status), or
// "unknown status".
const char* statusDescription(std::int32_t status);

// What the pimgen command prints for a status value that ends its run
// before the report ("Format Error!!\nRead PLA file failed!!\n", say); the
// empty text for ok.
const char* commandMessageOf(std::int32_t status);

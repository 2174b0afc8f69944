#pragma once

// Paths of temporary files for the running test. CTest runs each test in a
// process of its own, several at once, and other builds' test runs may share
// the folder: a path names the test, the process and a serial number, so
// that none of them share a file.

#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

inline std::string testFilePath(const char* prefix, const char* suffix = "")
{
    static int serial = 0;
#ifdef _WIN32
    const long process = static_cast<long>(_getpid());
#else
    const long process = static_cast<long>(getpid());
#endif
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    return testing::TempDir() + prefix + "." + test->test_suite_name() + "." + test->name() + "." +
           std::to_string(process) + "." + std::to_string(++serial) + suffix;
}

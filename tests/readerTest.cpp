/*
 * Checks the description reader by running one table of short texts through a file, a memory
 * buffer and a stream. Each row holds an input with its outcome: the file result is checked
 * against the row, and the memory and stream results against the file result, so a new row is
 * covered by all three sources. Two helpers turn a row and a result into comparable values, a
 * status from the row's flag and message, and stored numbers into reported ones. The remaining
 * tests build inputs too long for a row or check single facts, such as numbers being stored
 * unreduced and the status of a path that cannot be opened.
 */
#include "testSupport.h"

#include <string>

namespace
{

// Puts one space between numbers and none at the end, so the length of a line can be worked out:
// 100 to 163 is 64 numbers of 3 digits and 63 spaces, 255 characters, and 100 to 174 is 225 + 74 =
// 299.
std::string numbersFrom(int first, int last)
{
    std::string text;
    for (int number = first; number <= last; ++number) {
        text += (number == first ? "" : " ") + std::to_string(number);
    }
    return text;
}

// The list that a line from numbersFrom with the same bounds should give; both ends are included,
// so 100 to 163 gives 64 values.
std::vector<std::int32_t> valuesFrom(std::int32_t first, std::int32_t last)
{
    std::vector<std::int32_t> values;
    for (std::int32_t number = first; number <= last; ++number) {
        values.push_back(number);
    }
    return values;
}

// These two texts are the keys by which expectedStatus tells the failing rows apart; a row with
// any other text counts as a failed read.
const char* const FORMAT_ERROR = "Format Error!!\n";
const char* const UNKNOWN_OPTIONS = "Unknown Options!!\n";

// One input with the state expected after reading it. Failing rows expect a count of 0 and empty
// lists, so a read that stops halfway must not hand over the terms it had already met.
struct ReadCase {
    const char* name;
    std::string input;
    // True only where the status is ok; the message is then not looked at.
    bool complete;
    // Picks the status of a row that is not complete. An empty text there means readFailed, as in
    // the row where a line end follows .p.
    const char* message;
    std::int32_t n;
    // Both lists hold reported numbers, not stored ones, in input order and with repeats kept.
    std::vector<std::int32_t> minterms;
    std::vector<std::int32_t> dontCares;
};

// Under .i 4 the tokens 3 5abc x7 -2 012 1,2 +4 give 3, 5, 12 and 1: a token counts through its
// leading digits, and one that starts otherwise is dropped. Numbers are reduced to the low bits of
// the count, so 9 under .i 3 is 1, 5 under a count of 0 is 0, and 4294967299, which is 2^32 + 3,
// is 3. The line after .m or .d is taken as numbers even if it starts with a full stop. Rows
// holding a NUL pass their length, because a string built from a plain literal would end there.
const ReadCase readCases[] = {
    {"empty input", "", true, "", 0, {}, {}},
    {"worked example", ".i 3\n.m\n1 3 5 7\n.d\n\n.p", true, "", 3, {1, 3, 5, 7}, {}},
    {"p with a line end", ".i 3\n.m\n1 3 5 7\n.d\n\n.p\n", false, "", 0, {}, {}},
    {"p with lines behind it", ".i 3\n.p\n.m\n1\n", false, "", 0, {}, {}},
    {"ends with the blank number line", ".i 3\n.m\n1 3 5 7\n.d\n\n", true, "", 3, {1, 3, 5, 7}, {}},
    {"p as the number line", ".i 2\n.m\n.p\n", true, "", 2, {}, {}},
    {"d as the number line", ".i 2\n.m\n.d\n1 2\n", false, FORMAT_ERROR, 0, {}, {}},
    {"numbers after a directive token", ".i 3\n.m\n.d 5\n", true, "", 3, {5}, {}},
    {"tokens", ".i 4\n.m\n3 5abc x7 -2 012 1,2 +4\n", true, "", 4, {3, 5, 12, 1}, {}},
    {"a tab joins tokens", ".i 4\n.m\n1\t2 3\n", true, "", 4, {1, 3}, {}},
    {"numbers on the directive line", ".i 4\n.m 1 2\n3\n", true, "", 4, {3}, {}},
    {"m as the last line", ".i 4\n.m 1 2", true, "", 4, {}, {}},
    {"letters in either case", ".I 2\n.MODEL\n1\n.Done\n2\n.P 12", true, "", 2, {1}, {2}},
    {"ignored count lines", ".i 2\n.i3\n.i\t5\n.ilb a b\n.i\n.i", true, "", 2, {}, {}},
    {"space before the letter", ". i 2\n", false, UNKNOWN_OPTIONS, 0, {}, {}},
    {"full stop alone", ".\n", false, UNKNOWN_OPTIONS, 0, {}, {}},
    {"full stop at the end", ".", false, UNKNOWN_OPTIONS, 0, {}, {}},
    {"e directive", ".e\n", false, UNKNOWN_OPTIONS, 0, {}, {}},
    {"leading tab", "\t.i 2\n", false, FORMAT_ERROR, 0, {}, {}},
    {"leading digit", "1\n", false, FORMAT_ERROR, 0, {}, {}},
    {"comment", "# a comment\n", false, FORMAT_ERROR, 0, {}, {}},
    {"blank lines and spaces", "\n  \n.i 2\n   \n.m\n1\n\n", true, "", 2, {1}, {}},
    {"leading spaces before directives", "   .i 2\n  .m\n 1 \n", true, "", 2, {1}, {}},
    {"spaces as the last line", ".i 2\n   ", false, FORMAT_ERROR, 0, {}, {}},
    {"several m blocks", ".i 3\n.m\n1 2\n.m\n3\n", true, "", 3, {1, 2, 3}, {}},
    {"repeated numbers", ".i 3\n.m\n1 1 1\n", true, "", 3, {1, 1, 1}, {}},
    {"last count line counts", ".i 3\n.i 5\n.m\n1\n", true, "", 5, {1}, {}},
    {"number past 2^n", ".i 3\n.m\n9\n", true, "", 3, {1}, {}},
    {"number past 2^32", ".i 3\n.m\n4294967299\n", true, "", 3, {3}, {}},
    {"count past 2^32", ".i 4294967299\n", true, "", 3, {}, {}},
    {"count without digits", ".i x\n.m\n5\n", true, "", 0, {0}, {}},
    {"count with a sign and a tab", ".i \t+7\n", true, "", 7, {}, {}},
    {"count ends at a line end", ".i \n", true, "", 0, {}, {}},
    {"number in both lists", ".i 2\n.m\n0\n.d\n0 3\n", true, "", 2, {0}, {0, 3}},
    // Decided here: counts outside 0 to 2^30 - 1, and a new count once
    // terms exist, are format errors.
    {"negative count", ".i -3\n", false, FORMAT_ERROR, 0, {}, {}},
    {"count of 2^30", ".i 1073741824\n", false, FORMAT_ERROR, 0, {}, {}},
    {"count that wraps negative", ".i 2147483648\n", false, FORMAT_ERROR, 0, {}, {}},
    {"new count after terms", ".i 2\n.d\n1\n.i 3\n", false, FORMAT_ERROR, 0, {}, {}},
    {"same count after terms", ".i 2\n.m\n1\n.i 2\n.m\n2\n", true, "", 2, {1, 2}, {}},
    {"count change before terms", ".i 2\n.m\n\n.i 3\n.m\n1\n", true, "", 3, {1}, {}},
    {"number before any count", ".m\n5 6\n", true, "", 0, {0, 0}, {}},
    // Text mode: CR LF is one line feed, control-Z ends the input.
    {"crlf line ends", ".i 3\r\n.m\r\n1 3\r\n\r\n.p", true, "", 3, {1, 3}, {}},
    {"crlf after p", ".i 3\r\n.p\r\n", false, "", 0, {}, {}},
    {"lone carriage return in a token", ".i 3\n.m\n1\r2 3\n", true, "", 3, {1, 3}, {}},
    {"carriage return before a line end", ".i 3\n.m\n1 \r\r\n", true, "", 3, {1}, {}},
    {"carriage return blank line", ".i 2\n\r\r\n", false, FORMAT_ERROR, 0, {}, {}},
    {"carriage return at the end", ".i 2\n.m\n1\r", true, "", 2, {1}, {}},
    {"control-Z ends the input", ".i 2\n.m\n1\n\x1a.q\n", true, "", 2, {1}, {}},
    {"control-Z after p", ".i 2\n.p\x1a", true, "", 2, {}, {}},
    {"control-Z in a number line", ".i 2\n.m\n1 2\x1a 3\n", true, "", 2, {1, 2}, {}},
    {"NUL ends a line's text", std::string(".i 2\n.m\n1\0 3\n", 13), true, "", 2, {1}, {}},
    {"NUL as the whole line", std::string(".i 2\n\0\n", 7), false, FORMAT_ERROR, 0, {}, {}},
    // 255 characters a read: a longer line comes in as several.
    {"line of 299 characters",
     ".i 8\n.m\n" + numbersFrom(100, 174) + "\n",
     false,
     FORMAT_ERROR,
     0,
     {},
     {}},
    {"line of 255 characters",
     ".i 8\n.m\n" + numbersFrom(100, 163) + "\n",
     true,
     "",
     8,
     valuesFrom(100, 163),
     {}},
    {"long m line", ".i 8\n.m" + std::string(260, ' ') + "\n5\n", false, FORMAT_ERROR, 0, {}, {}},
    // The end is met only when a character is asked for after it: a look
    // ahead past a carriage return does not count.
    {"carriage return as the 255th and last character",
     ".i 1\n.m\n1\n.p" + std::string(252, ' ') + "\r",
     false,
     "",
     0,
     {},
     {}},
    {"carriage return as the 254th and last character",
     ".i 1\n.m\n1\n.p" + std::string(251, ' ') + "\r",
     true,
     "",
     1,
     {1},
     {}},
    {"control-Z behind 255 characters",
     ".i 1\n.m\n1\n.p" + std::string(253, ' ') + "\x1a",
     false,
     "",
     0,
     {},
     {}},
};

// The status that a read with the row's outcome gives.
pimgen::Status expectedStatus(const ReadCase& row)
{
    if (row.complete) {
        return pimgen::Status::ok;
    }
    // Made into a string so that the characters are compared and not the two addresses.
    if (std::string(row.message) == FORMAT_ERROR) {
        return pimgen::Status::formatError;
    }
    if (std::string(row.message) == UNKNOWN_OPTIONS) {
        return pimgen::Status::unknownOption;
    }
    return pimgen::Status::readFailed;
}

// The numbers as the report prints them.
std::vector<std::int32_t> reported(std::int32_t n, const std::vector<std::int32_t>& numbers)
{
    std::vector<std::int32_t> values;
    for (const std::int32_t number : numbers) {
        values.push_back(pimgen::reportedNumber(n, number));
    }
    return values;
}

TEST(ReadDescription, GivesTheTermsOrTheStatusOfEachInput)
{
    for (const ReadCase& row : readCases) {
        // The expectations below do not stop the loop, so the row's name has to be attached to
        // each failure.
        SCOPED_TRACE(row.name);
        const ReadResult result = readText(row.input);
        EXPECT_EQ(expectedStatus(row), result.status);
        const pimgen::Function& function = result.function;
        EXPECT_EQ(row.n, function.variables);
        // Reduced with the count that was read, not the row's, so a wrong count can show up here
        // as well as in the line above.
        EXPECT_EQ(row.minterms, reported(function.variables, function.minterms));
        EXPECT_EQ(row.dontCares, reported(function.variables, function.dontCares));
    }
}

// Bytes in memory are read as a file opened in text mode is, on every
// platform: the same status and the same numbers for every row.
TEST(ReadDescription, ReadsBytesInMemoryAsTheFileOfThem)
{
    for (const ReadCase& row : readCases) {
        SCOPED_TRACE(row.name);
        const ReadResult fromFile = readText(row.input);
        // A new object for each row, so nothing from the row before can pass for a result of this
        // one.
        pimgen::Function function;
        const pimgen::Status status =
            pimgen::readDescriptionText(row.input.data(), row.input.size(), function);
        EXPECT_EQ(fromFile.status, status);
        EXPECT_EQ(fromFile.function.variables, function.variables);
        // The stored numbers are compared directly, which is stricter than the table check: 9 and
        // 1 under a count of 3 would differ here although both are reported as 1.
        EXPECT_EQ(fromFile.function.minterms, function.minterms);
        EXPECT_EQ(fromFile.function.dontCares, function.dontCares);
    }
}

// An open stream is read a line at a time, so that nothing past the
// description leaves it, yet every row reads as its file does.
TEST(ReadDescription, ReadsAStreamAsTheFileOfIt)
{
    for (const ReadCase& row : readCases) {
        SCOPED_TRACE(row.name);
        const ReadResult fromFile = readText(row.input);
        const ReadResult fromStream = readStream(row.input);
        EXPECT_EQ(fromFile.status, fromStream.status);
        EXPECT_EQ(fromFile.function.variables, fromStream.function.variables);
        EXPECT_EQ(fromFile.function.minterms, fromStream.function.minterms);
        EXPECT_EQ(fromFile.function.dontCares, fromStream.function.dontCares);
    }
}

// Lines are found in blocks of 64 KiB: a carriage return and line feed
// pair split by the end of a block is still one line feed, and every byte
// after the last carriage return arrives once, whatever the alignment of
// the pairs and of what follows them. Over 80,000 bytes of blank CR LF lines
// shifted by a line of 0 to 16 spaces, then a tail of 0 to 8 digits, every
// source reads the same terms.
TEST(ReadDescription, ReadsCarriageReturnsAtEveryPlaceOfABlock)
{
    // 40,000 pairs are 80,000 bytes, more than one block of 65,536, so a block is sure to end
    // among them.
    std::string blankLines;
    for (std::int32_t line = 0; line < 40000; ++line) {
        blankLines += "\r\n";
    }
    // Each extra space moves the pairs by one byte. With no space the carriage returns stand at
    // even offsets from 8 on, and byte 65,535 is a line feed; with one space they stand at odd
    // offsets, and that byte is a carriage return whose line feed opens the next block.
    for (std::size_t shift = 0; shift <= 16; ++shift) {
        for (std::size_t digits = 0; digits <= 8; ++digits) {
            SCOPED_TRACE("shift " + std::to_string(shift) + ", digits " + std::to_string(digits));
            // At most 77777777, which is below 2^30 and fits an int32, so the number reads back
            // unchanged.
            const std::string tail(digits, '7');
            const std::string input = ".i 30\n" + std::string(shift, ' ') + "\r\n" + blankLines +
                                      ".m\r\n1 2 3\r\n.d\n" + tail + "\n";
            // With no digits the line after .d is blank and the list stays empty; std::stoi would
            // throw on the empty tail, so that case is set apart.
            const std::vector<std::int32_t> dontCares =
                digits == 0 ? std::vector<std::int32_t>{}
                            : std::vector<std::int32_t>{std::stoi(tail)};
            pimgen::Function fromMemory;
            const pimgen::Status memoryStatus =
                pimgen::readDescriptionText(input.data(), input.size(), fromMemory);
            const ReadResult fromFile = readText(input);
            const ReadResult fromStream = readStream(input);
            for (const ReadResult& result :
                 {ReadResult{memoryStatus, fromMemory}, fromFile, fromStream}) {
                EXPECT_EQ(pimgen::Status::ok, result.status);
                // The outer parentheses keep the commas inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ((std::vector<std::int32_t>{1, 2, 3}), result.function.minterms);
                EXPECT_EQ(dontCares, result.function.dontCares);
            }
        }
    }
}

// A later .i replaces an earlier one, and the lists keep what was written: 41 stays 41 although a
// count of 5 only reaches 31. Reduction happens in reportedNumber, where 41 - 32 gives 9.
TEST(ReadDescription, KeepsTheNumbersAsReadForTheCountInForce)
{
    const ReadResult result = readText(".i 3\n.i 5\n.m\n1\n.d\n41\n");
    ASSERT_EQ(pimgen::Status::ok, result.status);
    EXPECT_EQ(5, result.function.variables);
    EXPECT_EQ(std::vector<std::int32_t>{1}, result.function.minterms);
    EXPECT_EQ(std::vector<std::int32_t>{41}, result.function.dontCares);
    EXPECT_EQ(9, pimgen::reportedNumber(5, 41));
}

TEST(ReadDescription, ReadsManyNumberLinesIntoOneList)
{
    std::string input = ".i 20\n";
    std::vector<std::int32_t> expected;
    for (std::int32_t number = 0; number < 100000; ++number) {
        // A new block after 40 numbers keeps lines within the 255 characters of one read: 40
        // numbers of 5 digits, each with a space, are 240. The leading line feed ends the number
        // line before it, and is a blank line the first time.
        if (number % 40 == 0) {
            input += "\n.m\n";
        }
        input += std::to_string(number) + " ";
        expected.push_back(number);
    }
    input += "\n";
    const ReadResult result = readText(input);
    ASSERT_EQ(pimgen::Status::ok, result.status);
    // The 2,500 blocks must join into one list in input order.
    EXPECT_EQ(expected, result.function.minterms);
}

// A path that cannot be opened and a null path give different statuses; the first check relies on
// that folder not existing on the machine.
TEST(ReadDescription, SaysWhichFileCannotBeOpened)
{
    pimgen::Function function;
    EXPECT_EQ(pimgen::Status::openFailed,
              pimgen::readDescriptionFile("/no/such/folder/f.pla", function));
    EXPECT_EQ(pimgen::Status::badArgument, pimgen::readDescriptionFile(nullptr, function));
}

} // namespace

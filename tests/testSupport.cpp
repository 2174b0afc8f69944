#include "testSupport.h"

#include "../reader/reader.h"

#include <cstdio>

std::string cubeText(std::int32_t n, const Cube* cube)
{
    static const char text[4] = {'?', '1', '0', '-'};
    std::string result;
    for (std::int32_t position = 0; position < n; ++position) {
        const std::uint32_t shift = 2u * static_cast<std::uint32_t>(position % 16);
        result += text[(cube[position / 16] >> shift) & 3u];
    }
    return result;
}

std::vector<std::string> listTexts(std::int32_t n, const TermNode* head)
{
    std::vector<std::string> texts;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        texts.push_back(cubeText(n, node->cube));
    }
    return texts;
}

std::vector<std::int32_t> listValues(std::int32_t n, const TermNode* head)
{
    std::vector<std::int32_t> values;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        values.push_back(cubeValue(n, node->cube));
    }
    return values;
}

std::int32_t listLength(const TermNode* head)
{
    std::int32_t length = 0;
    for (const TermNode* node = head; node != nullptr; node = node->next) {
        ++length;
    }
    return length;
}

namespace
{

void appendNumbers(ProblemDescription* description, const std::vector<std::int32_t>& numbers,
                   TermNode*& head, std::int32_t& count)
{
    TermNode** tail = &head;
    for (const std::int32_t number : numbers) {
        Cube* const cube = makeCube(description->wordCount);
        cubeFromMinterm(description->inputCount, description->wordCount, number, cube);
        *tail = makeTermNode(cube);
        tail = &(*tail)->next;
        ++count;
    }
}

} // namespace

ProblemDescription* makeDescription(std::int32_t n, const std::vector<std::int32_t>& minterms,
                                    const std::vector<std::int32_t>& dontCares)
{
    ProblemDescription* const description = makeProblemDescription();
    description->inputCount = n;
    description->wordCount = cubeWordCount(n);
    appendNumbers(description, minterms, description->minterms, description->mintermCount);
    appendNumbers(description, dontCares, description->dontCares, description->dontCareCount);
    return description;
}

ReadResult readText(const std::string& bytes)
{
    // CTest runs each test in a process of its own, several at once: the
    // file is named after the test so that they do not share it.
    static int serial = 0;
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = testing::TempDir() + "pimgen." + test->test_suite_name() + "." +
                             test->name() + "." + std::to_string(++serial);
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    std::FILE* const input = std::fopen(path.c_str(), "r");
    ReadResult result{nullptr, ""};
    result.output = capturedOutput([&] { result.description = readDescription(input); });
    std::fclose(input);
    std::remove(path.c_str());
    return result;
}

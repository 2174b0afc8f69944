// pimgen: reads a description file and prints its prime implicants.
// Every path, failures included, ends with exit status 0; everything,
// messages included, goes to standard output.

#include "../include/pimgen/pimgen.hpp"
#include "../report/messages.h"
#include "../report/output.h"

#include <csignal>
#include <cstdio>

namespace
{

// The run of one description file: its report, or the message of what
// stopped it.
void reportFile(const char* path, OutputSink& out)
{
    pimgen::Function function;
    pimgen::Status status = pimgen::readDescriptionFile(path, function);
    if (status == pimgen::Status::ok) {
        status = pimgen::writeReport(function, pimgen::Options{}, stdout);
    }
    // A failed write has said all it can: nothing more goes out.
    if (status != pimgen::Status::writeFailed) {
        writeText(out, pimgen::commandMessage(status));
    }
}

} // namespace

int main(int argumentCount, char* argumentVector[])
{
#ifdef SIGPIPE
    // A reader that closes the pipe makes writes fail instead of ending the
    // process, so the run still ends normally.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    // Output past a file-size limit likewise makes writes fail; the run
    // goes on to its normal end.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The report is written in large blocks of its own; without a buffer in
    // between, a write that fails leaves exactly the bytes before it.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    OutputSink out = streamSink(stdout);
    if (argumentCount != 2) {
        writeText(out, USAGE_MESSAGE);
        return 0;
    }
    reportFile(argumentVector[1], out);
    return 0;
}

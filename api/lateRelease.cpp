// Each thread that gives back a text owns that text and nothing else: it
// takes no lock, and the process may fork or exit while one still runs.

#include "lateRelease.h"

#include <atomic>
#include <exception>
#include <utility>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define PIMGEN_RELEASE_ON_A_THREAD 1
#include <thread>
#else
#define PIMGEN_RELEASE_ON_A_THREAD 0
#endif

namespace pimgen
{
namespace
{

std::atomic<std::size_t> underway{0};

void releaseHere(std::string& text)
{
    std::string().swap(text);
}

} // namespace

void releaseAfterReturn(std::string& text)
{
#if PIMGEN_RELEASE_ON_A_THREAD
    if (text.capacity() >= LATE_RELEASE_BYTES) {
        std::string owned;
        owned.swap(text);
        underway.fetch_add(1);
        try {
            std::thread([released = std::move(owned)]() mutable {
                releaseHere(released);
                underway.fetch_sub(1);
            }).detach();
        } catch (const std::exception&) {
            underway.fetch_sub(1); // no thread to be had: the text went back with the lambda
        }
        return;
    }
#endif
    releaseHere(text);
}

std::size_t releasesUnderway()
{
    return underway.load();
}

} // namespace pimgen

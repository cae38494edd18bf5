/*
 * Cuts a job into contiguous pieces and works on them with short-lived threads and the calling
 * one. ranges() gets the number of pieces from count() and passes their bounds through run(), and
 * copy() is ranges() over bytes. Threads are joined before run() returns or rethrows, so the work
 * may refer to the caller's locals.
 */
#include "mcp/ParallelPieces.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace mirvo {

qsizetype ParallelPieces::count(qsizetype items, qsizetype fewest)
{
    if (items <= fewest)
        return 1;
    // hardware_concurrency() may return 0 when the number is not known.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min<qsizetype>({ qsizetype(cores), 8, items });
}

void ParallelPieces::run(qsizetype pieces, const std::function<void(qsizetype piece)> &work)
{
    std::mutex failure;
    std::exception_ptr error;
    // An exception leaving a thread's function would end the process, so it is caught here and the
    // first is kept.
    const auto guarded = [&](qsizetype piece) {
        try {
            work(piece);
        } catch (...) {
            const std::lock_guard lock(failure);
            if (!error)
                error = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max<qsizetype>(pieces - 1, 0)));
    // If the thread for piece 3 of 8 cannot start, this stays 3 and the caller does pieces 3 to 7
    // after piece 0.
    qsizetype started = 1;
    try {
        for (; started < pieces; ++started)
            threads.emplace_back(guarded, started);
    } catch (const std::system_error &) {
        // Out of threads: the pieces not handed out are done here, one after the other.
    }
    if (pieces > 0)
        guarded(0);
    for (qsizetype piece = started; piece < pieces; ++piece)
        guarded(piece);
    for (std::thread &t : threads)
        t.join();
    if (error)
        std::rethrow_exception(error);
}

void ParallelPieces::ranges(
    qsizetype items, qsizetype fewest, const std::function<void(qsizetype begin, qsizetype end)> &work)
{
    const qsizetype pieces = count(items, fewest);
    run(pieces, [&](qsizetype piece) { work(begin(items, pieces, piece), begin(items, pieces, piece + 1)); });
}

void ParallelPieces::copy(char *to, const char *from, qsizetype n)
{
    constexpr qsizetype kAloneUpTo = 256 * 1024;
    ranges(n, kAloneUpTo,
        [&](qsizetype begin, qsizetype end) { std::memcpy(to + begin, from + begin, size_t(end - begin)); });
}

} // namespace mirvo

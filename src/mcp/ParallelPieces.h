#pragma once

#include <QtGlobal>

#include <functional>

namespace mirvo {

// Shares a long job among threads as contiguous pieces of its items, for work that is bound by
// memory latency rather than by computing: several cores wait on memory at once.
class ParallelPieces
{
public:
    ParallelPieces() = delete;

    // How many pieces `items` items are cut into: one per core, at most eight, and a single one
    // (no thread at all) for `fewest` items or less, where starting threads costs more than it
    // saves.
    static qsizetype count(qsizetype items, qsizetype fewest);

    // The first item of `piece` when `items` items are cut into `pieces` pieces of nearly the same
    // size; the piece ends where the next begins, the last at `items`.
    static qsizetype begin(qsizetype items, qsizetype pieces, qsizetype piece)
    {
        return qsizetype(qint64(items) * piece / pieces);
    }

    // Runs work(piece) for every piece in [0, pieces), each on a thread of its own, the calling
    // thread taking the first. Returns when every piece is done; the first exception any of them
    // threw is thrown again here. A thread that cannot be started leaves its piece to the caller.
    static void run(qsizetype pieces, const std::function<void(qsizetype piece)> &work);

    // work(begin, end) for contiguous ranges covering [0, items), as many as count() gives.
    static void ranges(
        qsizetype items, qsizetype fewest, const std::function<void(qsizetype begin, qsizetype end)> &work);

    // memcpy, with a large block copied by several threads: the first touch of fresh pages costs
    // more than the copying, and several cores take those faults at once.
    static void copy(char *to, const char *from, qsizetype n);
};

} // namespace mirvo

#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace mirvo {

// A long text made in blocks by several threads and handed on block by block, in order, as each
// is done, through a few buffers that are used again and again: the text is never whole in
// memory, and its first blocks are handed on while later ones are still being made. A text of
// megabytes in fresh memory costs more in first touches of its pages than in writing it.
class BlockStream
{
public:
    BlockStream() = delete;

    // Makes block b into `into` (empty, with the room of an earlier block kept). Called from
    // several threads at once, each with a buffer of its own.
    using Make = std::function<void(qsizetype block, QByteArray &into)>;
    // Takes the next block; false stops the stream.
    using Take = std::function<bool(QByteArrayView block)>;

    // Makes blocks [0, count) on up to `threads` threads, the calling one among them, with at most
    // `buffers` blocks made but not yet taken, each buffer reserved with `room` bytes; hands each
    // to `take` on the calling thread, in order. Returns false when `take` stopped it. A block that
    // `make` fails on stops the stream before it (blocks made ahead of the failure may be dropped),
    // and the first exception is thrown again once every thread it started has ended.
    static bool run(qsizetype count, qsizetype threads, qsizetype buffers, qsizetype room, const Make &make,
        const Take &take);
};

} // namespace mirvo

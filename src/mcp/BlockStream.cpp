#include "mcp/BlockStream.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace mirvo {

namespace {

// What the threads of one stream share; every member but the buffers under `lock`. A buffer
// belongs to the thread that claimed its block until the block is marked done, then to the
// calling thread until it is taken.
struct Shared
{
    Shared(qsizetype blocks, qsizetype bufferCount, qsizetype room)
        : count(blocks)
        , buffers(size_t(bufferCount))
        , done(size_t(bufferCount), -1)
    {
        for (QByteArray &buffer : buffers)
            buffer.reserve(room);
    }

    const qsizetype count;
    std::mutex lock;
    std::condition_variable changed;
    qsizetype claimed = 0; // blocks below this one have a thread making them
    qsizetype taken = 0; // blocks below this one are handed on
    bool stopped = false;
    std::exception_ptr failure;
    std::vector<QByteArray> buffers; // block b in b % size
    std::vector<qsizetype> done; // per buffer: the block made in it and not yet taken, or -1

    QByteArray &bufferOf(qsizetype block) { return buffers[size_t(block) % buffers.size()]; }
    qsizetype &doneOf(qsizetype block) { return done[size_t(block) % done.size()]; }

    // Makes a claimed block whose buffer is free; false when it failed, which stops the stream.
    bool make(const BlockStream::Make &make, qsizetype block)
    {
        QByteArray &into = bufferOf(block);
        into.resize(0); // keeps its room
        std::exception_ptr error;
        try {
            make(block, into);
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard guard(lock);
            if (error) {
                if (!failure)
                    failure = error;
                stopped = true;
            } else {
                doneOf(block) = block;
            }
        }
        changed.notify_all();
        return !error;
    }

    // One helping thread: claims the next block, waits for its buffer, makes it, until none is left.
    void help(const BlockStream::Make &makeBlock)
    {
        while (true) {
            qsizetype block;
            {
                std::unique_lock guard(lock);
                if (stopped || claimed == count)
                    return;
                block = claimed++;
                // The buffer is free once the block that used it before has been taken.
                changed.wait(guard, [&] { return stopped || block - taken < qsizetype(buffers.size()); });
                if (stopped)
                    return;
            }
            if (!make(makeBlock, block))
                return;
        }
    }
};

// The helping threads of one stream: started at once, and however the stream ends (`take`
// refusing or throwing included) told to stop waiting and joined before the shared state goes.
class Helpers
{
public:
    Helpers(Shared &shared, const BlockStream::Make &make, qsizetype count)
        : m_shared(shared)
    {
        m_threads.reserve(size_t(std::max<qsizetype>(count, 0)));
        try {
            while (qsizetype(m_threads.size()) < count)
                m_threads.emplace_back([&shared, &make] { shared.help(make); });
        } catch (const std::system_error &) {
            // Out of threads: fewer help, and the calling thread makes what nobody claimed.
        }
    }
    ~Helpers()
    {
        {
            const std::lock_guard guard(m_shared.lock);
            m_shared.stopped = true;
        }
        m_shared.changed.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    Helpers(const Helpers &) = delete;
    Helpers &operator=(const Helpers &) = delete;

private:
    Shared &m_shared;
    std::vector<std::thread> m_threads;
};

// On the calling thread: each block in order, made here when no helper has claimed it, handed to
// `take` once done. False when the stream stopped before its end.
bool takeInOrder(Shared &shared, const BlockStream::Make &make, const BlockStream::Take &take)
{
    for (qsizetype block = 0; block < shared.count; ++block) {
        std::unique_lock guard(shared.lock);
        if (shared.stopped)
            return false;
        if (shared.claimed == block) {
            // Its buffer is free, as every block before it is taken.
            ++shared.claimed;
            guard.unlock();
            if (!shared.make(make, block))
                return false;
            guard.lock();
        }
        shared.changed.wait(guard, [&] { return shared.stopped || shared.doneOf(block) == block; });
        if (shared.stopped)
            return false;
        guard.unlock();
        const bool goOn = take(shared.bufferOf(block));
        guard.lock();
        shared.doneOf(block) = -1;
        shared.taken = block + 1;
        shared.stopped = !goOn;
        guard.unlock();
        shared.changed.notify_all();
        if (!goOn)
            return false;
    }
    return true;
}

} // namespace

bool BlockStream::run(
    qsizetype count, qsizetype threads, qsizetype buffers, qsizetype room, const Make &make, const Take &take)
{
    Shared shared(count, std::max<qsizetype>(buffers, 1), room);
    bool takenAll = false;
    {
        const Helpers helpers(shared, make, std::min(threads, count) - 1);
        takenAll = takeInOrder(shared, make, take);
    }
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    return takenAll;
}

} // namespace mirvo

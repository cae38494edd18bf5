#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace mirvo {

// One allocation holding a `Header` and room after it, shared by the copies of its owner and freed
// with the last of them; before that, `header.endRoom(room)` ends what the header placed in the
// room, where it has such a function. Small stores of the index (a note's tasks, its tags) are one
// such block each: a list or a byte array of their own per part cost a block and a head each.
template<typename Header> class SharedBlock
{
public:
    SharedBlock() = default;
    // A block whose header is made from `args`, with `room` bytes after it.
    template<typename... Args> static SharedBlock make(size_t room, Args &&...args)
    {
        SharedBlock out;
        out.m_node = new (::operator new(sizeof(Node) + room)) Node(std::forward<Args>(args)...);
        return out;
    }
    SharedBlock(const SharedBlock &other)
        : m_node(other.m_node)
    {
        if (m_node)
            m_node->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedBlock(SharedBlock &&other) noexcept
        : m_node(std::exchange(other.m_node, nullptr))
    { }
    SharedBlock &operator=(SharedBlock other) noexcept
    {
        std::swap(m_node, other.m_node);
        return *this;
    }
    ~SharedBlock()
    {
        if (!m_node || m_node->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if constexpr (requires(Header & h, std::byte * room) { h.endRoom(room); })
            m_node->header.endRoom(room<std::byte>());
        m_node->~Node();
        ::operator delete(m_node);
    }

    explicit operator bool() const { return m_node; }
    // The same block, not merely equal contents.
    bool operator==(const SharedBlock &other) const { return m_node == other.m_node; }
    const Header *operator->() const { return &m_node->header; }
    Header *operator->() { return &m_node->header; }
    // The room after the header, as an array of T.
    template<typename T> T *room() const
    {
        static_assert(sizeof(Node) % alignof(T) == 0, "the room starts aligned for T");
        return reinterpret_cast<T *>(m_node + 1);
    }

private:
    struct Node
    {
        template<typename... Args>
        explicit Node(Args &&...args)
            : header(std::forward<Args>(args)...)
        { }
        std::atomic<std::uint32_t> refs { 1 };
        Header header;
    };
    Node *m_node = nullptr;
};

} // namespace mirvo

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

namespace mirvo {

// Memory for one large block of a reply, in whole pages taken from the system for it alone and
// given back only as a whole. It is written while it is held alone and never written again once
// shared (as a const block). A pipe may therefore take its pages by reference instead of copying
// them (vmsplice): whatever still holds those pages after the block is gone holds pages this
// program no longer maps, never memory it could reuse.
class PageBlock
{
public:
    // Room for `capacity` bytes at least; memory backs only the pages that are written.
    explicit PageBlock(qsizetype capacity);
    ~PageBlock();
    PageBlock(const PageBlock &) = delete;
    PageBlock &operator=(const PageBlock &) = delete;

    char *data() { return m_data; }
    const char *constData() const { return m_data; }
    qsizetype size() const { return m_size; }
    qsizetype capacity() const { return m_capacity; }
    // As QByteArray::resize(): the bytes up to `size` stay, the block moves when it grows.
    void resize(qsizetype size);

private:
    char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0; // whole pages
};

// One block of a reply line: ordinary bytes, or the bytes of a PageBlock, which it keeps.
struct ReplyBlock
{
    ReplyBlock() = default;
    ReplyBlock(QByteArray owned)
        : bytes(std::move(owned))
    { }
    explicit ReplyBlock(std::shared_ptr<const PageBlock> block)
        : bytes(QByteArray::fromRawData(block->constData(), block->size()))
        , pages(std::move(block))
    { }

    // For a PageBlock, a view of its bytes: valid only as long as `pages` is held.
    QByteArray bytes;
    std::shared_ptr<const PageBlock> pages;
};

} // namespace mirvo

/*
 * Backs a block with private anonymous pages and grows it by remapping; a size within the capacity
 * changes only the recorded size.
 */
#include "mcp/PageBlock.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace mirvo {

namespace {

qsizetype wholePages(qsizetype bytes)
{
    static const qsizetype page = ::sysconf(_SC_PAGESIZE);
    // Rounds up to at least one page, because mmap refuses a length of zero: with 4096-byte pages,
    // 4097 gives 8192.
    return std::max<qsizetype>(page, (bytes + page - 1) / page * page);
}

} // namespace

PageBlock::PageBlock(qsizetype capacity)
    : m_capacity(wholePages(capacity))
{
    void *pages
        = ::mmap(nullptr, size_t(m_capacity), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<char *>(pages);
}

PageBlock::~PageBlock()
{
    ::munmap(m_data, size_t(m_capacity));
}

void PageBlock::resize(qsizetype size)
{
    if (size > m_capacity) {
        // The kernel moves the pages themselves; nothing is copied.
        const qsizetype capacity = wholePages(std::max(size, 2 * m_capacity));
        // A failed call leaves the old mapping and the members intact. After a move, pointers
        // taken earlier from data() are invalid.
        void *pages = ::mremap(m_data, size_t(m_capacity), size_t(capacity), MREMAP_MAYMOVE);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<char *>(pages);
        m_capacity = capacity;
    }
    m_size = size;
}

} // namespace mirvo

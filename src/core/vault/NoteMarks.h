#pragma once

#include "core/tasks/SharedBlock.h"

#include <QString>

#include <cstdint>
#include <span>
#include <utility>

namespace mirvo {

// What a note marks besides its tasks: the keys of its event-note markers and its "@" and "#" tags
// with their occurrences. All three lists are kept in one block that copies share, none for a note
// without any: most notes carry a tag or two, and three lists of their own cost each entry three
// blocks and 72 bytes for their heads.
class NoteMarks
{
public:
    using Tag = std::pair<QString, int>;

    NoteMarks() = default;
    // Keys sorted, each once; tags sorted by tag, each once with its count (at least 1).
    NoteMarks(
        std::span<const QString> eventKeys, std::span<const Tag> mentions, std::span<const Tag> hashtags);

    std::span<const QString> eventKeys() const;
    std::span<const Tag> mentions() const;
    std::span<const Tag> hashtags() const;

    bool operator==(const NoteMarks &other) const;

private:
    // The counts; the room holds the keys, then the mentions and the hashtags.
    struct Counts
    {
        std::uint32_t keys = 0;
        std::uint32_t mentions = 0;
        std::uint32_t hashtags = 0;
        void endRoom(std::byte *room);
    };
    SharedBlock<Counts> m_block;
};

} // namespace mirvo

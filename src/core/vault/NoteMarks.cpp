/*
 * Packs three lists into one shared block: the key strings first, then the mentions and, right
 * behind them, the hashtags. The constructor fills the room and records the counts. The accessors
 * and endRoom find each list again from those counts, so all of them must agree on the layout.
 */
#include "core/vault/NoteMarks.h"

#include <algorithm>
#include <memory>

namespace mirvo {

static_assert(sizeof(NoteMarks::Tag) % alignof(QString) == 0, "the tags follow the keys aligned");

NoteMarks::NoteMarks(
    std::span<const QString> eventKeys, std::span<const Tag> mentions, std::span<const Tag> hashtags)
{
    // Three empty lists get no block; the accessors then return empty spans.
    if (eventKeys.empty() && mentions.empty() && hashtags.empty())
        return;
    m_block = SharedBlock<Counts>::make(
        eventKeys.size() * sizeof(QString) + (mentions.size() + hashtags.size()) * sizeof(Tag));
    QString *const keys = m_block.room<QString>();
    std::uninitialized_copy(eventKeys.begin(), eventKeys.end(), keys);
    m_block->keys = std::uint32_t(eventKeys.size());
    Tag *const tags = reinterpret_cast<Tag *>(keys + eventKeys.size());
    // The inner copy returns the end of the mentions, where the hashtags start: with 3 mentions
    // they begin at tags[3].
    std::uninitialized_copy(
        hashtags.begin(), hashtags.end(), std::uninitialized_copy(mentions.begin(), mentions.end(), tags));
    m_block->mentions = std::uint32_t(mentions.size());
    m_block->hashtags = std::uint32_t(hashtags.size());
}

void NoteMarks::Counts::endRoom(std::byte *room)
{
    QString *const keyData = reinterpret_cast<QString *>(room);
    std::destroy_n(keyData, keys);
    // Both tag lists lie side by side, so one call ends them.
    std::destroy_n(reinterpret_cast<Tag *>(keyData + keys), mentions + hashtags);
}

std::span<const QString> NoteMarks::eventKeys() const
{
    if (!m_block)
        return {};
    return { m_block.room<QString>(), m_block->keys };
}

std::span<const NoteMarks::Tag> NoteMarks::mentions() const
{
    if (!m_block)
        return {};
    return { reinterpret_cast<const Tag *>(m_block.room<QString>() + m_block->keys), m_block->mentions };
}

std::span<const NoteMarks::Tag> NoteMarks::hashtags() const
{
    if (!m_block)
        return {};
    return { mentions().data() + m_block->mentions, m_block->hashtags };
}

bool NoteMarks::operator==(const NoteMarks &other) const
{
    // Otherwise the elements decide, so separately built blocks can still be equal.
    if (m_block == other.m_block)
        return true;
    auto same = [](auto a, auto b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); };
    return same(eventKeys(), other.eventKeys()) && same(mentions(), other.mentions())
        && same(hashtags(), other.hashtags());
}

} // namespace mirvo

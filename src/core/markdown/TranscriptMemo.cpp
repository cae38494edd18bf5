#include "core/markdown/TranscriptMemo.h"

#include "core/markdown/TextLines.h"

#include "core/text/Text.h"

#include <algorithm>
#include <cstring>

namespace mirvo {

namespace {

// Texts compare a block at a time first: a keystroke leaves all but a few units alike.
constexpr qsizetype kBlock = 256;

qsizetype commonPrefix(const QChar *a, const QChar *b, qsizetype n)
{
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(QChar)) == 0)
        i += kBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

qsizetype commonSuffix(const QChar *a, qsizetype na, const QChar *b, qsizetype nb, qsizetype limit)
{
    qsizetype i = 0;
    while (i + kBlock <= limit
        && std::memcmp(a + na - i - kBlock, b + nb - i - kBlock, kBlock * sizeof(QChar)) == 0)
        i += kBlock;
    while (i < limit && a[na - 1 - i] == b[nb - 1 - i])
        ++i;
    return i;
}

bool lineHasText(const QString &text, qsizetype start, qsizetype end)
{
    return !trimWhitespace(QStringView(text).mid(start, end - start)).isEmpty();
}

} // namespace

const QList<TextRange> &TranscriptMemo::update(const QString &text)
{
    if (!m_valid) {
        rebuild(text);
        return m_ranges;
    }
    if (m_text.constData() == text.constData() && m_text.size() == text.size()) {
        m_lastRead = {};
        return m_ranges;
    }
    const qsizetype oldSize = m_text.size();
    const qsizetype newSize = text.size();
    const qsizetype shorter = std::min(oldSize, newSize);
    const qsizetype prefix = commonPrefix(m_text.constData(), text.constData(), shorter);
    const qsizetype suffix
        = commonSuffix(m_text.constData(), oldSize, text.constData(), newSize, shorter - prefix);
    if (prefix == oldSize && oldSize == newSize) {
        m_text = text;
        m_lastRead = {};
    } else if (prefix + suffix < shorter / 2) {
        // Another note rather than an edit: reading it whole costs no more.
        rebuild(text);
    } else {
        patch(text, prefix, oldSize - suffix, newSize - suffix);
    }
    return m_ranges;
}

void TranscriptMemo::rebuild(const QString &text)
{
    TranscriptScanner scanner(text);
    for (qsizetype pos = 0; pos < text.size();)
        pos = scanner.readLine(pos);
    scanner.finish();
    m_valid = true;
    m_lastRead = { 0, text.size() };
    m_changed.reset();
    publish(text, std::move(scanner.sections()));
}

const TranscriptScanner::Section *TranscriptMemo::openAt(qsizetype at) const
{
    // The last section begun before the line.
    auto it = std::lower_bound(m_sections.cbegin(), m_sections.cend(), at,
        [](const TranscriptScanner::Section &s, qsizetype pos) { return s.range.location < pos; });
    if (it == m_sections.cbegin())
        return nullptr;
    --it;
    return at <= it->closedAt ? &*it : nullptr;
}

void TranscriptMemo::patch(const QString &text, qsizetype from, qsizetype oldEnd, qsizetype newEnd)
{
    const qsizetype delta = newEnd - oldEnd;
    // Back from the edited line over blank lines, whose count the reading needs, to a line start
    // after text, or to a line start outside every section.
    qsizetype restart = TextLines::startAt(text, from);
    const TranscriptScanner::Section *open = openAt(restart);
    while (open && restart > 0) {
        const qsizetype before = TextLines::startAt(text, restart - 1);
        if (lineHasText(text, before, restart))
            break;
        restart = before;
        open = openAt(restart);
    }
    TranscriptScanner scanner(text);
    QList<TranscriptScanner::Section> &out = scanner.sections();
    for (const TranscriptScanner::Section &s : std::as_const(m_sections)) {
        if (s.range.location >= restart || (open && &s == open))
            break;
        out.append(s);
    }
    if (open)
        scanner.resumeOpen(open->range.location,
            TextLines::contentEnd(text, TextLines::startAt(text, restart - 1), restart));

    // Read on until, after a line with text past the edit, the reading agrees with the last one:
    // both outside any section or both inside one, and from there on the old reading holds.
    qsizetype pos = restart;
    while (pos < text.size()) {
        const qsizetype lineStart = pos;
        pos = scanner.readLine(pos);
        if (lineStart <= newEnd || !scanner.lastLineHadText() || pos >= text.size())
            continue;
        const TranscriptScanner::Section *was = openAt(pos - delta);
        if (scanner.isOpen() != (was != nullptr))
            continue;
        qsizetype next = 0;
        if (was) {
            // The section open in both ends where it ended before.
            const qsizetype start = scanner.openStart();
            out.append({ { start, was->range.end() + delta - start }, was->closedAt + delta });
            next = (was - m_sections.constData()) + 1;
        } else {
            next
                = std::lower_bound(m_sections.cbegin(), m_sections.cend(), pos - delta,
                      [](const TranscriptScanner::Section &s, qsizetype at) { return s.range.location < at; })
                - m_sections.cbegin();
        }
        for (qsizetype k = next; k < m_sections.size(); ++k) {
            TranscriptScanner::Section s = m_sections.at(k);
            s.range.location += delta;
            s.closedAt += delta;
            out.append(s);
        }
        m_lastRead = { restart, pos - restart };
        m_changed = changedBy(out, from, oldEnd, delta, m_lastRead, text.size());
        publish(text, std::move(out));
        return;
    }
    scanner.finish();
    m_lastRead = { restart, text.size() - restart };
    m_changed = changedBy(out, from, oldEnd, delta, m_lastRead, text.size());
    publish(text, std::move(out));
}

TextRange TranscriptMemo::changedBy(const QList<TranscriptScanner::Section> &sections, qsizetype from,
    qsizetype oldEnd, qsizetype delta, TextRange read, qsizetype size) const
{
    if (sections.size() != m_sections.size())
        return { read.location, size - read.location };
    // A place before the edit stays, one after it moves with the text; one inside the replaced
    // text has no counterpart.
    const auto moved = [&](qsizetype at) -> std::optional<qsizetype> {
        if (at < from)
            return at;
        if (at >= oldEnd)
            return at + delta;
        return std::nullopt;
    };
    for (qsizetype k = 0; k < sections.size(); ++k) {
        const TextRange was = m_sections.at(k).range;
        const TextRange now = sections.at(k).range;
        if (moved(was.location) != now.location || moved(was.end()) != now.end())
            return read;
    }
    return { read.location, 0 };
}

void TranscriptMemo::publish(const QString &text, QList<TranscriptScanner::Section> sections)
{
    m_text = text;
    m_sections = std::move(sections);
    m_ranges.clear();
    m_ranges.reserve(m_sections.size());
    for (const TranscriptScanner::Section &s : std::as_const(m_sections))
        m_ranges.append(s.range);
}

} // namespace mirvo

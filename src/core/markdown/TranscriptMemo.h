#pragma once

#include "core/markdown/TranscriptScanner.h"
#include "core/text/TextRange.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// The transcript sections of the last text read, brought up to date by the edit that tells the
// next text from it: the sections before the edit are kept, the ones after it shifted, and only
// the lines from the edit to the first line with text behind it are read again (from the section
// start or the blank lines before the edit where the reading's state needs them). A section
// marker typed or deleted keeps the reading going until it agrees with the last one again.
class TranscriptMemo
{
public:
    const QList<TextRange> &update(const QString &text);
    const QList<TextRange> &sections() const { return m_ranges; }
    // The part of the text the last update read again; empty when nothing needed reading.
    TextRange lastRead() const { return m_lastRead; }
    // Where the edit that led to this text changed the sections: none of it (empty) when they
    // only moved with the text, the part read again when a section began, ended or went away
    // there, up to the text's end when the number of sections changed (the ones after count
    // differently). Unknown (none) after a text read whole. Kept until the text changes.
    std::optional<TextRange> changedByLastEdit() const { return m_changed; }

private:
    // Reads the whole text afresh.
    void rebuild(const QString &text);
    // Reads the edit [from, oldEnd) → [from, newEnd) of the remembered text into `text`.
    void patch(const QString &text, qsizetype from, qsizetype oldEnd, qsizetype newEnd);
    // Where the last reading stood at the start of line `at`: the open section, or none.
    const TranscriptScanner::Section *openAt(qsizetype at) const;
    void publish(const QString &text, QList<TranscriptScanner::Section> sections);
    // Where `sections`, read after the edit [from, oldEnd) → [from, oldEnd + delta), differ from
    // the remembered ones, given that the reading covered `read`.
    TextRange changedBy(const QList<TranscriptScanner::Section> &sections, qsizetype from, qsizetype oldEnd,
        qsizetype delta, TextRange read, qsizetype size) const;

    bool m_valid = false;
    QString m_text;
    QList<TranscriptScanner::Section> m_sections;
    QList<TextRange> m_ranges;
    TextRange m_lastRead;
    std::optional<TextRange> m_changed;
};

} // namespace mirvo

/*
 * Works out which characters a status box, a speaker label or an event marker covers, and what a
 * new status writes. The functions keep no state besides expressions compiled once, and they leave
 * the text they are given unchanged. Status tags are indexes into one table that markForTag() and
 * statusTitles() both read. box() answers in positions of its single line, while
 * eventMarkerRemoval() finds the line with lineAround() and answers in positions of the whole
 * text.
 */
#include "core/markdown/TaskMarks.h"

#include "core/markdown/LinePatterns.h"
#include "core/text/Regex.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace mirvo {

namespace {

// Multiline, so that speakerLabelRanges() finds a label at any line's start; speakerLabel()
// therefore has to check that its match begins at 0.
const QRegularExpression &speakerLabelRE()
{
    static const QRegularExpression re
        = icuRegex(QStringLiteral(R"(^\*\*([^*:\n]+):\*\*)"), QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression &genericSpeakerRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral(R"(^Sprecher [0-9]+$)"));
    return re;
}

struct StatusRow
{
    const char *mark;
    const char *title;
};

// A row's place is its menu tag, so moving a row changes both the mark and the title of that tag.
constexpr std::array<StatusRow, 5> kStatusRows { {
    { " ", "Open" },
    { "/", "In progress" },
    { ">", "Delegated / on hold" },
    { "x", "Done" },
    { "-", "Cancelled" },
} };

} // namespace

std::optional<TaskMarks::Box> TaskMarks::box(const QString &line)
{
    const QRegularExpressionMatch m = LinePatterns::checkboxPrefix().match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return Box { { m.capturedStart(1), m.capturedLength(1) }, m.capturedEnd(0) };
}

// A capital "X" counts as done and opens the task; "/" and ">" become "x".
QString TaskMarks::cycled(const QString &mark)
{
    const QString lower = mark.toLower();
    return lower == u"x" || lower == u"-" ? QStringLiteral(" ") : QStringLiteral("x");
}

std::optional<QString> TaskMarks::markForTag(int tag)
{
    if (tag < 0 || tag >= int(kStatusRows.size()))
        return std::nullopt;
    return QString::fromLatin1(kStatusRows[size_t(tag)].mark);
}

QStringList TaskMarks::statusTitles()
{
    QStringList out;
    for (const StatusRow &row : kStatusRows)
        out.append(QString::fromLatin1(row.title));
    return out;
}

std::optional<QString> TaskMarks::speakerLabel(const QString &line)
{
    const QRegularExpressionMatch m = speakerLabelRE().match(line);
    if (!m.hasMatch() || m.capturedStart(0) != 0)
        return std::nullopt;
    return m.captured(1);
}

bool TaskMarks::renamable(const QString &label, const QStringList &attendees)
{
    return genericSpeakerRE().match(label).hasMatch() || attendees.contains(label);
}

// The ranges cover the name without its stars and colon: "**Anna:**" at the text's start gives
// location 2, length 4.
QList<TextRange> TaskMarks::speakerLabelRanges(const QString &text, const QString &label)
{
    QList<TextRange> out;
    auto it = speakerLabelRE().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == label)
            out.append({ m.capturedStart(1), m.capturedLength(1) });
    }
    return out;
}

std::optional<TextRange> TaskMarks::lineAround(const QString &text, qsizetype index)
{
    if (text.isEmpty())
        return std::nullopt;
    // An index past the end falls on the last character: in "ab" plus a line break, index 3
    // becomes 2, the break itself, and the result is location 0, length 2.
    const qsizetype at = std::clamp<qsizetype>(index, 0, text.size() - 1);
    // The index may stand on the line break itself: that break ends its line.
    const qsizetype start = at == 0 ? 0 : text.lastIndexOf(u'\n', text.at(at) == u'\n' ? at - 1 : at) + 1;
    qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
        end = text.size();
    return TextRange { start, end - start };
}

std::optional<TextRange> TaskMarks::eventMarkerRemoval(const QString &text, qsizetype index)
{
    const auto line = lineAround(text, index);
    if (!line)
        return std::nullopt;
    const QString lineText = text.mid(line->location, line->length);
    const QRegularExpressionMatch m = LinePatterns::evtInline().match(lineText);
    if (!m.hasMatch())
        return std::nullopt;
    qsizetype start = line->location + m.capturedStart(0);
    const qsizetype end = line->location + m.capturedEnd(0);
    // One blank goes at most, and only within the line, so the line break above stays.
    if (start > line->location && text.at(start - 1) == u' ')
        --start;
    return TextRange { start, end - start };
}

std::optional<QString> TaskMarks::eventID(const QString &line)
{
    const QRegularExpressionMatch m = LinePatterns::evtInline().match(line);
    return m.hasMatch() ? std::optional(m.captured(1)) : std::nullopt;
}

std::optional<QString> TaskMarks::eventNoteKey(const QString &text)
{
    const QRegularExpressionMatch m = LinePatterns::evtnoteInline().match(text);
    return m.hasMatch() ? std::optional(m.captured(1)) : std::nullopt;
}

} // namespace mirvo

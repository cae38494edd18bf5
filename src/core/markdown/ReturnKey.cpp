#include "core/markdown/ReturnKey.h"

#include "core/markdown/LinePatterns.h"
#include "core/markdown/StylerPatterns.h"

#include <algorithm>
#include <limits>

namespace mirvo {

namespace {

// The marker of the item after one: bullets repeat, numbers count on. A number too long to count
// (or the largest there is) is repeated as written.
QString nextMarker(const QString &marker)
{
    if (!marker.endsWith(u'.'))
        return marker;
    bool ok = false;
    const qint64 n = marker.chopped(1).toLongLong(&ok);
    if (!ok || n == std::numeric_limits<qint64>::max())
        return marker;
    return QString::number(n + 1) + u'.';
}

// One replacement and the caret after it; nothing changes where the rule may not write.
EditResult replaced(const TextEdit &edit, TextRange range, const QString &with, qsizetype caret)
{
    if (!edit.writable(range))
        return EditResult { {}, edit.caret };
    return EditResult { { TextChange { range, with } }, caret };
}

// Removes a line's prefix and leaves the caret where the removal puts it.
EditResult removePrefix(const TextEdit &edit, TextRange prefix, TextRange selection)
{
    const qsizetype caret = selection.location >= prefix.end()
        ? selection.location - prefix.length
        : std::min(selection.location, prefix.location);
    return replaced(edit, prefix, QString(), caret);
}

// The item after the line `line` (a task: always open and a "-", whatever the line was; a list
// item: the next marker), or the end of the list when the item is empty.
std::optional<EditResult> continueItem(const TextEdit &edit, TextRange line, TextRange selection)
{
    const QString text = edit.text.mid(line.location, line.length);
    const bool task = LinePatterns::taskLinePrefix().match(text).hasMatch();
    const QRegularExpressionMatch m
        = (task ? LinePatterns::taskLinePrefix() : LinePatterns::listLinePrefix()).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    if (text.mid(m.capturedLength(0)).trimmed().isEmpty())
        return removePrefix(edit, { line.location, m.capturedLength(0) }, selection);
    const QString inserted
        = u'\n' + m.captured(1) + (task ? QStringLiteral("- [ ] ") : nextMarker(m.captured(2)) + u' ');
    return replaced(edit, selection, inserted, selection.location + inserted.size());
}

std::optional<EditResult> leaveTranscriptBox(
    const TextEdit &edit, const QList<TextRange> &transcripts, qsizetype caret)
{
    const QString &text = edit.text;
    if (text.isEmpty() || caret >= text.size())
        return std::nullopt;
    const QRegularExpression &endMarker = StylerPatterns::get().transcriptEnd;
    for (const TextRange box : transcripts) {
        // The body only: the end of the last line belongs to the box, the heading line does not.
        const qsizetype nl = text.indexOf(u'\n', box.location);
        const qsizetype bodyStart = nl < 0 ? text.size() : nl + 1;
        if (caret < bodyStart || caret > box.end())
            continue;
        QString tail = text.mid(caret, box.end() - caret);
        tail.remove(endMarker);
        if (!tail.trimmed().isEmpty())
            return std::nullopt;
        const bool closed = endMarker.match(QStringView(text).mid(box.location, box.length)).hasMatch();
        const QString inserted = closed ? QStringLiteral("\n") : QStringLiteral(" <!-- /transkript -->\n");
        const TextRange at { box.end(), 0 };
        if (!edit.writable(at))
            return std::nullopt;
        return EditResult { { TextChange { at, inserted } }, box.end() + inserted.size() };
    }
    return std::nullopt;
}

} // namespace

std::optional<EditResult> ReturnKey::press(const TextEdit &edit, const QList<TextRange> &transcripts)
{
    const qsizetype n = edit.text.size();
    const TextRange selection { edit.selectionStart(), edit.selectionEnd() - edit.selectionStart() };
    if (n == 0 || selection.location == 0)
        return std::nullopt;
    // Lines of the frontmatter are the header's; none of the rules below writes there.
    if (selection.location < edit.bodyStart)
        return std::nullopt;
    // An empty line takes a plain line break: a list ended with Return stays ended, and a blank
    // line can follow it.
    if (!edit.hasSelection() && edit.lineAt(edit.caret).length == 0)
        return std::nullopt;
    if (!edit.hasSelection()) {
        if (auto left = leaveTranscriptBox(edit, transcripts, selection.location))
            return left;
    }
    // The line of the character before the selection: at a line's start, the line above.
    return continueItem(edit, edit.lineAt(std::min(n - 1, selection.location - 1)), selection);
}

} // namespace mirvo

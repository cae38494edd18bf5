#include "ui/editor/input/NewLineKeys.h"

#include "core/markdown/LinePatterns.h"
#include "core/markdown/StylerPatterns.h"
#include "ui/editor/view/CheckboxTextView.h"

#include <QTextBlock>
#include <QTextDocument>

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

// Removes a line's prefix and leaves the caret where the removal puts it.
bool removePrefix(CheckboxTextView &view, TextRange prefix, TextRange selection)
{
    const qsizetype caret = selection.location >= prefix.end()
        ? selection.location - prefix.length
        : std::min(selection.location, prefix.location);
    return view.replaceText(prefix, QString(), caret);
}

} // namespace

NewLineKeys::NewLineKeys(CheckboxTextView &view)
    : m_view(view)
{ }

bool NewLineKeys::returnPressed()
{
    const QTextDocument *doc = m_view.document();
    const qsizetype n = doc->characterCount() - 1;
    const QTextCursor c = m_view.textCursor();
    const TextRange selection { c.selectionStart(), c.selectionEnd() - c.selectionStart() };
    if (n == 0 || selection.location == 0)
        return false;
    // Lines of the frontmatter are the header's; none of the rules below writes there.
    if (selection.location < m_view.frontmatterEnd())
        return false;
    // An empty line takes a plain line break: a list ended with Return stays ended, and a blank
    // line can follow it.
    if (!c.hasSelection() && c.block().length() == 1)
        return false;
    if (!c.hasSelection() && leaveTranscriptBox(selection.location))
        return true;
    // The line of the character before the selection: at a line's start, the line above.
    const QTextBlock line = doc->findBlock(int(std::min(n - 1, selection.location - 1)));
    if (continueTask(line, selection))
        return true;
    return continueBulletList(line, selection);
}

bool NewLineKeys::continueTask(const QTextBlock &line, TextRange selection)
{
    const QString text = line.text();
    const QRegularExpressionMatch m = LinePatterns::taskLinePrefix().match(text);
    if (!m.hasMatch())
        return false;
    if (text.mid(m.capturedLength(0)).trimmed().isEmpty()) {
        removePrefix(m_view, { line.position(), m.capturedLength(0) }, selection);
        return true;
    }
    // The new task is always open and always a "-", whatever the line above was.
    const QString inserted = u'\n' + m.captured(1) + QStringLiteral("- [ ] ");
    m_view.replaceText(selection, inserted, selection.location + inserted.size());
    return true;
}

bool NewLineKeys::continueBulletList(const QTextBlock &line, TextRange selection)
{
    const QString text = line.text();
    const QRegularExpressionMatch m = LinePatterns::listLinePrefix().match(text);
    if (!m.hasMatch())
        return false;
    if (text.mid(m.capturedLength(0)).trimmed().isEmpty()) {
        removePrefix(m_view, { line.position(), m.capturedLength(0) }, selection);
        return true;
    }
    const QString inserted = u'\n' + m.captured(1) + nextMarker(m.captured(2)) + u' ';
    m_view.replaceText(selection, inserted, selection.location + inserted.size());
    return true;
}

bool NewLineKeys::leaveTranscriptBox(qsizetype caret)
{
    const QString text = m_view.normalizedText();
    if (text.isEmpty() || caret >= text.size())
        return false;
    const QRegularExpression &endMarker = StylerPatterns::get().transcriptEnd;
    for (const TextRange box : m_view.transcriptSections()) {
        // The body only: the end of the last line belongs to the box, the heading line does not.
        const qsizetype nl = text.indexOf(u'\n', box.location);
        const qsizetype bodyStart = nl < 0 ? text.size() : nl + 1;
        if (caret < bodyStart || caret > box.end())
            continue;
        QString tail = text.mid(caret, box.end() - caret);
        tail.remove(endMarker);
        if (!tail.trimmed().isEmpty())
            return false;
        const bool closed = endMarker.match(QStringView(text).mid(box.location, box.length)).hasMatch();
        const QString inserted = closed ? QStringLiteral("\n") : QStringLiteral(" <!-- /transkript -->\n");
        return m_view.replaceText({ box.end(), 0 }, inserted, box.end() + inserted.size());
    }
    return false;
}

} // namespace mirvo

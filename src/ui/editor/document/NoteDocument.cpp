/*
 * Keeps a note in a QTextDocument, where lines are parted uniformly, and remembers how each line
 * ended in the file. load splits the raw text, stores each line end as its block's user state and
 * notes the most common kind; fileText and fileOffset use these to get back to the file's form.
 * When line feeds are all there is, both take a shortcut.
 */
#include "ui/editor/document/NoteDocument.h"

#include "core/markdown/LineEnds.h"

#include <QTextBlock>
#include <QTextFrame>

#include <algorithm>

namespace mirvo {

NoteDocument::NoteDocument(QTextDocument *document)
    : m_document(document)
{ }

void NoteDocument::discard()
{
    delete m_document.data();
}

const QString &NoteDocument::load(const QString &raw)
{
    const LineEnds::Split split = LineEnds::split(raw);
    QTextDocument *doc = m_document;
    m_history.clear();
    m_handled = split.text;
    // setPlainText resets the root frame's format, margins included, so it is saved before and put
    // back after.
    const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    doc->setPlainText(split.text);
    doc->rootFrame()->setFrameFormat(frame);
    m_dominantEnd = split.dominant;
    m_onlyLineFeeds = split.dominant == LineEnds::lf
        && std::all_of(split.ends.cbegin(), split.ends.cend(), [](int k) { return k == LineEnds::lf; });
    int line = 0;
    // Has to follow setPlainText, which makes the blocks anew.
    for (QTextBlock b = doc->begin(); b.isValid() && line < split.ends.size(); b = b.next(), ++line)
        b.setUserState(split.ends[line]);
    return m_handled;
}

QString NoteDocument::normalizedText() const
{
    QString text = m_document->toRawText();
    // One unit replaces one unit, so positions in this text are positions in the document.
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    return text;
}

int NoteDocument::lineEndKind(const QTextBlock &block) const
{
    const int kind = block.userState();
    // Qt gives a block without a state of its own the value -1, which falls outside the range and
    // takes the note's dominant kind.
    return kind >= LineEnds::lf && kind <= LineEnds::paragraph ? kind : m_dominantEnd;
}

QString NoteDocument::fileText() const
{
    if (m_onlyLineFeeds)
        return normalizedText();
    QString out;
    out.reserve(m_document->characterCount() + m_document->blockCount());
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        out.append(b.text());
        // The last block has no line end, so the text gains none.
        if (b.next().isValid())
            out.append(LineEnds::terminator(lineEndKind(b)));
    }
    return out;
}

qsizetype NoteDocument::fileOffset(qsizetype position) const
{
    if (m_onlyLineFeeds)
        return position;
    // Each line before the position that ends in "\r\n" is one unit longer in the file's text.
    qsizetype out = position;
    // With "\r\n" ends, the third line of "a", "b", "c" starts at 4 here and at 6 in the file, as
    // two lines come before it.
    const QTextBlock at = m_document->findBlock(int(position));
    for (QTextBlock b = m_document->begin(); b.isValid() && b != at; b = b.next())
        out += lineEndKind(b) == LineEnds::crlf ? 1 : 0;
    return out;
}

std::optional<EditHistory::Edit> NoteDocument::changeSince(const QString &text, qsizetype from) const
{
    return EditHistory::difference(m_handled, text, from);
}

} // namespace mirvo

// Styling a loaded note in slices: the lines the view shows first at once, the rest from the event
// loop after the first paint, so that a long note shows as soon as its first screen is styled. A
// slice styles whole constructs (RestyleRange grows it as for an edit), with the caret's line the
// styled text last knew; the lines the view comes to show before their slice are styled before
// they are drawn.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/perf/PerfSpan.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace mirvo {

namespace {

// The lines styled with the load: more than a tall window shows of the note's start.
constexpr int kFirstLines = 200;
// The lines of one later slice: a few milliseconds of work each.
constexpr int kSliceLines = 300;

} // namespace

void CheckboxTextView::styleLoadedText(const QString &text)
{
    m_nextSlice.stop();
    m_sliceAwaitsPaint = false;
    m_pictureDrawn = false;
    m_unstyledFrom = QTextCursor();
    m_loadCaretLine = caretLineIfLive();
    const QTextBlock cut = document()->findBlockByNumber(kFirstLines);
    const qsizetype styledEnd = cut.isValid()
        ? style(text, TextRange { 0, cut.position() }, caretLineIfLive(), false).end()
        : style(text, std::nullopt).end();
    if (styledEnd < text.size()) {
        m_unstyledFrom = QTextCursor(document());
        m_unstyledFrom.setPosition(int(styledEnd));
        m_nextSlice.start();
    }
    moveCaretOutOfFoldedTranscript(std::nullopt);
    document()->markContentsDirty(0, stylingPending() ? int(styledEnd) : document()->characterCount());
}

std::optional<TextRange> CheckboxTextView::sliceCaretLine() const
{
    if (!liveRenderOn())
        return std::nullopt;
    return m_lastCaretLine ? m_lastCaretLine : m_loadCaretLine;
}

void CheckboxTextView::styleNextSlice()
{
    // The first picture of the note comes first: a shown view goes on once it has drawn.
    if (stylingPending() && isVisible() && !m_pictureDrawn) {
        m_sliceAwaitsPaint = true;
        return;
    }
    styleSlice();
}

void CheckboxTextView::styleSlice()
{
    if (!stylingPending())
        return;
    PerfSpan span("editorStyleSlice", kSliceLines);
    QScopedValueRollback<bool> quiet(m_quietStyling, true);
    const QString text = normalizedText();
    const QTextBlock from = document()->findBlock(m_unstyledFrom.position());
    const QTextBlock to = document()->findBlockByNumber(from.blockNumber() + kSliceLines);
    const qsizetype end = to.isValid() ? to.position() : text.size();
    const qsizetype styledEnd
        = style(text, TextRange { from.position(), end - from.position() }, sliceCaretLine(), false).end();
    if (styledEnd >= text.size()) {
        m_unstyledFrom = QTextCursor();
        return;
    }
    m_unstyledFrom.setPosition(int(std::max<qsizetype>(styledEnd, end)));
    m_nextSlice.start();
}

void CheckboxTextView::styleShownLines()
{
    if (!stylingPending())
        return;
    // The position shown at the viewport's bottom; finding it lays the note out down to there.
    const qsizetype shownEnd = cursorForPosition(QPoint(0, viewport()->height())).position();
    if (shownEnd < m_unstyledFrom.position())
        return;
    PerfSpan span("editorStyleShown", 0);
    const QString text = normalizedText();
    const QTextBlock from = document()->findBlock(m_unstyledFrom.position());
    // Styled lines may be lower than plain ones (folded transcripts, hidden rules): a margin below.
    const QTextBlock to
        = document()->findBlockByNumber(document()->findBlock(int(shownEnd)).blockNumber() + kFirstLines);
    const qsizetype end = to.isValid() ? to.position() : text.size();
    const qsizetype styledEnd
        = style(text, TextRange { from.position(), end - from.position() }, sliceCaretLine(), false).end();
    if (styledEnd >= text.size())
        m_unstyledFrom = QTextCursor();
    else
        m_unstyledFrom.setPosition(int(std::max<qsizetype>(styledEnd, end)));
}

void CheckboxTextView::finishStyling()
{
    m_nextSlice.stop();
    m_sliceAwaitsPaint = false;
    while (stylingPending())
        styleSlice();
    m_nextSlice.stop();
}

} // namespace mirvo

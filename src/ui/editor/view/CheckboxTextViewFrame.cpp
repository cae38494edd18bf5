// The frame of the editor: key and mouse events handed to their units (src/ui/editor/input),
// paste, the column and resizing, and the drawing behind the text.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/appstate/OpenNote.h"
#include "core/perf/PerfSpan.h"
#include "ui/editor/BlockDecor.h"
#include "ui/editor/view/DecorationPainter.h"
#include "ui/editor/view/EditorGeometry.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mirvo {

// ---- keys and mouse ----------------------------------------------------------------------------

bool CheckboxTextView::event(QEvent *e)
{
    if (e->type() == QEvent::Resize)
        widgetResized(*static_cast<QResizeEvent *>(e));
    if (e->type() == QEvent::ShortcutOverride && m_keys.leavesToMenus(*static_cast<QKeyEvent *>(e))) {
        e->ignore();
        return false;
    }
    return QTextEdit::event(e);
}

void CheckboxTextView::keyPressEvent(QKeyEvent *e)
{
    m_keys.keyPress(e);
}

void CheckboxTextView::inputMethodEvent(QInputMethodEvent *e)
{
    m_keys.inputMethod(e);
}

void CheckboxTextView::focusOutEvent(QFocusEvent *e)
{
    // Focus that goes elsewhere ends the completion; a window that merely went inactive, or a
    // menu over the editor, leave it (the list hides with its window).
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        m_completion.close();
    QTextEdit::focusOutEvent(e);
}

void CheckboxTextView::mousePressEvent(QMouseEvent *e)
{
    m_mouse.press(e);
}

void CheckboxTextView::mouseMoveEvent(QMouseEvent *e)
{
    m_mouse.move(e);
}

void CheckboxTextView::mouseReleaseEvent(QMouseEvent *e)
{
    m_mouse.release(e);
}

void CheckboxTextView::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_mouse.doubleClick(e);
}

bool CheckboxTextView::showDrawingPreview(qsizetype characterIndex)
{
    if (!m_drawingPreview || characterIndex < 0 || characterIndex >= document()->characterCount() - 1)
        return false;
    const QTextBlock block = document()->findBlock(int(characterIndex));
    const auto *decor = static_cast<const BlockDecor *>(block.userData());
    if (!decor)
        return false;
    const int at = int(characterIndex) - block.position();
    for (const DecorRun &run : decor->runs) {
        if (run.kind == DecorRun::drawing && at >= run.start && at < run.start + run.length) {
            m_drawingPreview(run.text);
            return true;
        }
    }
    return false;
}

void CheckboxTextView::insertFromMimeData(const QMimeData *source)
{
    // A paste is one step of its own, in plain text.
    m_doc.history().breakTyping();
    const quint64 before = m_textChanges;
    QTextEdit::insertFromMimeData(source);
    m_doc.history().breakTyping();
    // Pasted and dropped text goes through the typing rules as typed text does.
    if (m_textChanges != before)
        m_keys.pasted(source->text());
}

// ---- geometry ----------------------------------------------------------------------------------

void CheckboxTextView::setColumnMargin(double margin)
{
    m_margin = margin;
    const int side = std::max(0, int(std::lround(margin - EditorGeometry::kFrameMargin)));
    m_viewportWidth = std::max(1, width() - 2 * side);
    setViewportMargins(side, 0, side, 0);
}

void CheckboxTextView::applyLineWidth(double width)
{
    width = std::max(width, EditorGeometry::kMinimumWidth);
    const EditorOptions o = options();
    const double m = EditorGeometry::margin(width, m_note != nullptr, o.editorMaxWidth);
    if (std::abs(m - m_margin) > 0.5)
        setColumnMargin(m);
}

void CheckboxTextView::resizeEvent(QResizeEvent *e)
{
    // Also called for the viewport's resizes; the column follows the widget's own width only
    // (see widgetResized).
    QTextEdit::resizeEvent(e);
    styleShownLines();
    layoutRecordingBox();
}

void CheckboxTextView::widgetResized(const QResizeEvent &e)
{
    const int w = e.size().width();
    // Resizes that follow each other closely are one live resize: the viewport keeps its width
    // (the margins take up the difference), so the text is not re-wrapped until they settle.
    if (m_resizeSettle.isActive() && !m_liveResize && isVisible()) {
        m_liveResize = true;
        beginLiveResizeSpan();
    }
    if (m_liveResize) {
        const int side = std::max(0, (w - m_viewportWidth) / 2);
        setViewportMargins(side, 0, side, 0);
    } else {
        PerfSpan span("editorWidth", w);
        applyLineWidth(w);
    }
    if (isVisible())
        m_resizeSettle.start();
}

void CheckboxTextView::endLiveResize()
{
    m_resizeSettle.stop();
    if (!m_liveResize)
        return;
    m_liveResize = false;
    m_margin = -1;
    applyLineWidth(width());
    viewport()->update();
    endLiveResizeSpan();
}

// A live resize ends in a later call than it begins: it is measured as an interval under this
// view's own identifier.
void CheckboxTextView::beginLiveResizeSpan()
{
    const bool recording = SignpostLog::isRecording();
    if (!recording && !PerfStats::isEnabled())
        return;
    m_liveResizeSpan = SignpostLog::idFor(this);
    if (recording)
        SignpostLog::begin("liveResize", m_liveResizeSpan);
    PerfStats::begin(m_liveResizeSpan);
}

void CheckboxTextView::endLiveResizeSpan()
{
    if (m_liveResizeSpan == 0)
        return;
    if (SignpostLog::isRecording())
        SignpostLog::end("liveResize", m_liveResizeSpan);
    PerfStats::end("liveResize", m_liveResizeSpan);
    m_liveResizeSpan = 0;
}

void CheckboxTextView::showEvent(QShowEvent *e)
{
    QTextEdit::showEvent(e);
    // The slices of a loaded note wait for the view's first picture.
    m_pictureDrawn = false;
}

// ---- drawing -----------------------------------------------------------------------------------

void CheckboxTextView::paintEvent(QPaintEvent *e)
{
    {
        PerfSpan span("drawBackground", 0);
        QPainter p(viewport());
        const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        p.translate(-offset);
        DecorationPainter::Frame frame;
        const QTextFrameFormat ff = document()->rootFrame()->frameFormat();
        frame.leftEdge = ff.leftMargin();
        frame.rightEdge = document()->textWidth() - ff.rightMargin();
        frame.colors = m_colors;
        if (liveRenderOn()) {
            const QTextCursor c = textCursor();
            frame.caretBlocks = std::pair(document()->findBlock(c.selectionStart()).blockNumber(),
                document()->findBlock(c.selectionEnd()).blockNumber());
        }
        frame.sections = &m_sections;
        frame.expanded = &m_expanded;
        DecorationPainter::paint(p, *document(), QRectF(e->rect()).translated(offset), frame);
    }
    QTextEdit::paintEvent(e);
    m_mouse.painted();
    m_pictureDrawn = true;
    if (std::exchange(m_sliceAwaitsPaint, false))
        m_nextSlice.start();
    // In its first window the view styles the note once more, after that window's first picture
    // so as not to hold it up.
    if (!std::exchange(m_didInitialWindowLayout, true))
        QTimer::singleShot(0, this, [this] { reapplyStyling(true); });
}

} // namespace mirvo

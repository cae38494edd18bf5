#include "ui/editor/input/EditorMouse.h"

#include "ui/editor/view/CheckboxTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace mirvo {

EditorMouse::EditorMouse(CheckboxTextView &view)
    : m_view(view)
{ }

void EditorMouse::press(QMouseEvent *e)
{
    // A click into the text ends the completion where it stands.
    m_view.m_completion.close();
    // A plain click on a drawing embed opens the drawing and leaves the caret where it was, so
    // that the embed keeps its looks instead of showing its markup.
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) {
        if (const auto at = characterAt(e->position().toPoint()); at && m_view.showDrawingPreview(*at)) {
            e->accept();
            return;
        }
    }
    m_view.QTextEdit::mousePressEvent(e);
}

std::optional<qsizetype> EditorMouse::characterAt(QPoint viewportPoint) const
{
    // The caret position nearest to the point lies between two characters; the character under
    // the point is the one its line's layout finds there, and only when the point is on the text.
    const QTextBlock block = m_view.cursorForPosition(viewportPoint).block();
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || !layout || !block.isVisible())
        return std::nullopt;
    const QPointF inDocument = QPointF(viewportPoint)
        + QPointF(m_view.horizontalScrollBar()->value(), m_view.verticalScrollBar()->value());
    const QPointF inBlock
        = inDocument - m_view.document()->documentLayout()->blockBoundingRect(block).topLeft();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height())
            continue;
        if (inBlock.x() < line.x() || inBlock.x() >= line.x() + line.naturalTextWidth())
            return std::nullopt;
        const int at = line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
        if (at < line.textStart() || at >= line.textStart() + line.textLength())
            return std::nullopt;
        return block.position() + at;
    }
    return std::nullopt;
}

void EditorMouse::move(QMouseEvent *e)
{
    m_view.QTextEdit::mouseMoveEvent(e);
}

void EditorMouse::release(QMouseEvent *e)
{
    m_view.QTextEdit::mouseReleaseEvent(e);
}

void EditorMouse::doubleClick(QMouseEvent *e)
{
    m_view.QTextEdit::mouseDoubleClickEvent(e);
}

} // namespace mirvo

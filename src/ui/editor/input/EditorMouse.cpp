#include "ui/editor/input/EditorMouse.h"

#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "core/markdown/TaskMarks.h"
#include "platform/desktop/LinkOpener.h"
#include "ui/editor/EditorPorts.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/StylerVocabulary.h"
#include "ui/editor/input/EditorCompletion.h"
#include "ui/editor/input/EditorHits.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <utility>

namespace mirvo {

EditorMouse::EditorMouse(EditorSurface &view)
    : m_view(view)
{ }

void EditorMouse::press(QMouseEvent *e)
{
    // A click into the text ends the completion where it stands.
    m_view.completion().close();
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && click(e->position())) {
        e->accept();
        return;
    }
    m_view.standardMousePress(e);
}

bool EditorMouse::click(QPointF point)
{
    if (toggleCheckbox(point))
        return true;
    const EditorHits &hits = m_view.hits();
    for (const EditorHits::FoldZone &zone : hits.transcriptFoldZones()) {
        if (!zone.zone.contains(point))
            continue;
        QSet<int> expanded = m_view.expandedTranscripts();
        if (!expanded.remove(zone.index))
            expanded.insert(zone.index);
        m_view.setExpandedTranscripts(expanded);
        return true;
    }
    const auto hit
        = hits.clickableHit(point, { ClickRun::drawing, ClickRun::chip, ClickRun::wikilink, ClickRun::link });
    if (hit) {
        switch (hit->kind) {
        case ClickRun::drawing:
            // A drawing opens and the caret stays, so that the embed keeps its looks.
            if (m_view.showDrawingPreview(hit->range.location))
                return true;
            break;
        case ClickRun::chip:
            if (m_view.showTaskMetaEditor(hit->range.location))
                return true;
            break;
        case ClickRun::wikilink:
            if (!hit->value.isEmpty()) {
                m_view.completion().openWikilink(hit->value);
                return true;
            }
            break;
        case ClickRun::link:
            if (!hit->value.isEmpty())
                return openLink(hit->value);
            break;
        default:
            break;
        }
    }
    if (hits.pointIsOnTextLine(point) && m_view.showEventPreview(hits.insertionIndex(point), point))
        return true;
    return false;
}

bool EditorMouse::toggleCheckbox(QPointF point)
{
    const EditorHits &hits = m_view.hits();
    if (const auto box = hits.clickableHit(point, { ClickRun::checkbox }))
        return m_view.cycleCheckbox(box->range);
    const QString text = m_view.normalizedText();
    if (text.isEmpty() || !hits.pointIsOnTextLine(point))
        return false;
    // Anywhere on the prefix up to its closing bracket counts, also beside the drawn box.
    const qsizetype at = hits.insertionIndex(point);
    const auto line = TaskMarks::lineAround(text, at);
    const auto box = TaskMarks::box(text.mid(line->location, line->length));
    if (!box || at > line->location + box->prefixEnd)
        return false;
    return m_view.cycleCheckbox({ line->location + box->mark.location, box->mark.length });
}

bool EditorMouse::openLink(const QString &target)
{
    const OpenNote *note = m_view.openNote();
    const QString folder
        = note && note->openedFile() ? QFileInfo(*note->openedFile()).absolutePath() : QDir::homePath();
    const auto url = StylerVocabulary::linkURL(target, folder);
    // Where the editor has a state, audio and video play with the player the user chose.
    const EditorPorts *ports = m_view.ports();
    const bool opened = url
        && (ports && ports->openLink ? ports->openLink(*url, &m_view.textEdit())
                                     : platform::LinkOpener::open(*url));
    if (!opened)
        m_view.showStatus(L("Link target not found or not allowed: %@", target));
    return true;
}

std::optional<qsizetype> EditorMouse::characterAt(QPoint viewportPoint) const
{
    // The caret position nearest to the point lies between two characters; the character under
    // the point is the one its line's layout finds there, and only when the point is on the text.
    const QTextBlock block = m_view.textEdit().cursorForPosition(viewportPoint).block();
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || !layout || !block.isVisible())
        return std::nullopt;
    const QPointF inDocument = QPointF(viewportPoint)
        + QPointF(
            m_view.textEdit().horizontalScrollBar()->value(), m_view.textEdit().verticalScrollBar()->value());
    const QPointF inBlock
        = inDocument - m_view.textEdit().document()->documentLayout()->blockBoundingRect(block).topLeft();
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

bool EditorMouse::showHandAt(QPointF point)
{
    const bool hand = m_view.hits().overHand(point);
    m_view.textEdit().viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
    return hand;
}

void EditorMouse::painted()
{
    if (!std::exchange(m_followAfterPaint, false))
        return;
    QWidget *viewport = m_view.textEdit().viewport();
    if (viewport->isVisible() && viewport->underMouse())
        showHandAt(viewport->mapFromGlobal(QCursor::pos()));
}

void EditorMouse::move(QMouseEvent *e)
{
    // Without a button held the pointer only shows what a click would do; the rectangles are
    // kept from the last restyle or scroll, so nothing is laid out here.
    if (e->buttons() == Qt::NoButton) {
        if (showHandAt(e->position())) {
            e->accept();
            return;
        }
    }
    m_view.standardMouseMove(e);
}

void EditorMouse::release(QMouseEvent *e)
{
    m_view.standardMouseRelease(e);
}

void EditorMouse::doubleClick(QMouseEvent *e)
{
    // The second click on a box cycles once more, as a second single click would; elsewhere a
    // double click selects a word.
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && toggleCheckbox(e->position())) {
        e->accept();
        return;
    }
    m_view.standardMouseDoubleClick(e);
}

} // namespace mirvo

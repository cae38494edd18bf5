#include "ui/editor/popover/EditorPopovers.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/markdown/TaskMarks.h"
#include "core/tasks/TaskParser.h"
#include "ui/editor/BlockDecor.h"
#include "ui/editor/EditorPorts.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/EditorCompletion.h"
#include "ui/editor/input/EditorHits.h"
#include "ui/editor/popover/PopoverPlacement.h"
#include "ui/planning/EventPreviewCard.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/tasks/TaskMetaDraft.h"
#include "ui/tasks/TaskMetaEditor.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Where the task-meta editor's arrow widget starts inside the panel: the panel's side margin and
// the editor's own.
constexpr int kMetaSide = (PopoverPlacement::kWidth - TaskMetaEditor::kWidth) / 2;
constexpr int kMetaArrowStart = kMetaSide + TaskMetaEditor::kMargin;

} // namespace

EditorPopovers::EditorPopovers(EditorSurface &view)
    : m_view(view)
{ }

EditorPopovers::~EditorPopovers()
{
    // The panel belongs to the window; its callbacks reach this view, so it goes with it.
    if (m_watching)
        qApp->removeEventFilter(this);
    delete m_panel.data();
}

QRectF EditorPopovers::anchorFor(TextRange range) const
{
    QRectF united;
    for (const QRectF &r : m_view.hits().occupiedRects(range))
        united = united.isNull() ? r : united.united(r);
    return united.isNull() ? QRectF(0, 0, 2, 2) : united;
}

bool EditorPopovers::showTaskMetaEditor(qsizetype characterIndex)
{
    const QString text = m_view.normalizedText();
    if (text.isEmpty() || !m_view.textEdit().window()->isVisible())
        return false;
    const qsizetype at = std::clamp<qsizetype>(characterIndex, 0, text.size() - 1);
    const auto hit = m_view.hits().runAt(at, ClickRun::taskMeta);
    if (!hit)
        return false;
    const TextRange range = hit->range;
    dismiss();
    m_view.completion().close();
    m_view.textEdit().setFocus(Qt::OtherFocusReason);

    const TaskMeta meta = TaskMeta::parse(text.mid(range.location, range.length));
    const TextRange lineRange = *TaskMarks::lineAround(text, at);
    const QString line = text.mid(lineRange.location, lineRange.length);
    const std::optional<QString> eventID = TaskMarks::eventID(line);
    const auto task = TaskParser::parse(line, QStringLiteral("/"), 0);
    const QString title = task ? task->displayTitle() : QString();

    const QString written = text.mid(range.location, range.length);
    // What Apply hands back when nothing was changed: then the line stays exactly as it is written.
    const TaskMeta unchanged = TaskMetaDraft(meta).resolved();
    const auto apply = [this, range, written, eventID, unchanged](const TaskMeta &edited) {
        // The tail may have moved or changed while the panel was open: then it is not ours to write.
        const QString now = m_view.normalizedText();
        if (now.mid(range.location, range.length) != written || edited == unchanged) {
            dismiss();
            return;
        }
        bool dropMarker = false;
        // A date tag that did not read says nothing about when the block should be.
        const EditorPorts *ports = m_view.ports();
        if (eventID && ports && edited.unread.isEmpty())
            dropMarker = ports->blockEdits.applyTaskMetaToEvent(
                *eventID, edited.combined(edited.start), edited.endDate());
        m_view.beginEditGroup();
        writeTaskMeta(edited, range);
        if (dropMarker)
            m_view.removeEventMarker(range.location);
        m_view.endEditGroup();
        save();
        dismiss();
    };
    return present(anchorFor(range), PopoverPlacement::kWidth, 320, [&](int arrowOffset) -> QWidget * {
        auto *editor
            = new TaskMetaEditor(meta, title, arrowOffset - kMetaArrowStart, apply, [this] { dismiss(); });
        editor->setObjectName(QStringLiteral("taskMetaEditor"));
        return editor;
    });
}

void EditorPopovers::writeTaskMeta(const TaskMeta &meta, TextRange range)
{
    const QString text = m_view.normalizedText();
    if (range.location < 0 || range.end() > text.size())
        return;
    QString tail = meta.tail();
    const bool blankBefore = range.location > 0 && text.at(range.location - 1) == u' ';
    if (tail.isEmpty() && blankBefore) {
        range = { range.location - 1, range.length + 1 };
    } else if (!tail.isEmpty() && range.location > 0 && !blankBefore) {
        tail.prepend(u' ');
    }
    if (!m_view.replaceText(range, tail, range.location + tail.size()))
        return;
    m_view.reapplyStyling(false);
}

bool EditorPopovers::showEventPreview(qsizetype characterIndex, QPointF viewportPoint)
{
    const QString text = m_view.normalizedText();
    const EditorPorts *ports = m_view.ports();
    if (!ports || !ports->eventPreview || text.isEmpty())
        return false;
    const qsizetype at = std::clamp<qsizetype>(characterIndex, 0, text.size() - 1);
    const TextRange lineRange = *TaskMarks::lineAround(text, at);
    const QString line = text.mid(lineRange.location, lineRange.length);
    std::optional<QString> key = TaskMarks::eventNoteKey(line);
    if (!key) {
        const bool onChip = m_view.hits().runAt(at, ClickRun::chip).has_value();
        if (!onChip && !line.contains(QLatin1String("**Termin:**")))
            return false;
        key = TaskMarks::eventNoteKey(text);
        if (!key)
            return false;
    }
    CalendarService *service = ports->config.calendarService();
    const std::optional<CalendarEvent> event = service ? service->findEvent(*key) : std::nullopt;
    if (!event) {
        ports->status.setText(L("Linked event not found (may have been deleted)."));
        return false;
    }
    if (!m_view.textEdit().window()->isVisible())
        return false;
    dismiss();
    m_view.textEdit().setFocus(Qt::OtherFocusReason);
    const auto chip = m_view.hits().firstRunOfLine(lineRange.location, ClickRun::chip);
    const QRectF anchor = chip ? anchorFor(chip->range) : QRectF(viewportPoint - QPointF(1, 1), QSizeF(2, 2));
    const int width = EventPreviewView::kWidth + 2 * EventPreviewCard::kPadding;
    return present(anchor, width, 240, [&](int arrowOffset) -> QWidget * {
        QWidget *card = ports->eventPreview(*event, arrowOffset - EventPreviewCard::kPadding);
        card->setObjectName(QStringLiteral("eventPreviewCard"));
        return card;
    });
}

bool EditorPopovers::present(const QRectF &anchor, int width, int fallbackHeight,
    const std::function<QWidget *(int arrowOffset)> &content)
{
    QWidget *window = m_view.textEdit().window();
    if (!window || !window->isVisible())
        return false;
    const QPoint topLeft = m_view.textEdit().viewport()->mapToGlobal(anchor.topLeft().toPoint());
    const QRectF global(QPointF(topLeft), anchor.size());
    const QScreen *screen = m_view.textEdit().screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int arrow = PopoverPlacement::place(global, available, 0, width).arrowOffset;

    auto *panel = new QWidget(window, Qt::Tool | Qt::FramelessWindowHint);
    panel->setObjectName(QStringLiteral("editorPopover"));
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *inner = content(arrow);
    column->addWidget(inner, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_panel = panel;
    m_width = width;
    m_anchor = global;
    m_available = available;
    m_fallbackHeight = fallbackHeight;
    fit();
    panel->show();
    panel->raise();
    if (!m_watching) {
        qApp->installEventFilter(this);
        m_watching = true;
    }
    return true;
}

void EditorPopovers::fit()
{
    QWidget *panel = m_panel.data();
    if (!panel)
        return;
    QLayout *column = panel->layout();
    column->activate();
    const int width = m_width;
    int height
        = column->hasHeightForWidth() ? column->totalHeightForWidth(width) : panel->sizeHint().height();
    if (height <= 0)
        height = m_fallbackHeight;
    const PopoverPlacement::Result placed = PopoverPlacement::place(m_anchor, m_available, height, width);
    panel->setFixedSize(placed.frame.size());
    panel->move(placed.frame.topLeft());
    column->activate();
    // Without a compositor the transparent corners around the card and its arrow would show
    // black: the panel is cut to what its content paints, all of it (a mask clips the painting).
    panel->clearMask();
    QImage shape(panel->size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    panel->render(&shape, QPoint(), QRegion(), QWidget::DrawChildren);
    panel->setMask(QBitmap::fromImage(shape.createAlphaMask()));
    m_arrowOffset = placed.arrowOffset;
}

void EditorPopovers::dismiss()
{
    if (m_watching) {
        qApp->removeEventFilter(this);
        m_watching = false;
    }
    if (QWidget *panel = m_panel.data()) {
        m_panel = nullptr;
        panel->hide();
        // The panel may be closing from inside one of its own buttons.
        panel->deleteLater();
    }
}

bool EditorPopovers::insidePanel(QObject *watched) const
{
    if (!watched->isWidgetType())
        return false;
    // Menus and popovers are windows of their own, not always children of what opened them (the
    // panel's chips open theirs without a parent). Any press outside the panel closes it first,
    // so a pop-up that shows while the panel is open was opened from it.
    if (static_cast<QWidget *>(watched)->window()->windowType() == Qt::Popup)
        return true;
    for (QWidget *w = static_cast<QWidget *>(watched)->window(); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_panel)
            return true;
    }
    return false;
}

bool EditorPopovers::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if ((press || type == QEvent::Wheel) && m_panel && watched->isWidgetType() && !insidePanel(watched)) {
        if (!press || static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton)
            dismiss();
    }
    // The content asks for another size (its layout changed): the panel follows once the request
    // is through, so the layout has its new geometry.
    if (type == QEvent::LayoutRequest && watched == m_panel && !m_fitQueued) {
        m_fitQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitQueued = false;
                fit();
            },
            Qt::QueuedConnection);
    }
    // Passed on in every case: the click that closes the panel acts where it lands.
    return false;
}

void EditorPopovers::save()
{
    if (OpenNote *note = m_view.openNote())
        note->flushSave();
}

} // namespace mirvo

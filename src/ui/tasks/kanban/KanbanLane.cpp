/*
 * Builds the lane of one status, a header above its card list, and routes what the user does
 * there. The add and collapse buttons only emit a request with the lane's status and leave the
 * work to the receiver, while a drop goes through KanbanDrop, which changes the task by way of the
 * ports. Pointer and keyboard focus both lead to followButtons(), which decides whether the button
 * icons are drawn. setTasks() fills the count and the cards; refreshLook() has to run again when
 * the lane's title or colour changes.
 */
#include "ui/tasks/kanban/KanbanLane.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/kanban/KanbanCardList.h"
#include "ui/tasks/kanban/KanbanDrop.h"
#include "ui/tasks/kanban/KanbanSurface.h"
#include "ui/tasks/lanes/LaneMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The property under which a button keeps its real icon while it shows an empty one;
// headerButton() writes it and followButtons() reads it.
constexpr const char *kShownIcon = "shownIcon";

QToolButton *headerButton(QWidget *parent, const char *name, const QString &symbol, int symbolSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFixedSize(KanbanLane::kButtonSize, KanbanLane::kButtonSize);
    button->setIcon(SymbolIcons::icon(symbol, Brand::slate(), symbolSize));
    button->setIconSize(QSize(symbolSize, symbolSize));
    button->setCursor(Qt::PointingHandCursor);
    // Out of sight the buttons stay in the focus chain: Tab reaches them, and they show then.
    button->setFocusPolicy(Qt::TabFocus);
    button->setProperty(kShownIcon, QVariant::fromValue(button->icon()));
    return button;
}

QFont countFont(const QFont &base)
{
    QFont f = FixedFont::over(base);
    f.setPixelSize(10);
    return f;
}

} // namespace

// The labels and the add button take m_header as their parent, and members are initialised in the
// order the class declares them, so m_header has to be declared before them.
KanbanLane::KanbanLane(
    const TaskActionPorts &ports, LaneBindings bindings, TaskStatus status, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_bindings(std::move(bindings))
    , m_status(status)
    , m_header(new QWidget(this))
    , m_symbol(PlainText::label(m_header))
    , m_title(new GroupTitle(QString(), QColor(), m_header))
    , m_count(PlainText::label(m_header))
    , m_add(headerButton(m_header, "kanbanAdd", QStringLiteral("plus"), 11))
    , m_cards(new KanbanCardList(ports, this))
{
    setObjectName(QStringLiteral("kanbanLane-") + status.rawValue());
    setFixedWidth(kWidth);
    setAcceptDrops(true);

    m_header->setObjectName(QStringLiteral("kanbanLaneHeader"));
    m_header->setFixedHeight(kHeaderHeight);
    // Makes Qt send the header the HoverEnter and HoverLeave events that eventFilter() handles.
    m_header->setAttribute(Qt::WA_Hover);
    m_header->installEventFilter(this);
    // A long custom title is cut at the lane's edge instead of widening the lane.
    m_title->setMinimumWidth(1);
    m_count->setFont(countFont(font()));
    m_count->setObjectName(QStringLiteral("kanbanCount"));
    Tones::apply(*m_count, Tones::tertiary(palette()));

    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_symbol);
    row->addWidget(m_title);
    row->addWidget(m_count);
    // The stretch takes the spare width, keeping symbol, title and count at the left and the
    // buttons at the right edge.
    row->addStretch(1);
    row->addWidget(m_add);
    connect(m_add, &QToolButton::clicked, this, [this] { emit addRequested(m_status); });
    // Other lanes get no collapse button, which followButtons() allows for by testing the pointer.
    if (status == TaskStatus::done || status == TaskStatus::cancelled) {
        m_collapse = headerButton(m_header, "kanbanCollapse", QStringLiteral("chevron.left"), 9);
        m_collapse->setToolTip(L("Collapse column"));
        m_collapse->setAccessibleName(L("Collapse column"));
        row->addWidget(m_collapse);
        connect(m_collapse, &QToolButton::clicked, this, [this] { emit collapseRequested(m_status); });
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    column->addWidget(m_header);
    column->addWidget(m_cards, 1);

    // A button or the lane with the keyboard focus shows the buttons, as the pointer does.
    connect(qApp, &QApplication::focusChanged, this, [this] { followButtons(); });
    // Sets the first state, before any pointer or focus event has come. The connection above has
    // the lane as its context, so it ends with the lane although the application object lives on.
    followButtons();
    refreshLook();
}

void KanbanLane::setTasks(const TaskRefList &tasks)
{
    m_count->setText(QString::number(tasks.size()));
    m_cards->setTasks(tasks);
}

QString KanbanLane::countText() const
{
    return m_count->text();
}

// Reads the lane's current style and spreads it over the header. The header shows the title in
// capitals, while the tool tip keeps it as written: "Waiting" becomes "WAITING" above the cards
// and stays "Waiting" in the tip.
void KanbanLane::refreshLook()
{
    const QColor color = LaneStyle::color(m_ports.laneStyles, m_status, palette());
    const QString title = LaneStyle::title(m_ports.laneStyles, m_status);
    m_symbol->setPixmap(SymbolIcons::pixmap(LaneStyle::symbol(m_status), 12, color, devicePixelRatioF()));
    m_title->setText(title.toUpper());
    Tones::apply(*m_title, color);
    m_add->setToolTip(L("Create task: %@", title));
    // The button has only an icon, so a screen reader needs this name.
    m_add->setAccessibleName(m_add->toolTip());
    // The surface is painted from the same lane styles, so it has to be redrawn along with the
    // header.
    update();
}

bool KanbanLane::buttonsShown() const
{
    return m_buttonsShown;
}

void KanbanLane::followButtons()
{
    const QWidget *focus = QApplication::focusWidget();
    // Focus counts on the lane itself or anywhere inside it, the card list included, but the
    // pointer counts only over the header. The focus widget is null when no widget of the
    // application has the focus.
    const bool shown = m_hovered || (focus && (focus == this || isAncestorOf(focus)));
    if (shown == m_buttonsShown)
        return;
    m_buttonsShown = shown;
    // Out of sight, a button draws nothing but keeps its place, its name and its focus.
    for (QToolButton *button : { m_add, m_collapse }) {
        if (button)
            button->setIcon(shown ? button->property(kShownIcon).value<QIcon>() : QIcon());
    }
}

// Watches the header alone, so a right click on a card doesn't open the lane's menu. Enter and
// HoverEnter may both arrive for one move of the pointer; they set the same flag, and
// followButtons() returns early the second time.
bool KanbanLane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            m_hovered = true;
            followButtons();
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            m_hovered = false;
            followButtons();
            break;
        case QEvent::ContextMenu: {
            auto *menu = new QMenu(this);
            // popup() returns at once, so the menu can't be a local object; it deletes itself when
            // closed, or goes with the lane, its parent.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            LaneMenu::fill(*menu, m_ports.laneStyles, m_bindings, m_status);
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            // The request ends here; the hover events above go on to the header as usual.
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KanbanLane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KanbanSurface::paint(p, QRectF(rect()), m_ports.laneStyles, m_status, palette());
}

void KanbanLane::dragEnterEvent(QDragEnterEvent *event)
{
    // An enter event left unaccepted keeps the later moves and the drop of this drag away from the
    // lane, and the placeholder doesn't turn blue for text the lane would refuse.
    if (!KanbanDrop::accepts(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_cards->setTargeted(true);
}

void KanbanLane::dragMoveEvent(QDragMoveEvent *event)
{
    if (KanbanDrop::accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KanbanLane::dragLeaveEvent(QDragLeaveEvent *)
{
    m_cards->setTargeted(false);
}

void KanbanLane::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the blue look has to be cleared here as well.
    m_cards->setTargeted(false);
    // Ignoring a refused drop tells the drag's source that nothing was taken.
    if (KanbanDrop::drop(m_ports, event->mimeData(), m_status))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace mirvo

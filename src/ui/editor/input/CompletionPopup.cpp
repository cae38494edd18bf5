/*
 * Shows completion rows in a frameless window and keeps m_items in step with the list widget, so
 * that one row number indexes both. Filling the list highlights its first selectable row; the
 * confirm key and a mouse press both end in rowClicked, which closes the list before it hands the
 * row to onConfirm. One event filter serves two objects: on the panel it cuts the shape and draws
 * the border, on the editor's window it hides and restores the panel with the activation.
 */
#include "ui/editor/input/CompletionPopup.h"

#include "ui/editor/input/CompletionRowDelegate.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kSideInset = 2;
constexpr int kTopInset = 4;
constexpr qreal kCornerRadius = 10;

// The panel's outline. Without a compositor a window cannot be translucent, so the corners are cut
// away with a window shape instead and the border is drawn along the same curve.
QPainterPath outline(QSizeF size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), kCornerRadius, kCornerRadius);
    return path;
}

} // namespace

CompletionPopup::CompletionPopup(QWidget *editor)
    : m_editor(editor)
    // A tool tip window is never activated by the window system: the editor keeps the focus.
    , m_panel(new QWidget(editor, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus))
    , m_list(new QListWidget(m_panel))
{
    m_panel->setObjectName(QStringLiteral("CompletionPopup"));
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_panel->setFocusPolicy(Qt::NoFocus);
    // A tool tip's palette is the tool tip colours; the list reads like a menu.
    QPalette pal = QApplication::palette("QMenu");
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    m_panel->setPalette(pal);
    m_panel->setAutoFillBackground(true);
    m_panel->installEventFilter(this);

    m_list->setObjectName(QStringLiteral("CompletionList"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->viewport()->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new CompletionRowDelegate(m_list));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setMouseTracking(false);
    // The choice falls on the press, not on the release of the button.
    connect(m_list, &QListWidget::itemPressed, this,
        [this](QListWidgetItem *item) { rowClicked(m_list->row(item)); });

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(kSideInset, kTopInset, kSideInset, kTopInset);
    // One row makes a list shorter than a list widget would ask for.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_list);
    m_panel->resize(kWidth, 100);
}

CompletionPopup::~CompletionPopup()
{
    // The panel is a child of the editor, which may have deleted it already; the QPointer is null
    // then and the delete does nothing. The list goes with the panel as its child.
    delete m_panel.data();
}

bool CompletionPopup::isShown() const
{
    return m_panel && m_panel->isVisible();
}

int CompletionPopup::heightFor(qsizetype rows)
{
    // Five rows take 5 * 26 + 2 * 4 = 138 pixels. Twelve would take 320, so the height stops at
    // 300 and the list scrolls.
    return int(std::min<qsizetype>(rows * CompletionRowDelegate::kRowHeight + 2 * kTopInset, kMaxHeight));
}

void CompletionPopup::fill(const QList<CompletionItem> &items)
{
    m_items = items;
    m_list->clear();
    for (const CompletionItem &item : items) {
        auto *row = new QListWidgetItem(item.title);
        row->setData(CompletionRowDelegate::HintRole, item.hint);
        row->setData(CompletionRowDelegate::SymbolRole, item.symbol);
        row->setData(CompletionRowDelegate::SelectableRole, item.selectable);
        row->setSizeHint(QSize(kWidth - 2 * kSideInset, CompletionRowDelegate::kRowHeight));
        // Headers and hints cannot be highlighted; they stay enabled so that they are not greyed
        // twice (the delegate dims them).
        row->setFlags(item.selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        m_list->addItem(row);
    }
    // Runs after the rows are in place, since it looks in m_items and selects in m_list by the
    // same number.
    selectFirstSelectable();
}

void CompletionPopup::show(const QList<CompletionItem> &items, QPoint below)
{
    if (items.isEmpty()) {
        close();
        return;
    }
    fill(items);
    const int h = heightFor(items.size());
    int x = below.x();
    int y = below.y();
    QScreen *screen = m_editor && m_editor->window()->screen() ? m_editor->window()->screen()
                                                               : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect visible = screen->availableGeometry();
        // The edges are summed because QRect::right() and bottom() lie one pixel short of them.
        const int visibleRight = visible.x() + visible.width();
        const int visibleBottom = visible.y() + visible.height();
        // On a screen 1920 wide, x = 1700 would reach 2040, so the list moves to 1920 - 340 - 8 =
        // 1572. The left edge is checked afterwards and so wins on a screen too narrow for the
        // list.
        if (x + kWidth > visibleRight)
            x = visibleRight - kWidth - kScreenMargin;
        if (x < visible.x())
            x = visible.x() + kScreenMargin;
        // Too low for the list: it opens above the trigger's line instead.
        if (y + h > visibleBottom)
            y = below.y() - kFlipGap - h;
    }
    m_panel->setGeometry(x, y, kWidth, h);
    // Asked on each show, as the editor may have moved to another window since the last one.
    watchWindow();
    m_hiddenForInactive = false;
    m_panel->show();
    m_panel->raise();
    m_list->scrollToItem(m_list->currentItem());
}

void CompletionPopup::update(const QList<CompletionItem> &items)
{
    if (items.isEmpty()) {
        close();
        return;
    }
    fill(items);
    const QRect g = m_panel->geometry();
    m_panel->setGeometry(g.x(), g.y(), g.width(), heightFor(items.size()));
}

void CompletionPopup::close()
{
    // Cleared before the early return, so that a later activation of the window does not bring a
    // closed list back.
    m_hiddenForInactive = false;
    // A list hidden for an inactive window is not shown but still has its rows; it passes this
    // test and is emptied.
    if (!isShown() && m_items.isEmpty())
        return;
    m_panel->hide();
    m_items.clear();
}

void CompletionPopup::watchWindow()
{
    QWidget *window = m_editor ? m_editor->window() : nullptr;
    if (window == m_watchedWindow)
        return;
    // The filter sits on one window at a time; left on the old one, it would go on delivering that
    // window's events here.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::Resize) {
            m_panel->setMask(QRegion(outline(m_panel->size()).toFillPolygon().toPolygon()));
        } else if (event->type() == QEvent::Paint) {
            QPainter painter(m_panel);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(m_panel->palette().color(QPalette::Mid), 1));
            painter.setBrush(Qt::NoBrush);
            // A one pixel pen is centred on its path. Taking one pixel off the size and shifting
            // by half a pixel keeps the whole stroke inside the panel.
            painter.drawPath(outline(QSizeF(m_panel->size()) - QSizeF(1, 1)).translated(0.5, 0.5));
            // The panel's own paint handler is skipped; its background has been filled before this
            // event arrives.
            return true;
        }
        return false;
    }
    if (watched == m_watchedWindow) {
        // Like a menu, the list belongs to the active window: it goes when the window (or the
        // whole application) loses activation and comes back with it.
        if (event->type() == QEvent::WindowDeactivate && isShown()) {
            m_hiddenForInactive = true;
            // Hides the panel alone and keeps m_items, which close() would drop, so that the
            // activation can show the same rows again.
            m_panel->hide();
        } else if (event->type() == QEvent::WindowActivate && m_hiddenForInactive) {
            m_hiddenForInactive = false;
            if (!m_items.isEmpty())
                m_panel->show();
        } else if (event->type() == QEvent::Hide) {
            close();
        }
    }
    return QObject::eventFilter(watched, event);
}

int CompletionPopup::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void CompletionPopup::selectRow(int row)
{
    QListWidgetItem *item = m_list->item(row);
    m_list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(item);
}

void CompletionPopup::selectFirstSelectable()
{
    // When no row can be chosen nothing is highlighted, and selectedRow() stays at -1.
    const auto it = std::find_if(
        m_items.cbegin(), m_items.cend(), [](const CompletionItem &i) { return i.selectable; });
    if (it != m_items.cend())
        selectRow(int(it - m_items.cbegin()));
}

// Takes at most one step per row, so a list without a selectable row ends the loop too. With rows
// 0 and 1 selectable and a header at 2, a step down from 1 passes the header and wraps to 0.
// Without a highlight the walk starts from -1: down reaches row 0 first, up the last row.
void CompletionPopup::moveSelection(int step)
{
    const int n = int(m_items.size());
    if (n == 0)
        return;
    int row = selectedRow();
    for (int i = 0; i < n; ++i) {
        row += step;
        if (row < 0)
            row = n - 1;
        else if (row >= n)
            row = 0;
        if (m_items[row].selectable)
            break;
    }
    // The loop may also have run out on a row that cannot be chosen; the highlight then stays as
    // it was.
    if (row >= 0 && row < n && m_items[row].selectable)
        selectRow(row);
}

void CompletionPopup::confirmSelection()
{
    rowClicked(selectedRow());
}

void CompletionPopup::rowClicked(int row)
{
    // Also ends a confirmation without a highlighted row, which arrives as -1, and a press on a
    // header.
    if (row < 0 || row >= m_items.size() || !m_items[row].selectable)
        return;
    // A copy, because close() empties m_items and a reference into it would dangle when onConfirm
    // runs.
    const CompletionItem chosen = m_items[row];
    close();
    if (onConfirm)
        onConfirm(chosen);
}

} // namespace mirvo

/*
 * Paints the open notes as a strip of tabs and turns mouse input into calls on OpenNote. Its
 * signals come back to refresh(), and relayout() then computes the plan of shown and hidden tabs,
 * their rectangles and the overflow menu, and tells the accessibility side. Painting, hit tests
 * and tool tips all read that stored plan. m_plan.visible and m_tabRects run in parallel, so an
 * index from tabAt() is good for both, but only until the next relayout(). What has to last
 * longer, such as a pressed or hovered tab, is kept by file.
 */
#include "ui/notepane/NoteTabBar.h"

#include "core/appstate/ItemIcons.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/NoteTabAccess.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QToolTip>

#include <cmath>

namespace mirvo {

namespace {

// Across a tab lie padding 9, icon 12, gap 5, the title, gap 5, close button 13 and padding 9.
// That is 53 pixels besides the title, so a tab 120 wide leaves 67 for it.
constexpr int kTabHeight = 22;
constexpr int kPadding = 9;
constexpr int kIconSize = 12;
constexpr int kClose = 13;
constexpr int kLabelGap = 5;

} // namespace

NoteTabBar::NoteTabBar(NotePanePorts ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
{
    setObjectName(QStringLiteral("noteTabBar"));
    // Comes first so that the factory is known before anyone can ask for this bar's interface.
    NoteTabAccess::install();
    // Without tracking, move events come only while a button is held, and the hover that shows the
    // close button would not work.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_overflow = new QToolButton(this);
    m_overflow->setObjectName(QStringLiteral("noteTabOverflow"));
    m_overflow->setAutoRaise(true);
    m_overflow->setPopupMode(QToolButton::InstantPopup);
    m_overflow->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_overflow->setIcon(SymbolIcons::icon(QStringLiteral("chevron.down"), ItemIcon::secondary(palette()), 8));
    m_overflow->setIconSize(QSize(8, 8));
    m_overflow->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; font-size: 9pt; }"
                                             "QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_overflowMenu = new QMenu(m_overflow);
    m_overflow->setMenu(m_overflowMenu);
    m_overflow->hide();

    OpenNote &note = m_ports.note;
    connect(&note, &OpenNote::openTabsChanged, this, &NoteTabBar::refresh);
    connect(&note, &OpenNote::selectedFileChanged, this, &NoteTabBar::refresh);
    connect(&m_ports.navigation, &Navigation::browseScopeChanged, this, &NoteTabBar::followVisibility);
    refresh();
}

bool NoteTabBar::shows(qsizetype tabCount, bool browsing)
{
    // No tabs never show the strip and two or more always do. A single tab shows it only while no
    // folder scope is being browsed.
    return tabCount >= 2 || (tabCount == 1 && !browsing);
}

QString NoteTabBar::title(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Cuts only the last suffix: "a.b.md" gives "a.b". A dot at the start does not count, so
    // ".profile" stays whole, as does a name without a dot.
    return dot > 0 ? name.left(dot) : name;
}

bool NoteTabBar::isActive(const QString &file) const
{
    const auto &selected = m_ports.note.selectedFile();
    // Both paths are brought to one form first, so that two spellings of the same file still
    // match.
    return selected && NoteFile::standardized(*selected) == NoteFile::standardized(file);
}

QSize NoteTabBar::sizeHint() const
{
    return { 400, kOuterTop + kBarHeight + kOuterBottom };
}

QSize NoteTabBar::minimumSizeHint() const
{
    return { 2 * kOuterSide + 2 * int(NoteTabPlan::kInset), kOuterTop + kBarHeight + kOuterBottom };
}

QRect NoteTabBar::barRect() const
{
    return QRect(kOuterSide, kOuterTop, std::max(0, width() - 2 * kOuterSide), kBarHeight);
}

void NoteTabBar::followVisibility()
{
    const bool show = shows(m_ports.note.openTabs().size(), m_ports.navigation.browseScope().has_value());
    // The two are equal exactly when the present state is the wrong one: hidden though it should
    // show, or the reverse. isHidden() is used because isVisible() also depends on the parent
    // being on screen.
    if (isHidden() == show)
        setVisible(show);
}

void NoteTabBar::refresh()
{
    // A closed tab gets no leave event, so a hover on it has to be cleared here.
    if (m_hovered && !m_ports.note.openTabs().contains(*m_hovered))
        m_hovered.reset();
    relayout();
    followVisibility();
}

// Also runs on resize, since the width decides how many tabs fit. The plan and the rectangles are
// renewed together and must not be changed apart from each other.
void NoteTabBar::relayout()
{
    const QRect bar = barRect();
    m_plan = NoteTabPlan::compute(m_ports.note.openTabs(), m_ports.note.selectedFile(), bar.width());
    m_tabRects.clear();
    double x = bar.left() + NoteTabPlan::kInset;
    const int top = bar.top() + (kBarHeight - kTabHeight) / 2;
    for (qsizetype i = 0; i < m_plan.visible.size(); ++i) {
        // The tabs' width can be a fraction. Both edges are rounded from the running position, so
        // the error does not add up along the strip: at x 20.3 and width 90.4 the tab goes from 20
        // to 111.
        const int left = int(std::lround(x));
        const int right = int(std::lround(x + m_plan.width));
        m_tabRects.append(QRect(left, top, right - left, kTabHeight));
        x += m_plan.width + NoteTabPlan::kGap;
    }
    const bool overflow = !m_plan.hidden.isEmpty();
    if (overflow) {
        const int w = int(NoteTabPlan::kOverflowWidth);
        m_overflow->setGeometry(bar.right() + 1 - int(NoteTabPlan::kInset) - w, top, w, kTabHeight);
        rebuildOverflowMenu();
    }
    m_overflow->setVisible(overflow);
    update();
    NoteTabAccess::notifyChanged(this);
}

void NoteTabBar::rebuildOverflowMenu()
{
    const auto count = m_plan.hidden.size();
    m_overflow->setText(QString::number(count));
    m_overflow->setToolTip(Lcount(count, "%lld more open note", "%lld more open notes"));
    // The menu owns its entries, so clear() deletes them together with their connections. Each new
    // entry keeps its own copy of the file, as the plan may be replaced before it is chosen.
    m_overflowMenu->clear();
    for (const QString &file : std::as_const(m_plan.hidden)) {
        QAction *entry = m_overflowMenu->addAction(title(file));
        connect(entry, &QAction::triggered, this, [this, file] { m_ports.note.open(file); });
    }
}

bool NoteTabBar::isMissing(const QString &file)
{
    // Asks the file system each time and keeps no result, so a tab shows that its file has gone at
    // its next repaint.
    return !QFileInfo::exists(file);
}

QRect NoteTabBar::tabRect(const QString &file) const
{
    const qsizetype i = m_plan.visible.indexOf(file);
    // A file in the overflow menu or one that is not open gives an empty rectangle; closeRect()
    // and the accessibility items build on that.
    return i >= 0 && i < m_tabRects.size() ? m_tabRects[i] : QRect();
}

QRect NoteTabBar::closeRect(const QString &file) const
{
    const QRect tab = tabRect(file);
    if (tab.isEmpty())
        return {};
    // For a tab starting at x 100 and 120 wide, the button starts at 220 - 9 - 13 = 198.
    return QRect(tab.right() + 1 - kPadding - kClose, tab.center().y() - kClose / 2, kClose, kClose);
}

bool NoteTabBar::closeButtonShown(const QString &file) const
{
    return isActive(file) || m_hovered == file;
}

QString NoteTabBar::toolTipFor(const QString &file) const
{
    const QString place = m_ports.vault().relativePath(file);
    return isMissing(file) ? L("File no longer exists: %@", place) : place;
}

int NoteTabBar::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabRects.size(); ++i) {
        // The gaps between tabs belong to no tab.
        if (m_tabRects[i].adjusted(0, -4, 0, 4).contains(pos))
            return i;
    }
    return -1;
}

// Gives the gap the pointer is nearest to, from 0 before the first tab to the number of tabs after
// the last; the height plays no part. With centres at 60, 160 and 260, x 170 gives 2 and x 300
// gives 3.
int NoteTabBar::dropSlot(const QPoint &pos) const
{
    if (m_tabRects.isEmpty())
        return -1;
    for (int i = 0; i < m_tabRects.size(); ++i) {
        if (pos.x() < m_tabRects[i].center().x())
            return i;
    }
    return int(m_tabRects.size());
}

void NoteTabBar::setHovered(const std::optional<QString> &file)
{
    if (m_hovered == file)
        return;
    m_hovered = file;
    update();
}

bool NoteTabBar::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int i = tabAt(help->pos());
        if (i >= 0)
            QToolTip::showText(
                help->globalPos(), PlainText::tip(toolTipFor(m_plan.visible[i])), this, m_tabRects[i]);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void NoteTabBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    relayout();
}

void NoteTabBar::mousePressEvent(QMouseEvent *e)
{
    const int i = tabAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && i >= 0) {
        // Only noted here, as opening, closing or moving is decided on release. The file is kept
        // and not the index, since the tabs can change while the button is down.
        m_pressed = m_plan.visible[i];
        m_pressPos = e->position().toPoint();
        m_dragging = false;
        return;
    }
    // The middle button acts when it is released, like a click.
    if (e->button() == Qt::MiddleButton && i >= 0)
        return;
    QWidget::mousePressEvent(e);
}

void NoteTabBar::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const int i = tabAt(pos);
    setHovered(i >= 0 ? std::optional<QString>(m_plan.visible[i]) : std::nullopt);
    if (!m_pressed || !(e->buttons() & Qt::LeftButton))
        return;
    // Below the system's drag distance the gesture stays a click. Once past it, it remains a drag
    // even if the pointer comes back.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_dragging = true;
    if (m_dragging) {
        m_dropSlot = dropSlot(pos);
        update();
    }
}

void NoteTabBar::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const int i = tabAt(pos);
    if (e->button() == Qt::MiddleButton) {
        if (i >= 0)
            m_ports.note.closeTab(m_plan.visible[i]);
        return;
    }
    if (e->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // The press state is copied and cleared before OpenNote is called, because its signals can
    // bring a relayout and repaint in the middle of this method.
    const QString pressed = *m_pressed;
    const bool dragged = m_dragging;
    m_pressed.reset();
    m_dragging = false;
    m_dropSlot = -1;
    update();
    OpenNote &note = m_ports.note;
    if (dragged) {
        const int slot = dropSlot(pos);
        const qsizetype from = m_plan.visible.indexOf(pressed);
        if (slot < 0 || from < 0)
            return;
        // The slot counts the gaps between the shown tabs; past the dragged tab itself it lands
        // one place earlier, since the tab leaves its old place first.
        const int shownTarget = slot > from ? slot - 1 : slot;
        // moveTab() counts in the full list of open tabs, where positions need not match the shown
        // ones. The tab now standing at the target place supplies the index there.
        const QString &anchor
            = m_plan.visible[std::clamp<qsizetype>(shownTarget, 0, m_plan.visible.size() - 1)];
        note.moveTab(pressed, note.openTabs().indexOf(anchor));
        return;
    }
    // A press that ends on another tab, in a gap or outside the strip does nothing.
    if (i < 0 || m_plan.visible[i] != pressed)
        return;
    if (closeButtonShown(pressed) && closeRect(pressed).contains(pos))
        note.closeTab(pressed);
    else
        note.open(pressed);
}

void NoteTabBar::leaveEvent(QEvent *e)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(e);
}

void NoteTabBar::contextMenuEvent(QContextMenuEvent *e)
{
    const int i = tabAt(e->pos());
    if (i < 0)
        return;
    const QString file = m_plan.visible[i];
    // popup() returns at once, so the menu has to live on the heap and deletes itself on closing.
    // The actions run later and therefore hold a copy of the file and a guarded pointer to the
    // note.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("noteTabMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    OpenNote &note = m_ports.note;
    QPointer<OpenNote> guard(&note);
    connect(menu->addAction(L("Close")), &QAction::triggered, this, [guard, file] {
        if (guard)
            guard->closeTab(file);
    });
    connect(menu->addAction(L("Close others")), &QAction::triggered, this, [guard, file] {
        if (guard)
            guard->closeOtherTabs(file);
    });
    connect(menu->addAction(L("Close all")), &QAction::triggered, this, [guard] {
        if (guard)
            guard->closeAllTabs();
    });
    menu->popup(e->globalPos());
}

void NoteTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Brand::surfaceSubtle(palette()));
    p.drawRoundedRect(QRectF(barRect()), 10, 10);
    for (int i = 0; i < m_tabRects.size(); ++i)
        paintTab(p, i);
    if (m_dragging && m_dropSlot >= 0 && !m_tabRects.isEmpty()) {
        // The mark goes just before the tab at the slot, or after the last tab when the slot is
        // past the end. It is painted after the tabs so that none covers it.
        const int x = m_dropSlot < m_tabRects.size() ? m_tabRects[m_dropSlot].left() - 1
                                                     : m_tabRects.last().right() + 2;
        p.setBrush(Brand::blue());
        p.drawRoundedRect(QRectF(x - 1, m_tabRects.first().top(), 2, kTabHeight), 1, 1);
    }
}

void NoteTabBar::paintTab(QPainter &p, int index) const
{
    const QString &file = m_plan.visible[index];
    const QRect tab = m_tabRects[index];
    const bool active = isActive(file);
    const bool missing = isMissing(file);
    if (active) {
        // The painter is shared by all tabs, and the one painted before has left its text pen set,
        // which would outline this background.
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(QRectF(tab), 6, 6);
    }
    const QColor secondary = ItemIcon::secondary(palette());
    int x = tab.left() + kPadding;
    const QString icon = missing ? QStringLiteral("questionmark") : m_ports.itemIcons.displayIcon(file);
    const QPixmap pixmap
        = ItemIcon::pixmap(icon, std::nullopt, palette(), font(), kIconSize, devicePixelRatioF());
    p.drawPixmap(QRect(x, tab.center().y() - kIconSize / 2, kIconSize, kIconSize), pixmap);
    x += kIconSize + kLabelGap;
    // Room for the close button is kept whether it is shown or not, so the title does not shift or
    // get cut differently on hover. A tab from 100 to 220 has its title from 126 to 193.
    const int right = tab.right() + 1 - kPadding - kClose - kLabelGap;
    QFont f = font();
    f.setPointSizeF(8.5);
    f.setWeight(active ? QFont::Medium : QFont::Normal);
    // A tab whose file is gone is crossed out, so that it reads as a note that is no longer there.
    f.setItalic(missing);
    f.setStrikeOut(missing);
    p.setFont(f);
    p.setPen(missing ? secondary : palette().color(QPalette::WindowText));
    const QRect text(x, tab.top(), std::max(0, right - x), tab.height());
    // The metrics come from the font just set up, since weight and italics change how much of the
    // title fits.
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f).elidedText(title(file), Qt::ElideRight, text.width()));
    if (closeButtonShown(file)) {
        const QRect close = closeRect(file);
        const QPixmap x13 = SymbolIcons::pixmap(QStringLiteral("xmark"), 8, secondary, devicePixelRatioF());
        p.drawPixmap(QRect(close.center().x() - 3, close.center().y() - 3, 8, 8), x13);
    }
}

} // namespace mirvo

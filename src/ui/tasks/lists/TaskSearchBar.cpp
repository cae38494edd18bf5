/*
 * Shows the navigation's search text and sort order and passes the user's edits back to it. The
 * controls keep no state of their own: typing, clearing and menu choices call the navigation's
 * setters, and its change signal leads to follow, which brings the field, the clear button, the
 * icon and the menu checks into line. The menu has to be built before follow runs for the first
 * time, because follow reaches its actions by position.
 */
#include "ui/tasks/lists/TaskSearchBar.h"

#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"
#include "ui/tasks/lists/SearchFieldGround.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace mirvo {

namespace {

// Untranslated texts and symbol names for one sort key; the texts go through L where they are
// shown.
struct SortLabels
{
    const char *name;
    const char *symbol;
    const char *ascending;
    const char *descending;
};

// The date case leaves the switch and shares the final return, so a value outside the cases would
// get the date labels too.
SortLabels labelsOf(TaskSort sort)
{
    switch (sort) {
    case TaskSort::priority:
        return { "Priority", "exclamationmark.triangle", "Most important first", "Least important first" };
    case TaskSort::title:
        return { "Title", "textformat.abc", "A\u2013Z", "Z\u2013A" };
    case TaskSort::date:
        break;
    }
    return { "Date", "calendar", "Earliest first", "Latest first" };
}

QFont scaled(const QFont &base, qreal factor)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * factor);
    return f;
}

// The sort key's symbol and the direction's arrow side by side, as one icon, drawn for the
// screen's pixel ratio so that it keeps its logical size and sharpness on a scaled screen.
QIcon sortIcon(TaskSort sort, bool ascending, const QColor &color, int size, qreal ratio)
{
    // Two squares with a gap of 2 between them: size 16 gives 34 by 16 logical pixels, and 68 by
    // 32 device pixels at a ratio of 2.
    QPixmap both(QSize(size * 2 + 2, size) * ratio);
    // Set before the painter starts, so that the drawing below works in logical coordinates.
    both.setDevicePixelRatio(ratio);
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawPixmap(QRect(0, 0, size, size),
        SymbolIcons::pixmap(QString::fromLatin1(labelsOf(sort).symbol), size, color, ratio));
    p.drawPixmap(QRect(size + 2, 0, size, size),
        SymbolIcons::pixmap(
            ascending ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), size, color, ratio));
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(both);
}

} // namespace

TaskSearchBar::TaskSearchBar(Navigation &navigation, QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_fieldBox(new SearchFieldGround(this))
    , m_field(new QLineEdit(m_fieldBox))
    , m_clear(new QToolButton(m_fieldBox))
    , m_sort(new QToolButton(this))
    , m_sortMenu(new QMenu(m_sort))
{
    setObjectName(QStringLiteral("taskSearchBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);

    auto *fieldRow = new QHBoxLayout(m_fieldBox);
    fieldRow->setContentsMargins(7, 4, 7, 4);
    fieldRow->setSpacing(4);
    const QColor secondary = Tones::secondary(palette());
    // The icons in the field are as high as a line of text at three quarters of the font size, a
    // little smaller than the field's own text.
    const int small = QFontMetrics(scaled(font(), 0.75)).height();
    auto *glass = PlainText::label(m_fieldBox);
    glass->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), small, secondary, devicePixelRatioF()));
    fieldRow->addWidget(glass);
    m_field->setObjectName(QStringLiteral("taskSearchField"));
    m_field->setFrame(false);
    m_field->setFont(scaled(font(), 0.85));
    m_field->setPlaceholderText(L("Search tasks"));
    m_field->setAccessibleName(L("Search tasks"));
    // Lets the box behind the field show through, so that the icon, the text and the clear button
    // share one ground.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    fieldRow->addWidget(m_field, 1);
    m_clear->setObjectName(QStringLiteral("taskSearchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(SymbolIcons::icon(QStringLiteral("xmark.circle.fill"), secondary, small));
    // A click on the button leaves the keyboard focus where it was, so typing can go on after
    // clearing.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setAccessibleName(L("Clear search"));
    fieldRow->addWidget(m_clear);
    row->addWidget(m_fieldBox, 1);

    m_sort->setObjectName(QStringLiteral("taskSortMenu"));
    m_sort->setAutoRaise(true);
    // A press opens the menu directly; the button has no action of its own.
    m_sort->setPopupMode(QToolButton::InstantPopup);
    m_sort->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_sort->setMenu(m_sortMenu);
    m_sort->setAccessibleName(L("Sort"));
    row->addWidget(m_sort);

    // Fills both action lists, which follow indexes below.
    buildSortMenu();

    // textEdited fires for the user's typing but not for setText, so the text that follow sets is
    // not sent back to the navigation.
    connect(m_field, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_navigation.setTaskSearch(text); });
    // The field itself is emptied by follow, once the navigation reports the change.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_navigation.setTaskSearch(QString()); });
    connect(&m_navigation, &Navigation::taskOptionsChanged, this, &TaskSearchBar::follow);
    follow();
}

void TaskSearchBar::follow()
{
    const QString &search = m_navigation.taskSearch();
    // Setting the same text again would move the cursor to the end, which would disturb typing in
    // the middle of a word.
    if (m_field->text() != search)
        m_field->setText(search);
    // Any character counts, a blank too: there is something to clear.
    m_clear->setVisible(!search.isEmpty());

    const TaskSort sort = m_navigation.taskSort();
    const bool ascending = m_navigation.taskSortAscending();
    const SortLabels labels = labelsOf(sort);
    const int size = QFontMetrics(scaled(font(), 0.85)).height();
    // The same width as the pixmap made by sortIcon, two squares and the gap, so that the icon is
    // not scaled down.
    m_sort->setIconSize(QSize(size * 2 + 2, size));
    m_sort->setIcon(
        sortIcon(sort, ascending, palette().color(QPalette::ButtonText), size, devicePixelRatioF()));
    m_sort->setToolTip(
        L("Sort: %1$@, %2$@", L(labels.name), L(ascending ? labels.ascending : labels.descending)));
    m_sort->setAccessibleDescription(m_sort->toolTip());
    // The actions were added in the order of allCases, so an index stands for the same key in
    // both. Checking an action here does not emit triggered, so nothing goes back to the
    // navigation.
    for (int i = 0; i < m_keyActions.size(); ++i)
        m_keyActions[i]->setChecked(TaskSort::allCases()[size_t(i)] == sort);
    // The direction entries name the current key's order.
    m_directionActions[0]->setText(L(labels.ascending));
    m_directionActions[1]->setText(L(labels.descending));
    m_directionActions[0]->setChecked(ascending);
    m_directionActions[1]->setChecked(!ascending);
}

void TaskSearchBar::buildSortMenu()
{
    const QColor color = palette().color(QPalette::ButtonText);
    m_sortMenu->addSection(L("Sort by"));
    // An action group is exclusive by default, so checking one key unchecks the one before.
    auto *keys = new QActionGroup(m_sortMenu);
    for (TaskSort sort : TaskSort::allCases()) {
        const SortLabels labels = labelsOf(sort);
        QAction *a = m_sortMenu->addAction(
            SymbolIcons::icon(QString::fromLatin1(labels.symbol), color), L(labels.name));
        a->setCheckable(true);
        keys->addAction(a);
        connect(a, &QAction::triggered, this, [this, sort] { m_navigation.setTaskSort(sort); });
        m_keyActions << a;
    }
    m_sortMenu->addSeparator();
    m_sortMenu->addSection(L("Direction"));
    auto *directions = new QActionGroup(m_sortMenu);
    // Ascending comes first, which is why follow treats entry 0 as ascending and entry 1 as
    // descending. The texts start out empty because they depend on the sort key, and follow fills
    // them in.
    for (bool up : { true, false }) {
        QAction *a = m_sortMenu->addAction(
            SymbolIcons::icon(up ? QStringLiteral("arrow.up") : QStringLiteral("arrow.down"), color),
            QString());
        a->setCheckable(true);
        directions->addAction(a);
        connect(a, &QAction::triggered, this, [this, up] { m_navigation.setTaskSortAscending(up); });
        m_directionActions << a;
    }
}

} // namespace mirvo

/*
 * Lays out the overview's title line and passes clicks on as signals, without deciding anything
 * itself. A click on the mode switch leaves here as modeChosen; the owner changes its own mode and
 * then calls follow(), which brings the count, the switch and the lanes button into line. The
 * lanes menu is set up once, from the styles and bindings given to the constructor.
 */
#include "ui/tasks/overview/OverviewHeader.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"
#include "ui/tasks/lanes/LanesMenu.h"
#include "ui/tasks/overview/OverviewModeSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace mirvo {

namespace {

// The button shows no text, so the tip also serves as the name that screen readers speak.
QToolButton *symbolButton(const QString &symbol, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol, Brand::slate(), 16));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    // A borderless symbol, without the arrow a menu button draws.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; } "
                                         "QToolButton::menu-indicator { image: none; width: 0; }"));
    return button;
}

} // namespace

// The lanes menu is created as a child of the lanes button, so m_lanes must stay declared before
// m_lanesMenu.
OverviewHeader::OverviewHeader(LaneStyles &styles, const LaneBindings &lanes, QWidget *parent)
    : QWidget(parent)
    , m_count(PlainText::label(this))
    , m_switch(new OverviewModeSwitch(this))
    , m_lanes(
          symbolButton(QStringLiteral("ellipsis.circle"), L("Lanes: show, reorder, rename, recolor"), this))
    , m_lanesMenu(new QMenu(m_lanes))
    , m_close(symbolButton(QStringLiteral("xmark.circle.fill"), L("Close"), this))
{
    setObjectName(QStringLiteral("overviewHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 8);
    row->setSpacing(8);

    auto *title = PlainText::label(L("Tasks"), this);
    QFont headline = title->font();
    headline.setPixelSize(15);
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    row->addWidget(title);

    m_count->setObjectName(QStringLiteral("overviewOpenCount"));
    QFont mono = FixedFont::over(m_count->font());
    mono.setPixelSize(10);
    m_count->setFont(mono);
    Tones::apply(*m_count, Tones::tertiary(palette()));
    row->addWidget(m_count);
    // The stretch takes the spare width: the count stays beside the title and the controls stay at
    // the right edge.
    row->addStretch(1);
    row->addWidget(m_switch);

    m_lanes->setObjectName(QStringLiteral("overviewLanesButton"));
    // The menu opens on the press itself, so the button needs no clicked handler.
    m_lanes->setPopupMode(QToolButton::InstantPopup);
    m_lanes->setMenu(m_lanesMenu);
    LanesMenu::attach(*m_lanesMenu, styles, lanes);
    row->addWidget(m_lanes);

    m_close->setObjectName(QStringLiteral("overviewCloseButton"));
    row->addWidget(m_close);

    connect(m_switch, &OverviewModeSwitch::modeChosen, this, &OverviewHeader::modeChosen);
    connect(m_close, &QToolButton::clicked, this, &OverviewHeader::closeRequested);
}

// Safe to call after every evaluation: the switch's setMode() emits nothing, so no modeChosen
// comes back from here. With 3 open tasks the English count reads "3 open".
void OverviewHeader::follow(TaskOverviewModel::Mode mode, int openCount)
{
    m_count->setText(L("%lld open", openCount));
    m_switch->setMode(mode);
    m_lanes->setVisible(mode == TaskOverviewModel::Mode::kanban);
}

} // namespace mirvo

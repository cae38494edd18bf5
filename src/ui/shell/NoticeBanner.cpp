/*
 * Shows the navigation's current notice as a card with a symbol, a title, an optional detail text
 * and one or two buttons. The constructor builds the widgets once; refresh() then fills them from
 * the notice, first at construction and again on each noticeChanged. The button handlers leave the
 * widgets alone: they clear the notice in the Navigation, which stays the one place that holds it,
 * and run its callback if there is one.
 */
#include "ui/shell/NoticeBanner.h"

#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/SidebarCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QPushButton *prominentButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    // Keeps the button at its size hint, so the stretch in the button row takes the spare width
    // instead.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 5px; padding: 3px 10px; }")
                              .arg(Brand::coral().name()));
    return button;
}

} // namespace

NoticeBanner::NoticeBanner(Navigation &navigation, QWidget *parent)
    : QFrame(parent)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("noticeBanner"));
    QVBoxLayout *outer = SidebarCard::layout(this);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_symbol = PlainText::label(this);
    m_title = SidebarCard::title(this, "noticeTitle");
    m_title->setWordWrap(true);
    titleRow->addWidget(m_symbol, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);
    outer->addLayout(titleRow);

    m_detail = SidebarCard::detail(this, "noticeDetail", kMaxDetailLines);
    outer->addWidget(m_detail);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    m_later = new QToolButton(this);
    m_later->setObjectName(QStringLiteral("noticeLater"));
    m_later->setText(L("Later"));
    m_later->setIcon(SymbolIcons::icon(QStringLiteral("clock"), Brand::slate(), 12));
    m_later->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_later->setAutoRaise(true);
    m_action = prominentButton(QString(), this);
    m_action->setObjectName(QStringLiteral("noticeAction"));
    m_gotIt = prominentButton(L("Got it"), this);
    m_gotIt->setObjectName(QStringLiteral("noticeGotIt"));
    buttons->addWidget(m_later);
    buttons->addWidget(m_action);
    buttons->addWidget(m_gotIt);
    outer->addLayout(buttons);

    connect(m_later, &QToolButton::clicked, this, &NoticeBanner::later);
    connect(m_action, &QPushButton::clicked, this, &NoticeBanner::act);
    connect(m_gotIt, &QPushButton::clicked, this, &NoticeBanner::gotIt);
    connect(&m_navigation, &Navigation::noticeChanged, this, &NoticeBanner::refresh);
    refresh();
}

void NoticeBanner::refresh()
{
    const auto &notice = m_navigation.notice();
    setVisible(notice.has_value());
    // An empty notice only hides the banner; the labels keep their last texts until the next
    // notice overwrites them.
    if (!notice)
        return;
    m_symbol->setPixmap(SymbolIcons::pixmap(notice->symbol, 16, Brand::coral(), devicePixelRatioF()));
    m_title->setText(notice->title);
    m_detail->setText(notice->detail.value_or(QString()));
    m_detail->setVisible(notice->detail.has_value());
    // Both halves are needed: a label without a callable, or a callable without a label, counts as
    // no action. The notice then shows "Got it" alone, so one button to dismiss it is always
    // there.
    const bool withAction = notice->actionLabel.has_value() && bool(notice->action);
    m_later->setVisible(withAction);
    m_action->setVisible(withAction);
    m_action->setText(withAction ? *notice->actionLabel : QString());
    m_gotIt->setVisible(!withAction);
}

void NoticeBanner::later()
{
    // Taken by value, since the next line replaces the stored notice while its callback is still
    // to be run.
    const auto notice = m_navigation.notice();
    m_navigation.setNotice(std::nullopt);
    if (notice && notice->laterAction)
        notice->laterAction();
}

void NoticeBanner::act()
{
    const auto notice = m_navigation.notice();
    m_navigation.setNotice(std::nullopt);
    if (notice && notice->action)
        notice->action();
}

// Runs no callback: a notice without a full action drops its laterAction here, as the "Later"
// button is hidden for it.
void NoticeBanner::gotIt()
{
    m_navigation.setNotice(std::nullopt);
}

void NoticeBanner::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QColor border = Brand::coral();
    border.setAlphaF(0.5f);
    SidebarCard::paint(this, border);
}

} // namespace mirvo

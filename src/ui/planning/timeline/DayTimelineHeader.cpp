/*
 * Builds one row of four flat buttons and forwards their clicks as signals, keeping no date of its
 * own. A click changes nothing here: the title's text and colour change only through showDay, and
 * the title has no text until its first call. The file-local helpers give the buttons a common
 * height and look.
 */
#include "ui/planning/timeline/DayTimelineHeader.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QToolButton>

namespace mirvo {

namespace {

constexpr int kHit = 28;

// Only the tooltip goes through L; the object name stays the same in every language. The height is
// fixed but not the width, so a button with text can grow with it.
QToolButton *plainButton(QWidget *parent, const char *name, const char *tooltip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(L(tooltip));
    b->setAutoRaise(true);
    b->setFixedHeight(kHit);
    return b;
}

// A 28 by 28 square with an icon and no text, so the tooltip's wording also serves as the
// accessible name.
QToolButton *chevron(QWidget *parent, const char *name, const char *symbol, const char *tooltip)
{
    QToolButton *b = plainButton(parent, name, tooltip);
    b->setIcon(SymbolIcons::icon(QString::fromLatin1(symbol), Brand::slate()));
    b->setAccessibleName(L(tooltip));
    b->setFixedWidth(kHit);
    return b;
}

// The style sheet gives the text its room; it also has to carry the colour, which it would
// otherwise take from the style instead of the palette.
void styleButton(QToolButton *b, const QColor &color)
{
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0 8px; color: %1; }").arg(color.name()));
}

} // namespace

DayTimelineHeader::DayTimelineHeader(QWidget *parent)
    : QWidget(parent)
    , m_previous(chevron(this, "previousDay", "chevron.left", "Previous day"))
    , m_title(plainButton(this, "dayTitle", "Back to today"))
    , m_next(chevron(this, "nextDay", "chevron.right", "Next day"))
    , m_dailyNote(plainButton(this, "dailyNote", "Open/create daily note"))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_dailyNote->setText(L("Daily note"));
    m_dailyNote->setIcon(SymbolIcons::icon(QStringLiteral("doc.text"), Brand::slate()));
    m_dailyNote->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    styleButton(m_dailyNote, Brand::slate());
    QFont caption = m_dailyNote->font();
    // Scales the point size, so a 10 point font becomes 8.5; this relies on a font sized in
    // points, as pointSizeF is -1 for one sized in pixels.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_dailyNote->setFont(caption);
    row->addWidget(m_previous);
    row->addWidget(m_title);
    row->addWidget(m_next);
    // The stretch takes all spare width, which keeps the daily note button at the right edge.
    row->addStretch(1);
    row->addWidget(m_dailyNote);
    connect(m_previous, &QToolButton::clicked, this, &DayTimelineHeader::previousDay);
    connect(m_next, &QToolButton::clicked, this, &DayTimelineHeader::nextDay);
    connect(m_title, &QToolButton::clicked, this, &DayTimelineHeader::today);
    connect(m_dailyNote, &QToolButton::clicked, this, &DayTimelineHeader::dailyNote);
}

void DayTimelineHeader::showDay(QDate day, QDate today)
{
    const bool isToday = day == today;
    // The pattern fixes the order and the dots while the default locale supplies the weekday's
    // name: 5 March 2024 reads "Tue, 05.03." in English.
    m_title->setText(isToday ? L("Today") : QLocale().toString(day, QStringLiteral("ddd, dd.MM.")));
    styleButton(m_title, isToday ? Brand::coral() : Brand::slate());
}

QString DayTimelineHeader::title() const
{
    return m_title->text();
}

} // namespace mirvo

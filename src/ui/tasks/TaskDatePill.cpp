/*
 * Names a due day relative to today, then measures and paints it with an optional time range as a
 * capsule. The widget works out its label and overdue flag once, on construction, and sizing,
 * colours and painting read that stored result. The static functions do the real work from plain
 * values, and the members only pass in the widget's own state, so a view that paints rows itself
 * gets the same pill.
 */
#include "ui/tasks/TaskDatePill.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

constexpr int kPadX = 7;
constexpr int kPadY = 2;
constexpr int kGap = 4;

} // namespace

// The size is set in pixels, so the pill's text does not grow or shrink with the base font.
QFont TaskDatePill::pillFont(QFont f)
{
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    return FixedFont::over(f);
}

TaskDatePill::TaskDatePill(const QString &date, const std::optional<QString> &start,
    const std::optional<QString> &end, bool isOpen, QWidget *parent)
    : QWidget(parent)
    , m_date(date)
    , m_start(start)
    , m_end(end)
    , m_isOpen(isOpen)
    , m_description(describe(date))
{
    setFont(pillFont(font()));
    setToolTip(date);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TaskDatePill::Description TaskDatePill::describe(const QString &date, QDate today)
{
    const std::optional<QDate> day = CalendarService::parseDate(date);
    if (!day)
        return { date, false };
    if (*day == today)
        return { L("Today"), false };
    if (*day == today.addDays(1))
        return { L("Tomorrow"), false };
    if (*day == today.addDays(-1))
        return { L("Yesterday"), true };
    // Noon is certain to lie on the day, while midnight can be skipped by a clock change.
    QString label = CalendarService::displayShortDay(QDateTime(*day, QTime(12, 0)));
    // Drops the dot of an abbreviation inside the label: "Mo. 3" would become "Mo 3". A dot at the
    // very end has no space after it and stays.
    label.replace(QStringLiteral(". "), QStringLiteral(" "));
    return { label, *day < today };
}

QString TaskDatePill::timeText(const std::optional<QString> &start, const std::optional<QString> &end)
{
    if (!start)
        return {};
    return end ? *start + QStringLiteral("–") + *end : *start;
}

QString TaskDatePill::timeText() const
{
    return timeText(m_start, m_end);
}

QString TaskDatePill::text() const
{
    const QString time = timeText();
    return time.isEmpty() ? m_description.label : m_description.label + u' ' + time;
}

// A task that is not open is slate even when overdue. This must branch as fillColor does, since
// the white text is meant for the solid coral fill.
QColor TaskDatePill::textColor(bool overdue, bool isOpen, const QPalette &palette)
{
    if (!isOpen)
        return Brand::slate();
    return overdue ? QColor(Qt::white) : Brand::coralInk(palette);
}

QColor TaskDatePill::fillColor(bool overdue, bool isOpen, const QPalette &palette)
{
    if (!isOpen)
        return Brand::surfaceSubtle(palette);
    return overdue ? Brand::coral() : Brand::coralSoft(palette);
}

QColor TaskDatePill::textColor() const
{
    return textColor(m_description.overdue, m_isOpen, palette());
}

QColor TaskDatePill::fillColor() const
{
    return fillColor(m_description.overdue, m_isOpen, palette());
}

// For example, height 13, label 30 and time 50 give 30 + 4 + 50 + 14 = 98 by 17. Without a time
// the gap goes too, leaving 44 by 17.
QSize TaskDatePill::pillSize(int textHeight, int labelWidth, std::optional<int> timeWidth)
{
    const int w = labelWidth + (timeWidth ? kGap + *timeWidth : 0);
    return { w + 2 * kPadX, textHeight + 2 * kPadY };
}

QSize TaskDatePill::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QString time = timeText();
    return pillSize(metrics.height(), metrics.horizontalAdvance(m_description.label),
        time.isEmpty() ? std::nullopt : std::optional(metrics.horizontalAdvance(time)));
}

void TaskDatePill::paintPill(QPainter &p, const QRect &rect, const QFont &font, const QString &label,
    const QString &time, const QColor &text, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the smoothed edge inside the rectangle; half the height as radius
    // makes the ends round.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, fill);
    p.setPen(text);
    p.setFont(font);
    const QRect inner = rect.adjusted(kPadX, 0, -kPadX, 0);
    p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, label);
    if (!time.isEmpty()) {
        // Must use the same gap and font as the measuring, or the time no longer fits the width
        // pillSize reserved.
        const int x = QFontMetrics(font).horizontalAdvance(label) + kGap;
        p.drawText(inner.adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, time);
    }
    p.restore();
}

void TaskDatePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintPill(p, rect(), font(), m_description.label, timeText(), textColor(), fillColor());
}

} // namespace mirvo

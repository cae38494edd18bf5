#include "ui/tasks/TaskDatePill.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

constexpr int kPadX = 7;
constexpr int kPadY = 2;
constexpr int kGap = 4;

QFont pillFont(QFont f)
{
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace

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
    QString label = CalendarService::displayShortDay(QDateTime(*day, QTime(12, 0)));
    label.replace(QStringLiteral(". "), QStringLiteral(" "));
    return { label, *day < today };
}

QString TaskDatePill::timeText() const
{
    if (!m_start)
        return {};
    return m_end ? *m_start + QStringLiteral("–") + *m_end : *m_start;
}

QString TaskDatePill::text() const
{
    const QString time = timeText();
    return time.isEmpty() ? m_description.label : m_description.label + u' ' + time;
}

QColor TaskDatePill::textColor() const
{
    if (!m_isOpen)
        return Brand::slate();
    return m_description.overdue ? QColor(Qt::white) : Brand::coralInk(palette());
}

QColor TaskDatePill::fillColor() const
{
    if (!m_isOpen)
        return Brand::surfaceSubtle(palette());
    return m_description.overdue ? Brand::coral() : Brand::coralSoft(palette());
}

QSize TaskDatePill::sizeHint() const
{
    const QFontMetrics fm(font());
    const QString time = timeText();
    int w = fm.horizontalAdvance(m_description.label);
    if (!time.isEmpty())
        w += kGap + fm.horizontalAdvance(time);
    return { w + 2 * kPadX, fm.height() + 2 * kPadY };
}

void TaskDatePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, fillColor());
    p.setPen(textColor());
    p.setFont(font());
    const QRect inner = rect().adjusted(kPadX, 0, -kPadX, 0);
    p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, m_description.label);
    const QString time = timeText();
    if (!time.isEmpty()) {
        const int x = QFontMetrics(font()).horizontalAdvance(m_description.label) + kGap;
        p.drawText(inner.adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, time);
    }
}

} // namespace mirvo

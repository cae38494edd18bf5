#include "ui/settings/CalendarSetupCard.h"

#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {
constexpr int kWidth = 420;
} // namespace

CalendarSetupCard::CalendarSetupCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("calendarSetupCard"));
    // At most this wide; narrower columns make it narrower rather than the window wider.
    setMaximumWidth(kWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *title = new QLabel(L("Calendar for time blocks"), this);
    QFont f = title->font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    column->addWidget(title);
    m_reason = new QLabel(this);
    m_reason->setWordWrap(true);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_reason);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_choice = new QComboBox(this);
    m_choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_choice->setMinimumContentsLength(8);
    m_use = new QPushButton(L("Use for time blocks"), this);
    row->addWidget(m_choice, 1);
    row->addWidget(m_use);
    column->addLayout(row);
    m_retry = new QPushButton(L("Try again"), this);
    column->addWidget(m_retry, 0, Qt::AlignLeft);

    connect(m_use, &QPushButton::clicked, this, &CalendarSetupCard::useChosenCalendar);
    connect(m_retry, &QPushButton::clicked, this, &CalendarSetupCard::tryAgain);
    refresh();
}

QString CalendarSetupCard::storeRoot() const
{
    CalendarService *service = m_state.calendarService();
    return service ? service->store().root() : QString();
}

QString CalendarSetupCard::reason() const
{
    return m_reason->text();
}

void CalendarSetupCard::refresh()
{
    m_choice->clear();
    CalendarService *service = m_state.calendarService();
    if (m_state.hasCalendarAccess() && service) {
        QList<CalendarInfo> writable = service->store().calendars();
        writable.removeIf([](const CalendarInfo &c) { return !c.writable; });
        for (const CalendarInfo &c : std::as_const(writable))
            m_choice->addItem(L("%1$@ (%2$@)", c.title, c.accountTitle), c.identifier);
    }
    const bool access = m_state.hasCalendarAccess();
    if (!access) {
        const QString root = storeRoot();
        m_reason->setText(root.isEmpty()
                ? L("The calendar store cannot be reached.")
                : L("The calendar folder %@ cannot be reached: it is missing, unreadable or holds no "
                    "calendar. Bring it back (mount the drive, finish the sync), then try again.",
                    root));
    } else if (m_choice->count() == 0) {
        m_reason->setText(
            L("No writable calendar in %@: add a calendar folder there, then try again.", storeRoot()));
    } else {
        m_reason->setText(L("Choose the calendar that receives your time blocks."));
    }
    m_choice->setEnabled(m_choice->count() > 0);
    m_use->setEnabled(m_choice->count() > 0);
    // The configured calendar is the likely choice when it is there but could not be used.
    if (const auto &configured = m_state.config().targetCalendarID)
        m_choice->setCurrentIndex(std::max(m_choice->findData(*configured), 0));
}

void CalendarSetupCard::useChosenCalendar()
{
    if (m_choice->currentIndex() < 0)
        return;
    Config next = m_state.config();
    next.targetCalendarID = m_choice->currentData().toString();
    CalendarService *service = m_state.calendarService();
    if (service) {
        if (const auto chosen = service->store().calendar(*next.targetCalendarID))
            next.targetCalendarName = chosen->title;
    }
    m_state.updateConfig(next);
    refresh();
}

void CalendarSetupCard::tryAgain()
{
    m_state.setHasCalendarAccess(m_state.calendar().hasAccess());
    m_state.setTargetCalendarIdentifier(m_state.calendar().targetCalendarIdentifier(m_state.config()));
    // The events read while the store was away are empty: read them again.
    if (m_state.calendarReady())
        m_state.refreshEvents();
    refresh();
}

void CalendarSetupCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Brand::hairline(palette()), 1));
    p.setBrush(Brand::surfaceSubtle(palette()));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace mirvo

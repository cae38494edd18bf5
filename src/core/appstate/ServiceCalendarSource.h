/*
 * Adapts the one calendar service to the source interface that the application state reads, while
 * still handing out the service itself for callers that need more than the interface offers.
 */
#pragma once

#include "core/appstate/CalendarSource.h"

namespace mirvo {

class CalendarService;

// The window app's calendar source: the process's one calendar service.
class ServiceCalendarSource : public CalendarSource
{
    Q_OBJECT
public:
    explicit ServiceCalendarSource(CalendarService &service, QObject *parent = nullptr);

    CalendarService *service() override { return &m_service; }
    bool hasAccess() override;
    std::optional<QString> targetCalendarIdentifier(const Config &config) override;
    QList<platform::CalendarEvent> events(const QDate &day) override;
    QString calendarColor(const QString &calendarIdentifier) override;

private:
    // A reference, not owned: the service must outlive this source.
    CalendarService &m_service;
};

} // namespace mirvo

#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QScrollArea>

class QHBoxLayout;

namespace mirvo {

class ConfigPort;

// The strip above the hour grid with one chip per all-day or day-long event, scrolling sideways
// without a scroll bar when the chips do not fit. The chips only show; they take no clicks.
class AllDayBand : public QScrollArea
{
    Q_OBJECT
public:
    explicit AllDayBand(ConfigPort &config, QWidget *parent = nullptr);

    void setEvents(const QList<platform::CalendarEvent> &events);
    QStringList chipTexts() const;

private:
    ConfigPort &m_config;
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QString m_shown; // what the chips were made from, so an unchanged refresh keeps them
};

} // namespace mirvo

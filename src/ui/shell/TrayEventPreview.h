#pragma once

#include "core/config/Config.h"
#include "ui/tray/TrayEventWindow.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

namespace mirvo {

class AppState;
class CalendarService;
class ServiceCalendarSource;

// Shows the preview of an event the tray menu lists. The tray keeps no application state of its
// own; the preview needs one (the linked task, the block edits), so the first preview builds it the
// way the window app does and keeps it for the rest of the process.
class TrayEventPreview : public QObject
{
    Q_OBJECT
public:
    explicit TrayEventPreview(const Config &config, QObject *parent = nullptr);
    ~TrayEventPreview() override;

    // Shows the event an event-marker key names ("<identifier>@yyyy-MM-dd" for a day's occurrence)
    // near the point, in place of the one shown before. False when the calendar has no such event.
    bool show(const QString &eventKey, const QPoint &near);

    // None before the first preview.
    AppState *state() const { return m_state.get(); }
    // The window shown now, if any.
    TrayEventWindow *window() const { return m_window; }

private:
    void makeState();

    Config m_config;
    std::unique_ptr<CalendarService> m_service;
    std::unique_ptr<ServiceCalendarSource> m_source;
    std::unique_ptr<AppState> m_state;
    QPointer<TrayEventWindow> m_window;
};

} // namespace mirvo

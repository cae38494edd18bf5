/*
 * Finds a calendar event by its key and shows it in a small window near a point. The first request
 * builds service, source and state, which later requests reuse, while the window is made anew for
 * each event found.
 */
#include "ui/shell/TrayEventPreview.h"

#include "core/appstate/AppState.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/CalendarService.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/shell/PlanningPortsOf.h"
#include "ui/tray/TrayEventWindow.h"

namespace mirvo {

TrayEventPreview::TrayEventPreview(const Config &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{ }

TrayEventPreview::~TrayEventPreview()
{
    // The window's preview works on the state, which goes with this object.
    delete m_window.data();
}

void TrayEventPreview::makeState()
{
    // Each object is built on the one before. As members they are destroyed in reverse order, so
    // the state goes before its source and the source before its service.
    m_service = std::make_unique<CalendarService>();
    m_source = std::make_unique<ServiceCalendarSource>(*m_service);
    m_state = std::make_unique<AppState>(m_config, *m_source, AppState::Options {});
}

bool TrayEventPreview::show(const QString &eventKey, const QPoint &near)
{
    if (!m_state)
        makeState();
    // An unknown key returns before the old window is deleted, so that window stays.
    const std::optional<platform::CalendarEvent> event = m_service->findEvent(eventKey);
    if (!event)
        return false;
    delete m_window.data();
    m_window = new TrayEventWindow(new EventPreviewView(eventPortsOf(*m_state), *event));
    m_window->showNear(near);
    return true;
}

} // namespace mirvo

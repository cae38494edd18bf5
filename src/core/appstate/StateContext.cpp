/*
 * Answers questions the parts of the state share, such as calendar access or whether a path is a
 * vault note, and forwards their requests to the owner's callbacks. The services are references,
 * so an answer follows the present configuration and vaults.
 */
#include "core/appstate/StateContext.h"

#include "core/appstate/CalendarSource.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/calendar/CalendarService.h"
#include "core/vault/VaultBoundary.h"

namespace mirvo {

StateContext::StateContext(Services services, Requests requests)
    : m_services(services)
    , m_requests(std::move(requests))
{ }

CalendarService *StateContext::calendarService() const
{
    return m_services.calendar.service();
}

bool StateContext::calendarUsable() const
{
    CalendarService *service = m_services.calendar.service();
    // False without a service, whatever the source itself says about access.
    return service && service->hasAccess();
}

Vault StateContext::vault() const
{
    return m_services.vaults.primary(m_services.config);
}

bool StateContext::isVaultNote(const QString &path) const
{
    if (!path.endsWith(QLatin1String(".md"), Qt::CaseInsensitive))
        return false;
    // Judged where the path leads: a link inside a vault that points elsewhere is not inside.
    const QString followed = VaultBoundary::followed(path);
    for (const Vault &vault : m_services.vaults.roots()) {
        // A root may be written with a tilde, so it is expanded before the comparison.
        const VaultBoundary boundary(expandTilde(vault.root()));
        // The root itself does not count: a vault folder named "x.md" passes the suffix test but
        // is no note.
        if (followed != boundary.root() && boundary.holdsFollowed(followed))
            return true;
    }
    return false;
}

void StateContext::reloadTree() const
{
    m_services.vaults.reloadTree();
}

void StateContext::refreshPlanning(
    PlanningRefresh::Completion then, PlanningRefresh::Files changedFiles) const
{
    // Without a callback the completion is dropped and never runs.
    if (m_requests.refreshPlanning)
        m_requests.refreshPlanning(std::move(then), std::move(changedFiles));
}

void StateContext::refreshEvents() const
{
    if (m_requests.refreshEvents)
        m_requests.refreshEvents();
}

void StateContext::updateConfig(const Config &config) const
{
    if (m_requests.updateConfig)
        m_requests.updateConfig(config);
}

void StateContext::setConfig(const Config &config) const
{
    if (m_requests.setConfig)
        m_requests.setConfig(config);
}

void StateContext::trashFile(const QString &path) const
{
    if (m_requests.trashFile)
        m_requests.trashFile(path);
}

} // namespace mirvo

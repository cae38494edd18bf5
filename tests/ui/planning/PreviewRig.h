#pragma once

#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "support/CalendarStateRig.h"
#include "ui/planning/EventPreviewView.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QDate>

namespace mirvo::test {

// The state over a temporary vault and a temporary calendar store of real .ics files (Berlin's
// clock): the target calendar "Mirvo" in Lokal/mirvo, another calendar in Work/team.
struct PreviewRig : CalendarStateRig
{
    PreviewRig() { writeFile(home.root + "/Work/team/displayname", "Team"); }

    // Today as the .ics items and the task lines write it.
    static QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

    // Starts the state once the files are written, and indexes the vault.
    AppState &start()
    {
        CalendarStateRig::start();
        reindex();
        return *state;
    }

    QByteArray item(const QString &file, const QString &calendar = "Lokal/mirvo") const
    {
        return readFile(home.root + '/' + calendar + '/' + file);
    }

    platform::CalendarEvent event(const QString &id) const
    {
        const auto found = service->findEvent(id);
        EXPECT_TRUE(found) << id.toStdString();
        return found.value_or(platform::CalendarEvent {});
    }
    // A preview of the event, shown so that it has copied the event into its fields.
    std::unique_ptr<EventPreviewView> show(const QString &id) const
    {
        auto view = std::make_unique<EventPreviewView>(eventPortsOf(*state), event(id));
        view->show();
        return view;
    }
};

} // namespace mirvo::test

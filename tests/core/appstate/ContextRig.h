#pragma once

#include "NoteRig.h"

#include "core/appstate/CalendarSource.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/VaultRuntimes.h"

#include <QList>

namespace mirvo::test {

// A calendar source without a store behind it.
class NoStore : public CalendarSource
{
public:
    bool hasAccess() override { return false; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

// A context filled by hand, without an AppState: what a part of the state needs to be built and
// tried alone. The requests only write down what was asked; a new configuration replaces the one
// the context reads.
struct ContextRig : NoteRig
{
    Config config;
    NoStore calendar;
    std::optional<QString> targetCalendar;
    VaultRuntimes vaults;
    IndexResults index;
    TaskModel tasks;
    PlanningRefresh planning { clock, tasks, index };
    QList<Config> configRequests;
    int planningRequests = 0;
    StateContext context {
        StateContext::Services {
            .scheduler = clock,
            .config = config,
            .calendar = calendar,
            .targetCalendarIdentifier = targetCalendar,
            .status = status,
            .note = note,
            .watcherPause = pause,
            .vaults = vaults,
            .index = index,
            .tasks = tasks,
            .planning = planning,
            .activeEditor = editor,
        },
        StateContext::Requests {
            .refreshPlanning
            = [this](PlanningRefresh::Completion, PlanningRefresh::Files) { ++planningRequests; },
            .refreshEvents = {},
            .updateConfig =
                [this](const Config &next) {
                    configRequests.append(next);
                    config = next;
                },
            .setConfig = [this](const Config &next) { config = next; },
            .trashFile = {},
        },
    };
};

} // namespace mirvo::test

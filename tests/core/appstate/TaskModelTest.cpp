/*
 * Checks that a default-built TaskModel holds six empty fields, and that each setter stores its
 * value and emits its own signal only. A table row per field ties the signal to a setter call and
 * a read-back, and a loop runs the same checks on every row. All rows share one model, so values
 * set by earlier rows are still in it.
 */
#include "core/appstate/TaskModel.h"
#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;

namespace {

TEST(TaskModel, StartsEmptyAndNotifiesEveryAssignment)
{
    TaskModel model;
    EXPECT_TRUE(model.all().isEmpty());
    EXPECT_TRUE(model.allOpen().isEmpty());
    EXPECT_TRUE(model.today().isEmpty());
    EXPECT_TRUE(model.overdue().isEmpty());
    EXPECT_TRUE(model.inbox().isEmpty());
    EXPECT_TRUE(model.tracked().isEmpty());

    const auto t
        = TaskParser::parse(QStringLiteral("- [ ] Task <!-- evt:E -->"), QStringLiteral("/v/a.md"), 3);
    ASSERT_TRUE(t);
    const TaskModel::TaskList list { *t };

    struct Field
    {
        const char *name;
        void (TaskModel::*signal)();
        std::function<void()> assign;
        std::function<bool()> holdsIt;
    };
    const Field fields[] = {
        { "all", &TaskModel::allChanged, [&] { model.setAll(list); }, [&] { return model.all() == list; } },
        { "allOpen", &TaskModel::allOpenChanged, [&] { model.setAllOpen(list); },
            [&] { return model.allOpen() == list; } },
        { "today", &TaskModel::todayChanged, [&] { model.setToday(list); },
            [&] { return model.today() == list; } },
        { "overdue", &TaskModel::overdueChanged, [&] { model.setOverdue(list); },
            [&] { return model.overdue() == list; } },
        { "inbox", &TaskModel::inboxChanged, [&] { model.setInbox(list); },
            [&] { return model.inbox() == list; } },
        { "tracked", &TaskModel::trackedChanged,
            [&] {
                // This field maps an event ID to a task, so the shared list does not fit; E is the
                // ID in the line's evt marker.
                model.setTracked({ { QStringLiteral("E"), *t } });
            },
            [&] { return model.tracked().value(QStringLiteral("E")) == *t; } },
    };
    for (const Field &f : fields) {
        int own = 0;
        int any = 0;
        // Declared after the counters, so it is destroyed first and its connections end before the
        // captured references dangle.
        QObject context;
        QObject::connect(&model, f.signal, &context, [&own] { ++own; });
        // Includes f's own signal, so two assignments give exactly 2; a signal from another field
        // would raise it.
        for (const Field &g : fields)
            QObject::connect(&model, g.signal, &context, [&any] { ++any; });
        f.assign();
        EXPECT_TRUE(f.holdsIt()) << f.name;
        f.assign(); // an equal value notifies too
        EXPECT_EQ(own, 2) << f.name;
        EXPECT_EQ(any, 2) << f.name << ": no other field notifies";
    }
}

} // namespace

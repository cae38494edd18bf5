// Task notes and "Aufgaben.base" are read by other Markdown programs: a real YAML parser must read
// what this program writes to the same keys and values. Values are written without quotes, so
// they are compared as the strings a YAML reader that keeps every scalar a string sees; the
// parser's ordinary loader must take the text too.
#include "TaskRig.h"

#include "core/appstate/TaskNotes.h"
#include "core/tasks/TaskFrontmatter.h"

#include <QJsonDocument>
#include <QProcess>

using namespace mirvo;
using mirvo::test::TaskRig;

namespace {

const char kReader[] = R"(import json, sys, yaml
text = open(sys.argv[1], encoding="utf-8").read()
if sys.argv[2] == "note":
    text = text.split("---\n")[1]
yaml.safe_load(text)
print(json.dumps(yaml.load(text, Loader=yaml.BaseLoader)))
)";

// The YAML of the file as JSON; fails the test when the parser refuses it.
QJsonDocument readBack(const QString &path, const char *kind)
{
    QProcess python;
    python.start("python3", { "-c", kReader, path, kind });
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

TEST(TaskNoteYamlTest, ATaskNoteReadsBackToItsValues)
{
    TaskRig rig;
    TaskLine task;
    task.title = "Plan: Q3 [[Budget]]";
    task.status = TaskStatus::done;
    task.date = "2026-07-13";
    task.start = "9:00";
    task.end = "10:30";
    task.priority = TaskPriority::highest;
    task.eventID = "4A3F-77@mirvo";
    const auto name = rig.state->taskNotes().createTaskNote(task, rig.note("Inbox.md"));
    ASSERT_TRUE(name);
    const QJsonDocument read = readBack(rig.note("Aufgaben/" + *name + ".md"), "note");
    EXPECT_EQ(
        read, QJsonDocument::fromJson(R"({"typ": "aufgabe", "status": "erledigt", "faellig": "2026-07-13",
        "von": "9:00", "bis": "10:30", "prio": "hoechste", "termin": "4A3F-77@mirvo", "angelegt": "2026-07-13",
        "erledigt": "2026-07-13"})"))
        << read.toJson().toStdString();
    rig.settle();
}

TEST(TaskNoteYamlTest, TheBaseFileReadsBackToItsFilterAndViews)
{
    TaskRig rig;
    TaskLine task;
    task.title = "Review";
    ASSERT_TRUE(rig.state->taskNotes().createTaskNote(task, rig.note("Inbox.md")));
    const QJsonDocument read = readBack(rig.note("Aufgaben/Aufgaben.base"), "base");
    EXPECT_EQ(read, QJsonDocument::fromJson(R"({
        "filters": {"and": ["typ == \"aufgabe\""]},
        "views": [
            {"type": "table", "name": "Alle Aufgaben",
             "order": ["file.name", "status", "faellig", "prio", "projekt"]},
            {"type": "table", "name": "Offen",
             "filters": {"and": ["status != \"erledigt\"", "status != \"abgebrochen\""]},
             "order": ["file.name", "faellig", "prio"]},
            {"type": "cards", "name": "Karten", "order": ["file.name", "status", "faellig"]}
        ]})"))
        << read.toJson().toStdString();
    rig.settle();
}

} // namespace

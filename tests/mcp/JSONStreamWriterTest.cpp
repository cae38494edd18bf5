#include "mcp/JSONStreamWriter.h"
#include "mcp/MCPVault.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace mirvo;

namespace {

struct TaskRow
{
    const char *name;
    friend void PrintTo(const TaskRow &row, std::ostream *os) { *os << row.name; }
    VaultTask task;
    QString note;
};

VaultTask task(const QString &title)
{
    VaultTask t;
    t.file = QStringLiteral("/v/Projekte/Plan.md");
    t.lineIndex = 6;
    t.title = title;
    return t;
}

VaultTask with(VaultTask t, void (*change)(VaultTask &))
{
    change(t);
    return t;
}

} // namespace

class WrittenTask : public testing::TestWithParam<TaskRow>
{
};

// A list of several task objects, so that separators and indentation between them count too.
TEST_P(WrittenTask, IsByteForByteTheDescribedValue)
{
    const MCPVault vault { QStringLiteral("Privat \"P\""), QStringLiteral("/v") };
    const TaskRow &row = GetParam();
    for (const int indent : { 2, -1 }) {
        JSONValue::Array described;
        QByteArray streamed;
        JSONStreamWriter out(indent, streamed);
        out.beginObject();
        out.key(QLatin1StringView("empty"));
        out.beginArray();
        out.endArray();
        out.key(QLatin1StringView("tasks"));
        out.beginArray();
        for (int i = 0; i < 2; ++i) {
            described.append(describe(row.task, vault, row.note));
            writeTask(out, row.task, TaskObjectTexts(vault), JSONStreamWriter::jsonString(row.note));
        }
        out.endArray();
        out.endObject();
        out.finish();

        const JSONValue expected(JSONValue::Object {
            { QStringLiteral("empty"), JSONValue::Array {} }, { QStringLiteral("tasks"), described } });
        const QByteArray written = indent < 0 ? *expected.compact() : expected.prettyPrinted().toUtf8();
        EXPECT_EQ(streamed, written) << "indent " << indent;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WrittenTask,
    testing::Values(TaskRow { "plainLine", task(QStringLiteral("Milch kaufen")), QStringLiteral("Plan.md") },
        TaskRow { "everyTime",
            with(task(QStringLiteral("Termin")),
                [](VaultTask &v) {
                    v.date = QStringLiteral("2026-03-01");
                    v.start = QStringLiteral("9:00");
                    v.end = QStringLiteral("10:30");
                    v.eventID = QStringLiteral("E1");
                    v.status = TaskStatus::done;
                    v.priority = TaskPriority::highest;
                }),
            QStringLiteral("Projekte/Plan.md") },
        TaskRow { "taskNote",
            with(task(QStringLiteral("Notiz")),
                [](VaultTask &v) {
                    v.source = VaultTask::Source::frontmatter;
                    v.lineIndex = -1;
                    v.date = QStringLiteral("2026-01-02");
                }),
            QStringLiteral("Aufgaben/Notiz.md") },
        TaskRow { "textsToEscape",
            task(QStringLiteral("„Zitat\" \\ Tab\t Glocke\a Emoji \U0001F600 Schräg/Strich")),
            QStringLiteral("Ordner \"A\"/Ä\nB.md") },
        TaskRow { "loneSurrogate",
            task(QStringLiteral("vorher ") + QChar(0xD800) + QStringLiteral(" nachher")),
            QStringLiteral("x.md") }));

TEST(JSONStreamWriter, NumbersAtTheEndsOfTheRange)
{
    for (const qint64 n : { qint64(0), qint64(-1), qint64(42), std::numeric_limits<qint64>::min(),
             std::numeric_limits<qint64>::max() }) {
        QByteArray streamed;
        JSONStreamWriter(-1, streamed).integer(n); // the writer's end cuts the spare room
        EXPECT_EQ(streamed, *JSONValue(n).compact());
    }
}

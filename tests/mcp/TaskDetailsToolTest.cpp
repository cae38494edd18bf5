/*
 * Runs the task details tool against real note files in two vaults and checks both its answers and
 * its refusals. A fixture writes the notes, links and folders, then builds the tool from a
 * configuration naming vaults A and B. Thrown errors arrive as text through the shared call
 * helper, so one table can compare successes and failures as plain strings. Two further tests
 * compare JSON replies member by member, covering what the condensed table text leaves out.
 */
#include "mcp/tools/TaskDetailsTool.h"
#include "VaultFixture.h"
#include "core/i18n/Localization.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Prefix shared by the rows for paths outside, links, refused folders and other extensions; the
// note argument follows exactly as it was given. As a plain pointer it must be wrapped in QString
// before anything can be appended with +.
const char *kOutside = "Pfad liegt außerhalb des Vaults: ";

class DetailsFixture : public VaultFixture
{
public:
    DetailsFixture()
    {
        // The rows expect German messages while English is active, so the tool's texts must not
        // follow this setting.
        Localization::setActiveLanguage(QStringLiteral("en"));
        write(QStringLiteral("A/Projekt.md"),
            "Zeile 1\n- [/] Zwei >2026-07-13 9:00-10:00 !mittel\nZeile 3\n- [ ] Mit CR\r\nZeile 5\n");
        write(QStringLiteral("A/Aufgaben/Steuer.md"),
            "---\ntyp: aufgabe\nstatus: erledigt\nangelegt:  2026-07-01 \nfaellig: 2026-08-01\n---\n\n"
            "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n");
        // Nothing follows the front matter, yet the context still holds one line, numbered 1.
        write(QStringLiteral("A/Kurz.md"), "---\ntyp: aufgabe\nerledigt: 2026-07-02\n---\n");
        // The byte 0xFF never occurs in UTF-8, so this existing file has to be answered as not
        // found.
        write(QStringLiteral("A/Kaputt.md"), "- [ ] \xff\n");
        // These files exist, so their rows prove a refusal by folder or extension rather than a
        // failed lookup.
        write(QStringLiteral("A/.obsidian/a.md"), "- [ ] intern\n");
        write(QStringLiteral("A/node_modules/x.md"), "- [ ] fremd\n");
        write(QStringLiteral("A/.git/config"), "[core]\n");
        write(QStringLiteral("A/liste.txt"), "- [ ] kein Markdown\n");
        write(QStringLiteral("A/LIESMICH"), "- [ ] ohne Endung\n");
        write(QStringLiteral("B/Nur in B.md"), "- [ ] Von B\n");
        write(QStringLiteral("Draussen/geheim.md"), "- [ ] geheim\n");
        // The links need folder A, which the writes above have created. They cover a file outside,
        // a folder outside and a target that is never written; the last must still be reported as
        // outside, not as missing.
        link(path(QStringLiteral("Draussen/geheim.md")), QStringLiteral("A/flucht.md"));
        link(path(QStringLiteral("Draussen")), QStringLiteral("A/Tunnel"));
        link(path(QStringLiteral("Draussen/fehlt.md")), QStringLiteral("A/weg.md"));
    }

    // The paths point into this fixture's temporary home, so the fixture has to outlive the use of
    // the tool. A is listed before B, and a note found only in B shows that the search goes past
    // the first vault.
    TaskDetailsTool tool() const
    {
        return TaskDetailsTool(config({ { QStringLiteral("A"), path(QStringLiteral("A")) },
            { QStringLiteral("B"), path(QStringLiteral("B")) } }));
    }
};

// "title @ line: n,n*,n" (the task line starred) or the error text.
QString summary(const Outcome &outcome)
{
    if (const QString *error = std::get_if<QString>(&outcome))
        return *error;
    const JSONValue &reply = std::get<JSONValue>(outcome);
    QStringList context;
    // Members are dereferenced unchecked: a successful reply must carry `context`, with `line` and
    // `isTask` in each entry.
    for (const JSONValue &entry : *reply.member(u"context")->asArray())
        context << QString::number(*entry.member(u"line")->asInt())
                + (*entry.member(u"isTask")->asBool() ? QStringLiteral("*") : QString());
    // The vault name goes between title and line, so a row also shows which vault answered: "Zwei
    // in A @ 2: 1,2*,3,4,5".
    return *reply.member(u"title")->asString() + QStringLiteral(" in ") + *reply.member(u"vault")->asString()
        + QStringLiteral(" @ ") + QString::number(*reply.member(u"line")->asInt()) + QStringLiteral(": ")
        + context.join(u',');
}

} // namespace

struct DetailsRow
{
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char *name;
    friend void PrintTo(const DetailsRow &row, std::ostream *os) { *os << row.name; }
    const char *arguments;
    // A QString rather than a C string, because the "nul" row expects a text with a NUL inside it.
    QString summary;
};

class TaskDetails : public testing::TestWithParam<DetailsRow>
{
};

TEST_P(TaskDetails, FindsTheTaskAndItsContext)
{
    // Each row gets its own files; declared before the tool, the fixture is also destroyed after
    // it.
    DetailsFixture f;
    TaskDetailsTool tool = f.tool();
    EXPECT_EQ(summary(callTool(tool, GetParam().arguments)), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Rows, TaskDetails,
    testing::Values(
        DetailsRow { "taskLine", R"({"note":"Projekt.md","line":2})", "Zwei in A @ 2: 1,2*,3,4,5" },
        DetailsRow {
            "lineCutTowardZero", R"({"note":"Projekt.md","line":2.9})", "Zwei in A @ 2: 1,2*,3,4,5" },
        DetailsRow { "nearTheEnd", R"({"note":"Projekt.md","line":4})", "Mit CR in A @ 4: 1,2,3,4*,5,6" },
        DetailsRow {
            "taskNote", R"({"note":"Aufgaben/Steuer.md"})", "Steuer in A @ 0: 1,2,3,4,5,6,7,8,9,10,11,12" },
        DetailsRow { "lineOfAnotherType", R"({"note":"Aufgaben/Steuer.md","line":"2"})",
            "Steuer in A @ 0: 1,2,3,4,5,6,7,8,9,10,11,12" },
        DetailsRow { "taskNoteWithEmptyBody", R"({"note":"Kurz.md","line":0})", "Kurz in A @ 0: 1" },
        DetailsRow { "secondVault", R"({"note":"Nur in B.md","line":1})", "Von B in B @ 1: 1*,2" },
        DetailsRow { "chosenVault", R"({"note":"Projekt.md","line":2,"vault":"b"})",
            QStringLiteral("Notiz nicht gefunden: Projekt.md") },
        DetailsRow { "noTaskThere", R"({"note":"Projekt.md","line":3})",
            QStringLiteral("In Zeile 3 steht keine Aufgabe: „Zeile 3“") },
        DetailsRow { "emptyLastSegment", R"({"note":"Projekt.md","line":6})",
            QStringLiteral("In Zeile 6 steht keine Aufgabe: „“") },
        DetailsRow { "beyondTheEnd", R"({"note":"Projekt.md","line":7})",
            QStringLiteral("Notiz hat nur 6 Zeilen, Zeile 7 gibt es nicht.") },
        DetailsRow { "hugeLine", R"({"note":"Projekt.md","line":1e300})",
            QStringLiteral("Notiz hat nur 6 Zeilen, Zeile 9223372036854775807 gibt es nicht.") },
        DetailsRow { "negativeLine", R"({"note":"Nirgends.md","line":-1})",
            QStringLiteral("Parameter „line“ ist kleiner als 0.") },
        DetailsRow { "noTaskNote", R"({"note":"Projekt.md"})",
            QStringLiteral("„Projekt.md“ ist keine Aufgaben-Notiz (kein `typ: aufgabe`) — für eine "
                           "Zeilen-Aufgabe `line` angeben.") },
        // Inside the vault, a name without any extension and a folder name no note; only another
        // extension is refused like a path outside.
        DetailsRow { "withoutExtension", R"({"note":"Projekt","line":2})",
            QStringLiteral("Notiz nicht gefunden: Projekt") },
        DetailsRow { "fileWithoutExtension", R"({"note":"LIESMICH","line":1})",
            QStringLiteral("Notiz nicht gefunden: LIESMICH") },
        DetailsRow { "blankNote", R"({"note":" "})", QStringLiteral("Notiz nicht gefunden:  ") },
        DetailsRow {
            "folder", R"({"note":"Aufgaben","line":1})", QStringLiteral("Notiz nicht gefunden: Aufgaben") },
        DetailsRow { "theVaultItself", R"({"note":"."})", QStringLiteral("Notiz nicht gefunden: .") },
        DetailsRow {
            "otherExtensionMissing", R"({"note":"fehlt.txt","line":1})", QString(kOutside) + "fehlt.txt" },
        DetailsRow { "notUtf8", R"({"note":"Kaputt.md","line":1})",
            QStringLiteral("Notiz nicht gefunden: Kaputt.md") },
        DetailsRow { "noNote", R"({"line":1})", QStringLiteral("Parameter „note“ fehlt.") },
        DetailsRow { "emptyNote", R"({"note":""})", QStringLiteral("Parameter „note“ fehlt.") },
        DetailsRow { "numberNote", R"({"note":1})", QStringLiteral("Parameter „note“ fehlt.") },
        DetailsRow { "dotDot", R"({"note":"../Draussen/geheim.md","line":1})",
            QString(kOutside) + "../Draussen/geheim.md" },
        // Taken below the vault, as note_read takes it: no note there.
        DetailsRow { "absolutePathStaysInside", R"({"note":"/etc/passwd","line":1})",
            QStringLiteral("Notiz nicht gefunden: /etc/passwd") },
        DetailsRow { "linkedFile", R"({"note":"flucht.md","line":1})", QString(kOutside) + "flucht.md" },
        DetailsRow { "linkToNothingOutside", R"({"note":"weg.md","line":1})", QString(kOutside) + "weg.md" },
        DetailsRow { "linkedFolder", R"({"note":"Tunnel/geheim.md","line":1})",
            QString(kOutside) + "Tunnel/geheim.md" },
        DetailsRow {
            "hiddenFolder", R"({"note":".obsidian/a.md","line":1})", QString(kOutside) + ".obsidian/a.md" },
        DetailsRow { "toolFolder", R"({"note":"node_modules/x.md","line":1})",
            QString(kOutside) + "node_modules/x.md" },
        DetailsRow { "gitConfig", R"({"note":".git/config","line":1})", QString(kOutside) + ".git/config" },
        DetailsRow { "otherExtension", R"({"note":"liste.txt","line":1})", QString(kOutside) + "liste.txt" },
        DetailsRow { "nul", R"({"note":"Projekt.md\u0000.txt","line":2})",
            QString(kOutside) + QStringLiteral("Projekt.md") + QChar(0) + ".txt" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskDetailsTool, ShowsTheTaskLineWithItsContext)
{
    DetailsFixture f;
    TaskDetailsTool tool = f.tool();
    const Outcome outcome = callTool(tool, R"({"note":"Projekt.md","line":4})");
    EXPECT_EQ(outcome,
        Outcome(json(
            R"({"context":[{"isTask":false,"line":1,"text":"Zeile 1"},)"
            R"({"isTask":false,"line":2,"text":"- [/] Zwei >2026-07-13 9:00-10:00 !mittel"},)"
            R"({"isTask":false,"line":3,"text":"Zeile 3"},{"isTask":true,"line":4,"text":"- [ ] Mit CR\r"},)"
            R"({"isTask":false,"line":5,"text":"Zeile 5"},{"isTask":false,"line":6,"text":""}],)"
            R"("isNote":false,"line":4,"note":"Projekt.md","priority":"None","scheduledInCalendar":false,)"
            R"("status":"open","title":"Mit CR","vault":"A"})")))
        << show(outcome);
}

TEST(TaskDetailsTool, ShowsATaskNoteWithItsDates)
{
    DetailsFixture f;
    TaskDetailsTool tool = f.tool();
    const Outcome steuer = callTool(tool, R"({"note":"Aufgaben/Steuer.md"})");
    ASSERT_TRUE(std::holds_alternative<JSONValue>(steuer)) << show(steuer);
    // A copy, because `take` below removes the context from it; what remains can then be compared
    // as a whole.
    JSONValue::Object reply = *std::get<JSONValue>(steuer).asObject();
    EXPECT_EQ(reply.take(QStringLiteral("context")).asArray()->first(),
        json(R"({"isTask":false,"line":1,"text":"1"})"));
    // `faellig` arrives as `date` and `angelegt` as `created`. The exact comparison also requires
    // that a done task without an `erledigt` date has no `completed` member.
    EXPECT_EQ(JSONValue(reply),
        json(
            R"({"created":"2026-07-01","date":"2026-08-01","isNote":true,"line":0,"note":"Aufgaben/Steuer.md",)"
            R"("priority":"None","scheduledInCalendar":false,"status":"done","title":"Steuer","vault":"A"})"));

    // The reverse case: `erledigt` supplies `completed`, and without `angelegt` the member
    // `created` is absent, so the lookup gives a null pointer.
    const Outcome kurz = callTool(tool, R"({"note":"Kurz.md"})");
    ASSERT_TRUE(std::holds_alternative<JSONValue>(kurz)) << show(kurz);
    EXPECT_EQ(*std::get<JSONValue>(kurz).member(u"completed"), JSONValue("2026-07-02"));
    EXPECT_EQ(std::get<JSONValue>(kurz).member(u"created"), nullptr);
}

/*
 * Builds the tray menu from hand-made input and checks the rows that come out. Each test fills a
 * TrayMenuModel::Input with a fixed day, events and tasks, passes it to the static build(), and
 * compares the returned entries by position, so an extra or missing row shifts the indices the
 * tests rely on. Task lines go through the real TaskParser, which ties these tests to its syntax
 * as well. The fixture sets the language first, because the expected titles are literal English
 * texts.
 */
#include "ui/tray/TrayMenuModel.h"
#include "core/i18n/Localization.h"
#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

using namespace mirvo;
using Entry = TrayMenuModel::Entry;
using Kind = TrayMenuModel::Kind;
using Action = TrayMenuModel::Action;

namespace {

// A fixed day keeps the results independent of the clock. The task lines below repeat it after
// ">", so a change here has to be made in them too.
const QString kToday = QStringLiteral("2026-07-13");

VaultTask task(const QString &line, int index = 0)
{
    // The index ends up as the task's position in the note; the path is the one the openTask rows
    // are later expected to carry.
    const auto parsed = TaskParser::parse(line, QStringLiteral("/v/Projekte/Plan.md"), index);
    EXPECT_TRUE(parsed) << line.toStdString();
    // A line that fails to parse is reported by the expectation above, which doesn't stop the
    // test; the empty task avoids reading an optional without a value.
    return parsed.value_or(VaultTask {});
}

TrayMenuModel::Input input(QList<VaultTask> tasks, QList<TrayMenuModel::Event> events = {})
{
    TrayMenuModel::Input in;
    in.today = kToday;
    in.events = std::move(events);
    in.tasks = std::move(tasks);
    // Cuts the three characters "/v/", so "/v/Projekte/Plan.md" becomes "Projekte/Plan.md", the
    // form expected in the tooltips.
    in.relativePath = [](const QString &file) { return file.mid(3); };
    in.targetCalendarName = QStringLiteral("Arbeit");
    return in;
}

// Separators become "---", so one list comparison covers the texts, their order and where the
// groups are divided.
QStringList titles(const QList<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries)
        out << (e.kind == Kind::separator ? QStringLiteral("---") : e.title);
    return out;
}

class TrayMenuModelTest : public ::testing::Test
{
protected:
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }
};

} // namespace

TEST_F(TrayMenuModelTest, EmptyDayShowsBothSectionsWithNoneAndTheActions)
{
    const QList<Entry> menu = TrayMenuModel::build(input({}));
    EXPECT_EQ(titles(menu),
        (QStringList { "Events — 2026-07-13", "(none)", "---", "Tasks today", "(none)", "---",
            "Block today → Arbeit", "Sync with calendar", "Refresh", "---", "Quit Mirvo" }));
    EXPECT_EQ(menu[0].kind, Kind::header);
    EXPECT_EQ(menu[3].kind, Kind::header);
    // Rows 0 and 3 are the headers, 1 and 4 the "(none)" placeholders; none of them may be
    // clickable.
    for (int i : { 0, 1, 3, 4 })
        EXPECT_FALSE(menu[i].enabled) << i;
    // Rows 5 and 9 are separators, which is why the action rows run 6, 7, 8 and then 10.
    const QList<std::tuple<int, Action, const char *>> actions = { { 6, Action::block, "Ctrl+B" },
        { 7, Action::sync, "Ctrl+S" }, { 8, Action::refresh, "Ctrl+R" }, { 10, Action::quit, "Ctrl+Q" } };
    for (const auto &[i, action, shortcut] : actions) {
        EXPECT_TRUE(menu[i].enabled) << i;
        EXPECT_EQ(menu[i].action, action) << i;
        EXPECT_EQ(menu[i].shortcut, QString::fromLatin1(shortcut)) << i;
    }
}

TEST_F(TrayMenuModelTest, EventsShowTimesTitleAndCalendarAndOpenTheirPreview)
{
    // Three variants: a complete event, one without a title, which is shown as "?", and one
    // without an identifier, which is listed but can't be opened.
    const QList<Entry> menu = TrayMenuModel::build(input({},
        { { QStringLiteral("09:00"), QStringLiteral("09:30"), QStringLiteral("Standup"),
              QStringLiteral("Arbeit"), QStringLiteral("uid-standup") },
            { QStringLiteral("13:00"), QStringLiteral("14:00"), std::nullopt, QStringLiteral("Privat"),
                QStringLiteral("Privat/mittag.ics") },
            { QStringLiteral("15:00"), QStringLiteral("16:00"), QStringLiteral("Ohne"),
                QStringLiteral("Privat"), QString() } }));
    // The three events take rows 1 to 3, which moves the separator from row 2 to row 4.
    EXPECT_EQ(titles(menu).mid(0, 5),
        (QStringList { "Events — 2026-07-13", "09:00–09:30  Standup  [Arbeit]", "13:00–14:00  ?  [Privat]",
            "15:00–16:00  Ohne  [Privat]", "---" }));
    // Today's occurrence of the event, which the look-up falls back from to the event itself.
    const QList<std::pair<int, QString>> opening = { { 1, QStringLiteral("uid-standup@2026-07-13") },
        { 2, QStringLiteral("Privat/mittag.ics@2026-07-13") } };
    for (const auto &[i, key] : opening) {
        EXPECT_TRUE(menu[i].enabled) << i;
        EXPECT_EQ(menu[i].action, Action::openEvent) << i;
        EXPECT_EQ(menu[i].event, key) << i;
    }
    EXPECT_FALSE(menu[3].enabled) << "nothing to look it up by";
    EXPECT_EQ(menu[3].action, Action::none);
}

struct TaskRow
{
    const char *name;
    const char *line;
    const char *shown; // nullptr: not listed
};

// Takes the English set-up from the fixture and adds one TaskRow per run.
class TrayMenuTaskRows : public TrayMenuModelTest, public ::testing::WithParamInterface<TaskRow>
{
};

TEST_P(TrayMenuTaskRows, MarkTitleAndTimes)
{
    // Without events, the rows before the tasks are header, "(none)", separator and header, so row
    // 4 is the first task, or the placeholder when the task is not listed.
    const QList<Entry> menu = TrayMenuModel::build(input({ task(QString::fromUtf8(GetParam().line), 4) }));
    const Entry &first = menu[4];
    if (!GetParam().shown) {
        EXPECT_EQ(first.title, QStringLiteral("(none)"));
        EXPECT_FALSE(first.enabled);
        return;
    }
    EXPECT_EQ(first.title, QString::fromUtf8(GetParam().shown));
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.action, Action::openTask);
    EXPECT_EQ(first.file, QStringLiteral("/v/Projekte/Plan.md"));
    EXPECT_EQ(first.toolTip, QStringLiteral("Open Projekte/Plan.md"));
}

// The mark depends on two things: an evt comment gives "✓", a time without one gives "○", and
// neither gives "·". Times appear with a plain hyphen, so "14:00 – 15:00" turns into
// "14:00-15:00", while "9:30" gets no leading zero. A wikilink shows its alias, or its target
// without the heading.
INSTANTIATE_TEST_SUITE_P(Tray, TrayMenuTaskRows,
    ::testing::Values(
        TaskRow { "MarkerWithoutTime", "- [ ] Angebot >2026-07-13 <!-- evt:ABC -->", "✓ Angebot" },
        TaskRow { "TimedWithoutMarker", "- [ ] Angebot >2026-07-13 9:30-10:00", "○ Angebot  9:30-10:00" },
        TaskRow { "InProgress", "- [/] Angebot >2026-07-13 14:00 – 15:00", "○ Angebot  14:00-15:00" },
        TaskRow { "Untimed", "- [ ] Angebot >2026-07-13", "· Angebot" },
        TaskRow { "AliasedWikilink", "- [ ] [[Budget 2026|Budget]] prüfen >2026-07-13", "· Budget prüfen" },
        TaskRow { "PlainWikilinkWithHeading", "- [ ] [[Budget#Q3]] prüfen >2026-07-13", "· Budget prüfen" },
        TaskRow { "CancelledIsListed", "- [-] Absage >2026-07-13", "· Absage" },
        TaskRow { "DoneIsNot", "- [x] Erledigt >2026-07-13 9:00", nullptr },
        TaskRow { "OtherDayIsNot", "- [ ] Morgen >2026-07-14 9:00", nullptr },
        TaskRow { "UndatedIsNot", "- [ ] Irgendwann", nullptr }),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(TrayMenuModelTest, TasksKeepIndexOrder)
{
    // B comes first in the input and has the lower index, but the later time and the later letter;
    // sorting by time or by title would swap the two rows.
    const QList<Entry> menu
        = TrayMenuModel::build(input({ task(QStringLiteral("- [ ] B >2026-07-13 15:00-16:00"), 1),
            task(QStringLiteral("- [ ] A >2026-07-13 08:00-09:00"), 2) }));
    EXPECT_EQ(titles(menu).mid(4, 3), (QStringList { "○ B  15:00-16:00", "○ A  08:00-09:00", "---" }));
}

TEST_F(TrayMenuModelTest, ATaskNoteWithAStartAloneShowsIt)
{
    // Filled in by hand, since it stands for a note whose data sits in its frontmatter and not for
    // a line the parser could read. No end is set, so the title must stop after "14:00" without a
    // dangling hyphen.
    VaultTask note;
    note.file = QStringLiteral("/v/Aufgaben/Angebot.md");
    note.lineIndex = -1;
    note.source = VaultTask::Source::frontmatter;
    note.title = QStringLiteral("Angebot");
    note.date = kToday;
    note.start = QStringLiteral("14:00");
    EXPECT_EQ(TrayMenuModel::build(input({ note }))[4].title, QStringLiteral("○ Angebot  14:00"));
}

TEST_F(TrayMenuModelTest, GermanTexts)
{
    // The language is global state, so it is switched back right after the build. The entries
    // already hold their finished German texts, and the checks below don't depend on the active
    // language.
    Localization::setActiveLanguage(QStringLiteral("de"));
    const QList<Entry> menu = TrayMenuModel::build(input({ task(QStringLiteral("- [ ] A >2026-07-13")) }));
    Localization::setActiveLanguage(QStringLiteral("en"));
    EXPECT_EQ(titles(menu),
        (QStringList { "Termine — 2026-07-13", "(keine)", "---", "Aufgaben heute", "· A", "---",
            "Heute blocken → Arbeit", "Mit Kalender abgleichen", "Aktualisieren", "---", "Mirvo beenden" }));
    // The path stands before the verb here and after it in English, so the whole sentence has to
    // be translated, not just one word put in front.
    EXPECT_EQ(menu[4].toolTip, QStringLiteral("Projekte/Plan.md öffnen"));
}

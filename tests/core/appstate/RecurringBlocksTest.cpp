// Repeating time blocks from the new-task sheet: one series in the target calendar, read back by
// khal and from the .ics file the store wrote.
#include "Wait.h"

#include "core/appstate/RecurringBlocks.h"
#include "core/appstate/StatusModel.h"
#include "support/CalendarStateRig.h"
#include "support/Khal.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::local;

namespace {

// Every file below a folder with its content: what a failed save must leave unchanged.
QMap<QString, QByteArray> filesBelow(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path, mirvo::test::readFile(path));
    }
    return out;
}

struct SeriesRig : test::CalendarStateRig
{
    explicit SeriesRig(const std::function<void(Config &)> &configure = {})
    {
        start({ configure, nullptr, 30 });
    }
    QString calendarFolder() const { return home.root + "/Lokal/mirvo"; }
    // The one event file of the target calendar.
    QString ics() const
    {
        const QStringList items = QDir(calendarFolder()).entryList({ "*.ics" }, QDir::Files);
        EXPECT_EQ(items.size(), 1) << items.join(", ").toStdString();
        return items.isEmpty() ? QString()
                               : QString::fromUtf8(test::readFile(calendarFolder() + '/' + items[0]));
    }
    void add(const QString &title, const QString &start, const QString &end, BlockRepeat repeat)
    {
        state->recurringBlocks().addRecurringBlock(title, local(start), local(end), repeat);
        settle();
    }
};

// The content lines of the event (not of its time zone), folded lines joined.
QStringList icsLines(const QString &ics)
{
    QString text = ics;
    text.replace("\r\n ", "").replace("\n ", "").replace("\r", "");
    QStringList out;
    bool inEvent = false;
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        inEvent = (inEvent || line == "BEGIN:VEVENT") && line != "END:VEVENT";
        if (inEvent)
            out << line;
    }
    return out;
}

// One text of the lines that begin with `name`, for readable failures.
QString field(const QStringList &lines, const QString &name)
{
    return lines.filter(QRegularExpression('^' + name + "[:;]")).join(" | ");
}

TEST(RecurringBlocks, StandupOnWeekdaysIsOneSeriesWithItsAlarmAndNoNote)
{
    SeriesRig rig;
    const test::Khal khal(rig.home.home, rig.calendarFolder());
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    const auto vaultBefore = filesBelow(rig.vault);

    // 13 July 2026 is a Monday.
    rig.add("Standup", "2026-07-13 09:00", "2026-07-13 09:15", BlockRepeat::Weekdays);

    EXPECT_EQ(rig.state->status().text(), "Series \"Standup\" (werktags) created in calendar \"Mirvo\".");
    EXPECT_EQ(khal.run({ "list", "--day-format", "", "--format",
                  "{start-date} {start-time}-{end-time} {title}{alarm-symbol} :: {description}", "2026-07-13",
                  "14d" }),
        QStringList({
            "2026-07-13 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-14 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-15 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-16 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-17 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-20 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-21 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-22 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-23 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
            "2026-07-24 09:00-09:15 Standup \u23f0 :: Wiederkehrender Zeitblock aus quorvel (werktags)",
        }));
    // Without end: a year on it still comes (14 July 2027 is a Wednesday, the 17th a Saturday).
    EXPECT_EQ(khal.list("2027-07-14", "1d"), QStringList { "2027-07-14 09:00-09:15 Standup" });
    EXPECT_EQ(khal.list("2027-07-17", "1d"), QStringList());

    const QStringList lines = icsLines(rig.ics());
    EXPECT_EQ(field(lines, "RRULE"), "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    EXPECT_EQ(field(lines, "TRIGGER"), "TRIGGER:-PT5M");
    // No task line, no marker, no note: the vault is as it was.
    EXPECT_EQ(filesBelow(rig.vault), vaultBefore);
    EXPECT_FALSE(rig.ics().contains("evt:"));
}

struct AlarmCase
{
    const char *name;
    std::optional<qint64> minutes; // blockAlarmMinutes
    const char *triggers;
};

class SeriesAlarm : public testing::TestWithParam<AlarmCase>
{
};

TEST_P(SeriesAlarm, FollowsTheConfiguredMinutes)
{
    const AlarmCase &c = GetParam();
    SeriesRig rig([&](Config &config) { config.blockAlarmMinutes = c.minutes; });
    rig.add("Focus", "2026-07-13 14:00", "2026-07-13 15:00", BlockRepeat::Daily);
    const QStringList lines = icsLines(rig.ics());
    EXPECT_EQ(field(lines, "TRIGGER"), c.triggers);
    EXPECT_EQ(lines.count("BEGIN:VALARM"), QString(c.triggers).isEmpty() ? 0 : 1);
    EXPECT_EQ(field(lines, "RRULE"), "RRULE:FREQ=DAILY");
}

INSTANTIATE_TEST_SUITE_P(Minutes, SeriesAlarm,
    testing::Values(AlarmCase { "NotSetFiveBefore", std::nullopt, "TRIGGER:-PT5M" },
        AlarmCase { "NoneForMinusOne", -1, "" }, AlarmCase { "ZeroAtTheStart", 0, "TRIGGER:PT0S" },
        AlarmCase { "QuarterHour", 15, "TRIGGER:-PT15M" }),
    [](const testing::TestParamInfo<AlarmCase> &row) { return std::string(row.param.name); });

// Half past eleven for an hour ends at half past twelve the next morning, every day.
TEST(RecurringBlocks, ABlockPastMidnightEndsTheNextDay)
{
    SeriesRig rig;
    const test::Khal khal(rig.home.home, rig.calendarFolder());
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    rig.add("Late shift", "2026-07-13 23:30", "2026-07-14 00:30", BlockRepeat::Daily);
    EXPECT_EQ(rig.state->status().text(), "Series \"Late shift\" (täglich) created in calendar \"Mirvo\".");
    // khal lists an event on every day it touches: the first night shows on the 13th and the 14th.
    EXPECT_EQ(
        khal.run({ "list", "--day-format", "", "--format", "{start} → {end} {title}", "2026-07-13", "2d" }),
        QStringList({ "2026-07-13 23:30 → 2026-07-14 00:30 Late shift",
            "2026-07-13 23:30 → 2026-07-14 00:30 Late shift",
            "2026-07-14 23:30 → 2026-07-15 00:30 Late shift" }));
    const QStringList lines = icsLines(rig.ics());
    EXPECT_EQ(field(lines, "DTEND").right(15), "20260714T003000");
}

struct FailureCase
{
    const char *name;
    const char *language;
    std::function<void(Config &)> configure;
    bool readOnly; // the target calendar's folder carries the store's read-only mark
    const char *prefix; // of the status
    const char *reason; // part of the reason after it
};

class SeriesNotCreated : public testing::TestWithParam<FailureCase>
{
};

TEST_P(SeriesNotCreated, SaysWhyAndWritesNothing)
{
    const FailureCase &c = GetParam();
    SeriesRig rig(c.configure);
    Localization::setActiveLanguage(c.language);
    if (c.readOnly)
        test::writeFile(rig.calendarFolder() + "/.readonly", "");
    const auto before = filesBelow(rig.home.home.path());
    rig.add("Standup", "2026-07-13 09:00", "2026-07-13 09:15", BlockRepeat::Weekdays);
    const QString status = rig.state->status().text();
    EXPECT_TRUE(status.startsWith(QString::fromUtf8(c.prefix))) << status.toStdString();
    EXPECT_TRUE(status.contains(QString::fromUtf8(c.reason))) << status.toStdString();
    EXPECT_EQ(filesBelow(rig.home.home.path()), before);
    Localization::setActiveLanguage("en");
}

const auto nowhere = [](Config &config) { config.targetCalendarName = "Nowhere"; };

INSTANTIATE_TEST_SUITE_P(Targets, SeriesNotCreated,
    testing::Values(
        FailureCase { "NoSuchCalendar", "en", nowhere, false, "Series not created: ", "'Nowhere'" },
        FailureCase { "NoSuchCalendarGerman", "de", nowhere, false, "Serie nicht angelegt: ", "'Nowhere'" },
        FailureCase { "ReadOnlyCalendar", "en", {}, true, "Series not created: ", "schreibgeschützt" }),
    [](const testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

// Bad input from the sheet: the store takes no event that ends before it starts, and says so.
TEST(RecurringBlocks, AnEndBeforeTheStartIsRefused)
{
    SeriesRig rig;
    const auto before = filesBelow(rig.home.home.path());
    rig.add("Backwards", "2026-07-13 09:00", "2026-07-13 08:00", BlockRepeat::Daily);
    EXPECT_TRUE(rig.state->status().text().startsWith("Series not created: "))
        << rig.state->status().text().toStdString();
    EXPECT_EQ(filesBelow(rig.home.home.path()), before);
}

TEST(RecurringBlocks, SuccessIsReportedInGermanToo)
{
    SeriesRig rig;
    Localization::setActiveLanguage("de");
    rig.add("Standup", "2026-07-13 09:00", "2026-07-13 09:15", BlockRepeat::Weekly);
    EXPECT_EQ(rig.state->status().text(), "Serie „Standup“ (wöchentlich) im Kalender „Mirvo“ angelegt.");
    EXPECT_EQ(field(icsLines(rig.ics()), "RRULE"), "RRULE:FREQ=WEEKLY");
    Localization::setActiveLanguage("en");
}

} // namespace

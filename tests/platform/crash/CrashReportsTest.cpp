/*
 * Checks which crash reports CrashReports::newest returns, in what order and under what names,
 * when the answers come from CoredumpStandIn. The tests give it a list of dumps as JSON or as a
 * table, ask for a number of reports, and also count the calls the tool received. Further tests
 * cover a missing tool, a tool with nothing to tell and a single report that cannot be fetched.
 */
#include "platform/crash/CrashReports.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "support/CoredumpStandIn.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

using mirvo::platform::CrashReport;
using mirvo::platform::CrashReports;
using mirvo::test::CoredumpStandIn;
using mirvo::test::ScopedEnv;

namespace {

using Dump = CoredumpStandIn::Dump;

QDateTime at(const char *utc)
{
    return QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate);
}

// Oldest first, as the tool lists them; two of them are other programs.
const QList<Dump> kDumps = {
    { 101, "/usr/bin/mirvo", at("2026-12-01T08:00:00Z") },
    { 102, "/usr/bin/vim", at("2026-12-02T08:00:00Z") },
    { 103, "/opt/Mirvo/bin/Mirvo", at("2026-12-03T08:00:00Z") },
    { 104, "/usr/bin/notmirvo", at("2026-12-04T08:00:00Z") },
    { 105, "/usr/local/bin/mirvo", at("2026-12-05T09:30:15Z") },
};

struct ListRow
{
    const char *name;
    bool json; // else the table of older versions
};

class CrashReportsListing : public ::testing::TestWithParam<ListRow>
{
protected:
    // The table gives local times.
    mirvo::test::ScopedZone zone { "Europe/Berlin" };
    CoredumpStandIn tool;
};

TEST_P(CrashReportsListing, KeepsThisProgramsDumpsNewestFirstWithTheirReports)
{
    if (GetParam().json)
        tool.listJson(kDumps);
    else
        tool.listTable(kDumps);

    const QList<CrashReport> reports = CrashReports::newest(5);
    ASSERT_EQ(reports.size(), 3);
    // The pids of this program's dumps, newest first. 103 counts despite its capital M, while 104
    // does not, although notmirvo ends in the same letters.
    const int expected[] = { 105, 103, 101 };
    for (int i = 0; i < 3; ++i) {
        const Dump &dump = *std::find_if(
            kDumps.cbegin(), kDumps.cend(), [&](const Dump &d) { return d.pid == expected[i]; });
        EXPECT_EQ(reports[i].text, CoredumpStandIn::reportText(dump)) << i;
        EXPECT_EQ(reports[i].modified, dump.when) << i;
    }
    // The name is made of the program's file name, the time in UTC and the pid: 09:30:15Z gives
    // 093015, although it is 10:30:15 in the Berlin zone of this test.
    EXPECT_EQ(reports[0].name, "mirvo-2026-12-05-093015-105.txt");
    EXPECT_EQ(reports[1].name, "Mirvo-2026-12-03-080000-103.txt");

    // Only the reports asked for are fetched.
    const QList<CrashReport> newest = CrashReports::newest(1);
    ASSERT_EQ(newest.size(), 1);
    EXPECT_EQ(newest[0].name, reports[0].name);
    // Three info calls for the first question and one for the second, although three dumps matched
    // both times.
    EXPECT_EQ(tool.calls().filter("info").size(), 3 + 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, CrashReportsListing,
    ::testing::Values(ListRow { "Json", true }, ListRow { "TableOfOlderVersions", false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CrashReports, NothingWithoutTheToolOrWhenItFindsNothing)
{
    {
        // No coredumpctl anywhere on PATH.
        mirvo::test::TempHome home;
        // The folder is new and empty, so no program is found through PATH. The block ends before
        // the tool below is created, which puts PATH back first.
        ScopedEnv path("PATH", home.path().toUtf8());
        EXPECT_TRUE(CrashReports::newest(3).isEmpty());
    }
    CoredumpStandIn tool; // answers every question with status 1, as for "no core dumps"
    EXPECT_TRUE(CrashReports::newest(3).isEmpty());
    // Counted before newest(0) is asked, so both calls belong to the single question above.
    EXPECT_EQ(tool.calls().size(), 2) << tool.calls().join(" | ").toStdString();
    EXPECT_TRUE(CrashReports::newest(0).isEmpty());
}

TEST(CrashReports, AReportTheToolCannotTellIsLeftOut)
{
    CoredumpStandIn tool;
    tool.listJson(kDumps);
    // 105 is the newest dump. It still takes one of the two places asked for: 101 does not move
    // up, and one report is left.
    QFile::remove(tool.folder() + "/info-105");
    const QList<CrashReport> reports = CrashReports::newest(2);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].name.endsWith("-103.txt"));
}

} // namespace

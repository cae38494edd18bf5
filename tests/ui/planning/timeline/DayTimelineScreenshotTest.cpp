#include "../../WindowShot.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace mirvo::test {
namespace {

// One event as a calendar program writes it, in floating local time.
QByteArray item(const QString &uid, const QString &title, const QDateTime &start, const QDateTime &end)
{
    const auto stamp = [](const QDateTime &t) { return t.toString("yyyyMMdd'T'HHmmss"); };
    return QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:test\nBEGIN:VEVENT\nUID:%1\nSUMMARY:%2\n"
                          "DTSTART:%3\nDTEND:%4\nEND:VEVENT\nEND:VCALENDAR\n")
        .arg(uid, title, stamp(start), stamp(end))
        .toUtf8();
}

// The main window in notes mode with the planning panel showing today: three overlapping blocks
// around the current hour, side by side, and a day-long event in the band. The picture stays in
// build/screenshots/day-timeline.png for a person to look at.
TEST(DayTimelineScreenshot, TodayWithOverlappingBlocks)
{
    if (!WindowShot::available())
        GTEST_SKIP() << "Xvfb is not installed";

    TempHome home;
    const QString vault = home.filePath("Notizen");
    home.write("Notizen/Inbox.md", "- [ ] Milch kaufen\n");
    // Around the current hour, so that the grid shows them when it scrolls to the hour before now.
    const QDate today = QDate::currentDate();
    const int hour = std::clamp(QTime::currentTime().hour(), 1, 20);
    const auto at = [today](int h, int m) { return QDateTime(today, QTime(h, m)); };
    home.write("calendars/Lokal/mirvo/displayname", "Mirvo");
    home.write("calendars/Lokal/mirvo/a.ics", item("a", "Planning", at(hour, 0), at(hour + 1, 30)));
    home.write("calendars/Lokal/mirvo/b.ics", item("b", "Call", at(hour, 30), at(hour + 1, 0)));
    home.write("calendars/Lokal/mirvo/c.ics", item("c", "Review", at(hour + 1, 0), at(hour + 2, 0)));
    home.write("calendars/Lokal/mirvo/d.ics", item("d", "Conference", at(0, 30), at(22, 0)));
    QString log;
    const QImage shot = WindowShot::take(home,
        QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60})")
            .arg(vault),
        QStringLiteral("day-timeline"), 0, log);
    ASSERT_FALSE(shot.isNull()) << log.toStdString();
    EXPECT_EQ(shot.size(), QSize(1440, 900));
}

} // namespace
} // namespace mirvo::test

/*
 * Lays out what a console run reads: a vault with notes, a configuration file and a folder of
 * calendars, all at paths that the process object supplies. Notes and event times are written with
 * day tokens, which dated() turns into real dates on the way to disk. Reading back does not
 * reverse this, so a test passes its expected text through dated() as well.
 */
#pragma once

#include "app/MirvoProcess.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace mirvo::test {

// A vault and a calendar store in the vdir layout for the console roles, dated relative to today.
class ConsoleFixture
{
public:
    // Constructed before the constructor's body runs, which already needs its home folder.
    MirvoProcess mirvo;

    ConsoleFixture() { QDir().mkpath(vault()); }

    QString vault() const { return mirvo.home() + QStringLiteral("/Vault"); }
    QString note(const QString &name = QStringLiteral("Plan.md")) const { return vault() + u'/' + name; }

    // "T" is today, "T+1" tomorrow, "T-3" three days ago ("yyyy-MM-dd").
    static QString day(int offset = 0)
    {
        return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
    }
    static QString dated(QString text)
    {
        // The word boundaries leave "Termin" and the T inside "20260101T000000Z" alone. A T
        // standing by itself is replaced anywhere in a text, so a note can't use it as a plain
        // word.
        static const QRegularExpression token(QStringLiteral("\\bT([+-]\\d+)?\\b"));
        QString out;
        qsizetype last = 0;
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last)
                + day(m.captured(1).isEmpty() ? 0 : m.captured(1).toInt());
            last = m.capturedEnd();
        }
        return out + text.mid(last);
    }

    void writeNote(const char *text, const QString &name = QStringLiteral("Plan.md")) const
    {
        writeFile(note(name), dated(QString::fromUtf8(text)).toUtf8());
    }
    QString noteText(const QString &name = QStringLiteral("Plan.md")) const
    {
        return QString::fromUtf8(readFile(note(name)));
    }

    void writeConfig(const QString &extra = {}) const
    {
        // The extra text lands just before the closing brace, so it has to begin with a comma, as
        // in ', "gitAutoCommit": true'. The target is named by title only, so a test that blocks
        // needs a calendar titled "Arbeit".
        writeFile(mirvo.configFile(),
            QStringLiteral(R"({"vaultPath": "%1", "targetCalendarName": "Arbeit",
            "defaultDurationMinutes": 60%2})")
                .arg(vault(), extra)
                .toUtf8());
    }

    QString calendarFolder(const QString &account, const QString &folder) const
    {
        return mirvo.calendarDir() + u'/' + account + u'/' + folder;
    }
    void addCalendar(const QString &account, const QString &folder, const QString &title) const
    {
        writeFile(calendarFolder(account, folder) + QStringLiteral("/displayname"), title.toUtf8());
    }
    // Times are "T 09:00" and the like, in UTC (the processes run with TZ=UTC).
    void addEvent(const QString &account, const QString &folder, const QString &uid, const char *start,
        const char *end, const char *summary = nullptr) const
    {
        // The Z is a quoted literal and nothing is converted: "T 09:00" becomes today's date with
        // T090000Z whatever the zone of the test's own process.
        auto stamp = [](const char *when) {
            const QDateTime t
                = QDateTime::fromString(dated(QString::fromLatin1(when)), QStringLiteral("yyyy-MM-dd HH:mm"));
            return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        };
        QString ics = QStringLiteral(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other program//EN\r\nBEGIN:VEVENT\r\n"
            "UID:%1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%2\r\nDTEND:%3\r\n")
                          .arg(uid, stamp(start), stamp(end));
        // Without a summary the event has no title, and the day's listing prints "?" for it.
        if (summary)
            ics += QStringLiteral("SUMMARY:") + QString::fromUtf8(summary) + QStringLiteral("\r\n");
        ics += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
        // The uid is the file name too, so it must be usable as one.
        writeFile(calendarFolder(account, folder) + u'/' + uid + QStringLiteral(".ics"), ics.toUtf8());
    }
    QStringList icsFiles(const QString &account, const QString &folder) const
    {
        return QDir(calendarFolder(account, folder))
            .entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    }

    // git in a folder; the output, or a test failure.
    static QString git(const QStringList &arguments, const QString &folder)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral("git"), arguments);
        // ASSERT_TRUE can't be used in a function that returns a value. After a failure the caller
        // therefore goes on with whatever output there is.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << arguments.join(u' ').toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace mirvo::test

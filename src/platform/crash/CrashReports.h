#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace mirvo::platform {

// One crash of this program that the system kept a report of.
struct CrashReport
{
    QString name; // a file name for the report, unique among the reports
    QDateTime modified; // when the crash happened; invalid when unknown
    QString text; // the report itself, as the system tells it
};

// Crash reports of this program, from the system's crash collector when the machine has one.
class CrashReports
{
public:
    CrashReports() = delete;

    // Up to `limit` reports, newest first; none when the collector is missing or says nothing.
    static QList<CrashReport> newest(int limit);
};

} // namespace mirvo::platform

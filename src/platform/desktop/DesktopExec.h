#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo::platform {

// Turns a desktop entry's command line into the argument list that opens one file. The line is
// split by its own quoting rules first and the field codes are filled in afterwards, so whatever
// the file's name holds it stays one argument and is never read as quoting or as a command.
class DesktopExec
{
public:
    // What the field codes stand for.
    struct Fields
    {
        QString file; // %f %F: the local path
        QString url; // %u %U: the file's URL
        QString icon; // %i: "--icon" and this, when not empty
        QString name; // %c
        QString entryPath; // %k
    };

    DesktopExec() = delete;

    // Program and arguments (the program first), or none when the line is malformed: an open
    // quote, a backslash outside quotes or before a character that needs none, an unknown field
    // code, %F %U %i inside a word, more than one file code, nothing left to run. A line without a
    // file code gets the file as its last argument. The deprecated codes %d %D %n %N %v %m are
    // dropped.
    static std::optional<QStringList> arguments(const QString &exec, const Fields &fields);
};

} // namespace mirvo::platform

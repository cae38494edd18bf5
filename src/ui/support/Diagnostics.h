#pragma once

#include <QByteArray>
#include <QString>

namespace mirvo {

// The pieces of the diagnostics archive that need no state: what every text of the archive goes
// through before it is written, the configuration without its access key, the tail of a log and a
// line about the machine.
class Diagnostics
{
public:
    Diagnostics() = delete;

    // Every e-mail address replaced by "<adresse>".
    static QString maskEmails(const QString &text);
    // Every occurrence of the home folder's path that is a whole path or the start of one replaced
    // by "~": "/home/al" never changes "/home/alice" or "/data/home/al". A home of "/" or nothing
    // changes nothing.
    static QString shortenHome(const QString &text, const QString &home);
    // Both: the home folder shortened, then the addresses masked.
    static QString clean(const QString &text, const QString &home);

    // The configuration's JSON without the key "unsplashAccessKey", pretty-printed with sorted keys
    // and the home folder shortened. Throws QuorvelError when the data is no JSON object.
    static QString sanitizedConfig(const QByteArray &data, const QString &home);

    // The most of a log's end that tail() reads: 4 MiB.
    static constexpr qint64 kTailBytes = 4 * 1024 * 1024;

    // The last `lines` parts of the file split at its line breaks (a final line break gives an
    // empty last part), joined again and ended with a line break; "(no file: <name>)" and a line
    // break when it cannot be read, "(not a plain file: <name>)" when it is a link, a pipe, a
    // device or a folder. Only the last kTailBytes of a larger file are read.
    static QString tail(const QString &path, int lines);

    // "<operating system>, <machine>, <memory> GB", memory in whole gibibytes.
    static QString machine();
};

} // namespace mirvo

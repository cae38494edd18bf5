/*
 * Parses the main group of a desktop entry line by line into a plain struct and judges whether the
 * program can be offered. read() passes text values through unescape() or splitList() and flags
 * through isTrue(). It returns hidden entries as well; offered() turns those down. offered() also
 * looks for the TryExec program on disk, so its answer can change between calls.
 */
#include "platform/desktop/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mirvo::platform {

namespace {

// The escapes of a string value: \s \n \t \r \\, and \; inside lists. Any other backslash stays as
// it is, so that the command line's own quoting still sees it.
QString unescape(QStringView raw, bool list)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A backslash at the very end has no partner and is kept.
        if (c != u'\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[i + 1];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        case ';':
            if (!list) {
                out += c;
                out += next;
            } else
                out += u'\x1F'; // a stand-in separator-free semicolon, turned back after splitting
            break;
        default:
            out += c;
            out += next;
            break;
        }
        // Steps over the character just used. Otherwise `\\s` would give a backslash and then read
        // the second backslash with the s as a blank.
        ++i;
    }
    return out;
}

QStringList splitList(QStringView raw)
{
    QStringList items;
    // Unescaping before the split works because an escaped semicolon is U+001F by then: `a\;b;c;`
    // gives "a;b" and "c".
    for (const QString &item : unescape(raw, true).split(u';', Qt::SkipEmptyParts)) {
        QString kept = item.trimmed();
        kept.replace(u'\x1F', u';');
        if (!kept.isEmpty())
            items << kept;
    }
    return items;
}

bool isTrue(QStringView value)
{
    // The match is exact: "True" and "1" count as false.
    return value.trimmed() == u"true";
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString &path, const QString &id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    bool inGroup = false;
    bool seenGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first group holds the entry; later ones are actions and the like.
            inGroup = line == u"[Desktop Entry]" && !seenGroup;
            seenGroup = seenGroup || inGroup;
            continue;
        }
        // Only the first "=" splits, so `Exec=env A=1 app` keeps "env A=1 app" as its value. A
        // line with no "=" or with nothing before it is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (!inGroup || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QStringView value = QStringView(line).mid(eq + 1).trimmed();
        // Keys match whole, so `Name[de]` leaves the name alone; a repeated key overwrites the
        // earlier value.
        if (key == u"Type")
            entry.type = unescape(value, false);
        else if (key == u"Name")
            entry.name = unescape(value, false);
        else if (key == u"Icon")
            entry.icon = unescape(value, false);
        else if (key == u"Exec")
            entry.exec = unescape(value, false);
        else if (key == u"TryExec")
            entry.tryExec = unescape(value, false);
        else if (key == u"Path")
            entry.workingDirectory = unescape(value, false);
        else if (key == u"MimeType")
            entry.mimeTypes = splitList(value);
        else if (key == u"Hidden")
            entry.hidden = isTrue(value);
        else if (key == u"NoDisplay")
            entry.noDisplay = isTrue(value);
    }
    if (!seenGroup)
        return std::nullopt;
    return entry;
}

bool DesktopEntry::offered() const
{
    if (hidden || noDisplay || type != u"Application" || exec.trimmed().isEmpty())
        return false;
    if (tryExec.isEmpty())
        return true;
    // An absolute TryExec is checked directly, and isFile() is needed since a folder can carry the
    // execute bit too. Other values are searched for on PATH.
    if (const QFileInfo program(tryExec); program.isAbsolute())
        return program.isFile() && program.isExecutable();
    return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

} // namespace mirvo::platform

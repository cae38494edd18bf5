#include "platform/desktop/DesktopExec.h"

namespace mirvo::platform {

namespace {

// Splits the line at blanks outside double quotes into words whose field codes still stand in them. Inside
// quotes a backslash escapes only " ` $ and itself; anything else there, or a backslash outside quotes, makes
// the line malformed.
std::optional<QStringList> split(const QString &line)
{
    QStringList words;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 == line.size())
                    return std::nullopt;
                const QChar next = line[++i];
                if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                    return std::nullopt;
                current += next;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words.append(current);
            current.clear();
            inWord = false;
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u'\\') {
            return std::nullopt;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(current);
    return words;
}

bool isFileCode(QChar c)
{
    return c == u'f' || c == u'F' || c == u'u' || c == u'U';
}

bool isDeprecatedCode(QChar c)
{
    return QStringView(u"dDnNvm").contains(c);
}

} // namespace

std::optional<QStringList> DesktopExec::arguments(const QString &exec, const Fields &fields)
{
    const auto words = split(exec);
    if (!words)
        return std::nullopt;
    QStringList args;
    int fileCodes = 0;
    // The program is named as it stands: a field code there would run the file itself.
    if (words->isEmpty() || words->first().isEmpty() || words->first().contains(u'%'))
        return std::nullopt;
    for (const QString &w : *words) {
        // The codes that stand for whole arguments.
        if (w == u"%F" || w == u"%f") {
            ++fileCodes;
            args << fields.file;
            continue;
        }
        if (w == u"%U" || w == u"%u") {
            ++fileCodes;
            args << fields.url;
            continue;
        }
        if (w == u"%i") {
            if (!fields.icon.isEmpty())
                args << QStringLiteral("--icon") << fields.icon;
            continue;
        }
        QString out;
        bool onlyDropped = !w.isEmpty();
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != u'%') {
                out += w[i];
                onlyDropped = false;
                continue;
            }
            if (i + 1 == w.size())
                return std::nullopt;
            const QChar code = w[++i];
            if (code == u'%') {
                out += u'%';
                onlyDropped = false;
            } else if (code == u'f' || code == u'u') {
                ++fileCodes;
                out += code == u'f' ? fields.file : fields.url;
                onlyDropped = false;
            } else if (code == u'c') {
                out += fields.name;
                onlyDropped = false;
            } else if (code == u'k') {
                out += fields.entryPath;
                onlyDropped = false;
            } else if (!isDeprecatedCode(code) || isFileCode(code)) {
                // %F %U %i inside a word, or a code the format does not know.
                return std::nullopt;
            }
        }
        // A word made only of deprecated codes goes away; an empty quoted word stays.
        if (!onlyDropped)
            args << out;
    }
    if (fileCodes > 1)
        return std::nullopt;
    if (fileCodes == 0)
        args << fields.file;
    return args;
}

} // namespace mirvo::platform

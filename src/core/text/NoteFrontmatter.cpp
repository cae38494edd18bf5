#include "core/text/NoteFrontmatter.h"

#include "core/text/InertText.h"
#include "core/text/Text.h"

namespace mirvo {

namespace {
// Where the first line from `from` on that is "---" and blanks or tabs begins, and where that
// line's text ends; `from` must start a line. Walked by hand: the expression cost the index more
// than any other step of a note with a block.
std::optional<std::pair<qsizetype, qsizetype>> closingLine(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    for (qsizetype start = from; start < n;) {
        if (text.sliced(start).startsWith(u"---")) {
            qsizetype end = start + 3;
            while (end < n && (text[end] == u' ' || text[end] == u'\t'))
                ++end;
            if (end == n || isLineEnd(text[end].unicode()))
                return std::pair { start, end };
        }
        qsizetype next = start;
        while (next < n && !isLineEnd(text[next].unicode()))
            ++next;
        start = next + 1;
    }
    return std::nullopt;
}

QString withoutLeadingLineFeeds(const QString &text, qsizetype from)
{
    while (from < text.size() && text[from] == u'\n')
        ++from;
    return text.mid(from);
}

// Whether YAML would read the text other than as the plain string it is: an indicator at its
// start, a ": " or " #" inside, a colon at its end, or blanks at either end (which the reader
// trims).
bool needsQuotes(QStringView v)
{
    if (v.isEmpty())
        return false;
    if (isBlank(v.front()) || isBlank(v.back()) || v.back() == u':')
        return true;
    const QChar first = v.front();
    if (QStringView(u"[]{},#&*!|>'\"%@`").contains(first))
        return true;
    if ((first == u'-' || first == u'?' || first == u':') && (v.size() == 1 || isBlank(v[1])))
        return true;
    for (qsizetype i = 1; i < v.size(); ++i) {
        if ((v[i] == u'#' && isBlank(v[i - 1])) || (v[i - 1] == u':' && isBlank(v[i])))
            return true;
    }
    return false;
}

QString scalar(const QString &value)
{
    const QString line = InertText::oneLine(value);
    if (!needsQuotes(line))
        return line;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : line) {
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

bool isLineOfKey(const QString &line, const QString &prefix)
{
    return trimBlanks(line).toLower().startsWith(prefix);
}
} // namespace

std::optional<NoteFrontmatter::Block> NoteFrontmatter::blockRange(const QString &text)
{
    if (!text.startsWith(QStringLiteral("---\n")))
        return std::nullopt;
    const qsizetype bodyStart = 4;
    const auto close = closingLine(text, bodyStart);
    if (!close)
        return std::nullopt;
    Block b;
    b.bodyStart = bodyStart;
    b.bodyEnd = close->first;
    qsizetype after = close->second;
    if (after < text.size() && text[after] == u'\n')
        ++after;
    b.afterClose = std::min(after, text.size());
    return b;
}

std::optional<QString> NoteFrontmatter::value(const QString &key, const QString &text)
{
    const auto v = valueView(key.toLower(), text);
    if (!v)
        return std::nullopt;
    return v->toString();
}

std::optional<QStringView> NoteFrontmatter::valueView(QStringView lowerCaseKey, const QString &text)
{
    const auto block = blockRange(text);
    if (!block)
        return std::nullopt;
    // The index reads three keys of every note with a block: walk the body as views. Keys are
    // plain ASCII words, so a case-blind prefix test is the same as lower-casing the line first.
    const QStringView body = QStringView(text).mid(block->bodyStart, block->bodyEnd - block->bodyStart);
    const qsizetype keySize = lowerCaseKey.size();
    for (const QStringView line : body.tokenize(u'\n')) {
        const QStringView trimmed = trimmedBlanks(line);
        if (trimmed.size() <= keySize || trimmed[keySize] != u':'
            || !trimmed.startsWith(lowerCaseKey, Qt::CaseInsensitive))
            continue;
        const QStringView v = trimmedBlanks(trimmed.sliced(keySize + 1));
        if (v.isEmpty())
            return std::nullopt;
        return v;
    }
    return std::nullopt;
}

std::optional<QString> NoteFrontmatter::unquotedValue(const QString &key, const QString &text)
{
    const auto v = valueView(key.toLower(), text);
    if (!v)
        return std::nullopt;
    return unquoted(*v);
}

QString NoteFrontmatter::unquoted(QStringView value)
{
    if (value.size() < 2 || value.front() != value.back())
        return value.toString();
    const QStringView inside = value.sliced(1, value.size() - 2);
    if (value.front() == u'\'')
        return inside.toString().replace(QStringLiteral("''"), QStringLiteral("'"));
    if (value.front() != u'"')
        return value.toString();
    // The escapes a written value holds, and the tab; any other stays as it is written.
    QString out;
    out.reserve(inside.size());
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside[i];
        if (c == u'\\' && i + 1 < inside.size()) {
            const QChar next = inside[i + 1];
            if (next == u'\\' || next == u'"' || next == u'/') {
                out += next;
                ++i;
                continue;
            }
            if (next == u't') {
                out += u'\t';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString NoteFrontmatter::setValue(
    const std::optional<QString> &value, const QString &key, const QString &text)
{
    const QString newLine = key + QStringLiteral(": ") + scalar(value.value_or(QString()));
    const auto block = blockRange(text);
    if (!block) {
        if (!value)
            return text;
        QString out = QStringLiteral("---\n") + newLine + QStringLiteral("\n---\n");
        if (!text.startsWith(u'\n'))
            out += u'\n';
        return out + text;
    }

    const QString prefix = key.toLower() + u':';
    QStringList lines;
    if (value)
        lines << newLine;
    const QStringList body = text.mid(block->bodyStart, block->bodyEnd - block->bodyStart).split(u'\n');
    for (const QString &line : body) {
        if (!line.isEmpty() && !isLineOfKey(line, prefix))
            lines << line;
    }
    if (lines.isEmpty())
        return withoutLeadingLineFeeds(text, block->afterClose);
    return QStringLiteral("---\n") + lines.join(u'\n') + QStringLiteral("\n---\n")
        + text.mid(block->afterClose);
}

QString NoteFrontmatter::stripped(const QString &text)
{
    const auto block = blockRange(text);
    if (!block)
        return text;
    return withoutLeadingLineFeeds(text, block->afterClose);
}

const QStringList &NoteFrontmatter::taskOptOut()
{
    static const QStringList values = { QStringLiteral("nein"), QStringLiteral("no"), QStringLiteral("false"),
        QStringLiteral("aus"), QStringLiteral("off"), QStringLiteral("0") };
    return values;
}

bool NoteFrontmatter::tasksSwitchedOff(const QString &text)
{
    const auto v = valueView(u"aufgaben", text);
    return v && taskOptOut().contains(v->toString().toLower());
}

} // namespace mirvo

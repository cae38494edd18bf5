#include "core/vault/CrlfFrontmatter.h"

namespace mirvo {

namespace {

const QString kCrlf = QStringLiteral("\r\n");

// The end of the line starting at `from`, after its line feed (or the text's end).
qsizetype nextLine(const QString &text, qsizetype from)
{
    const qsizetype nl = text.indexOf(u'\n', from);
    return nl < 0 ? text.size() : nl + 1;
}

// "---" and blanks or tabs, with the line's own "\r\n" or "\n" after it: the line that closes a
// block, as the block reader takes it.
bool isClosingLine(QStringView line)
{
    if (line.endsWith(u'\n'))
        line.chop(1);
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (!line.startsWith(u"---"))
        return false;
    for (const QChar c : line.sliced(3)) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

} // namespace

qsizetype CrlfFrontmatter::headEnd(const QString &text)
{
    const qsizetype firstEnd = text.indexOf(u'\n');
    if (firstEnd < 1 || text[firstEnd - 1] != u'\r')
        return 0;
    qsizetype end = 0;
    if (text.startsWith(QStringLiteral("---\r\n"))) {
        for (qsizetype line = firstEnd + 1; line < text.size();) {
            const qsizetype next = nextLine(text, line);
            if (isClosingLine(QStringView(text).sliced(line, next - line))) {
                end = next;
                break;
            }
            line = next;
        }
    }
    while (QStringView(text).sliced(end).startsWith(kCrlf))
        end += kCrlf.size();
    return end;
}

QString CrlfFrontmatter::readable(const QString &text)
{
    const qsizetype end = headEnd(text);
    if (end == 0)
        return text;
    return text.left(end).replace(kCrlf, QStringLiteral("\n")).append(QStringView(text).sliced(end));
}

QString CrlfFrontmatter::rewrite(const QString &text, const std::function<QString(const QString &)> &rewrite)
{
    const qsizetype firstEnd = text.indexOf(u'\n');
    if (firstEnd < 1 || text[firstEnd - 1] != u'\r')
        return rewrite(text);
    const QString rest = text.sliced(headEnd(text));
    const QString readableText = readable(text);
    const QString out = rewrite(readableText);
    // A rewrite changes the head alone; anything else is taken as it comes.
    if (out == readableText || !out.endsWith(rest))
        return out == readableText ? text : out;
    QString head;
    for (const QChar c : QStringView(out).chopped(rest.size())) {
        if (c == u'\n' && !head.endsWith(u'\r'))
            head += u'\r';
        head += c;
    }
    return head + rest;
}

} // namespace mirvo

#include "recording/minutes/MinutesBlock.h"

#include "core/i18n/Localization.h"
#include "core/text/InertText.h"
#include "recording/transcripts/TranscriptText.h"

#include <algorithm>
#include <array>

namespace mirvo {

namespace {

constexpr int kNoMark = -1;

// The marks of the answer, in the order they are tested and the block lists them.
const std::array<QLatin1String, 3> kMarks { QLatin1String("TOPICS"), QLatin1String("DECISIONS"),
    QLatin1String("OPEN ITEMS") };

QString sectionTitle(int mark)
{
    switch (mark) {
    case 0:
        return L("Topics");
    case 1:
        return L("Decisions");
    default:
        return L("Open items");
    }
}

// Which section a line opens: its word alone or followed by a colon, whatever bold or heading
// marks surround it. "Topics of the day" opens none.
int markOf(const QString &line)
{
    QString bare = line.trimmed();
    bare.remove(u'*');
    bare.remove(u'#');
    bare = bare.trimmed().toUpper();
    for (int mark = 0; mark < int(kMarks.size()); ++mark) {
        if (!bare.startsWith(kMarks[mark]))
            continue;
        const QString rest = bare.mid(kMarks[mark].size()).trimmed();
        if (rest.isEmpty() || rest.startsWith(u':'))
            return mark;
    }
    return kNoMark;
}

// Only what closes the mark's own markup ("**TOPICS:**"): no content of its own.
bool onlyMarkup(const QString &text)
{
    for (const QChar c : text) {
        if (c != u'*' && c != u'#' && !c.isSpace())
            return false;
    }
    return true;
}

QString listItem(QString line)
{
    line = line.trimmed();
    for (const QString &prefix :
        { QStringLiteral("- "), QStringLiteral("* "), QStringLiteral("• "), QStringLiteral("– ") }) {
        if (line.startsWith(prefix))
            line = line.mid(prefix.size()).trimmed();
    }
    return line;
}

// Past the line break at `at` (CR LF counts as one), or `at` itself when none is there.
qsizetype afterLineBreak(const QString &text, qsizetype at)
{
    if (at >= text.size() || !TranscriptText::isLineBreak(text.at(at)))
        return at;
    if (text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
        return at + 2;
    return at + 1;
}

} // namespace

QString MinutesBlock::startMarker(const QString &token)
{
    return QStringLiteral("<!-- protokoll:") + token + QStringLiteral(" -->");
}

QString MinutesBlock::startLine(const QString &token)
{
    return L("### Minutes") + u' ' + startMarker(token);
}

QString MinutesBlock::plainItem(QString item)
{
    // An item is one line of the block; a line break inside it could start a heading that the
    // transcript scan takes for a section of its own. Neither a comment nor a transcript
    // placeholder may begin or end in it, and no control character reaches the note.
    return InertText::withoutMarkers(InertText::oneLine(item)).trimmed();
}

QList<MinutesBlock::Section> MinutesBlock::sections(const QString &answer)
{
    std::array<QStringList, kMarks.size()> items;
    int current = kNoMark;
    const auto add = [&items, &current](const QString &text) {
        const QString item = plainItem(text);
        if (!item.isEmpty() && item.toUpper() != QLatin1String("NONE"))
            items[current].append(item);
    };
    for (const QString &line : answer.split(u'\n')) {
        const int mark = markOf(line);
        if (mark != kNoMark) {
            current = mark;
            // A repeated mark starts its section over.
            items[mark].clear();
            const qsizetype colon = line.indexOf(u':');
            if (colon >= 0) {
                const QString rest = line.mid(colon + 1).trimmed();
                if (!onlyMarkup(rest))
                    add(rest);
            }
        } else if (current != kNoMark) {
            add(listItem(line));
        }
    }
    QList<Section> result;
    for (int mark = 0; mark < int(kMarks.size()); ++mark) {
        if (!items[mark].isEmpty())
            result.append({ sectionTitle(mark), items[mark] });
    }
    return result;
}

QString MinutesBlock::block(const QString &token, const QList<Section> &sections)
{
    QStringList parts { startLine(token) };
    for (const Section &section : sections) {
        QStringList lines { QStringLiteral("**") + section.title + QStringLiteral("**") };
        for (const QString &item : section.items) {
            const QString plain = plainItem(item);
            if (!plain.isEmpty())
                lines.append(QStringLiteral("- ") + plain);
        }
        if (lines.size() > 1)
            parts.append(lines.join(u'\n'));
    }
    return parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + endMarker();
}

std::optional<TextRange> MinutesBlock::range(const QString &token, const QString &text)
{
    const QString start = startMarker(token);
    const qsizetype at = text.indexOf(start);
    if (at < 0)
        return std::nullopt;
    const TextRange line = TranscriptText::lineRange(text, at);
    const qsizetype close = text.indexOf(endMarker(), at + start.size());
    if (close < 0)
        return line;
    const qsizetype end = afterLineBreak(text, afterLineBreak(text, close + endMarker().size()));
    return TextRange { line.location, end - line.location };
}

std::optional<QString> MinutesBlock::tokenAbove(qsizetype sectionStart, const QString &text)
{
    const QString opener = QStringLiteral("<!-- protokoll:");
    const qsizetype at = text.lastIndexOf(opener, sectionStart - 1);
    if (sectionStart <= 0 || at < 0)
        return std::nullopt;
    const qsizetype from = at + opener.size();
    const qsizetype close = text.indexOf(QStringLiteral(" -->"), from);
    if (close < 0 || close >= sectionStart)
        return std::nullopt;
    const QString token = text.mid(from, close - from);
    if (token.isEmpty() || std::any_of(token.begin(), token.end(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    // The block the token names must be this one, and only blank lines may part it from the section.
    const std::optional<TextRange> block = range(token, text);
    if (!block || block->location != TranscriptText::lineRange(text, at).location
        || block->end() > sectionStart)
        return std::nullopt;
    if (!QStringView(text).mid(block->end(), sectionStart - block->end()).trimmed().isEmpty())
        return std::nullopt;
    return token;
}

} // namespace mirvo

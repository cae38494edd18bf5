/*
 * Compiles the Markdown expressions once and gives most of them hint characters that let a caller
 * skip a search. The constructor fills the public members through three small helpers that differ
 * only in the options they pass, then enters the hints in a table keyed by each member's address.
 * Callers take the shared instance from get() and pass one of its own members to hints(). A copied
 * expression has another address, so the lookup finds no hint for it.
 */
#include "core/markdown/StylerPatterns.h"

#include "core/text/Regex.h"

namespace mirvo {

namespace {

QRegularExpression lines(const char *pattern)
{
    return icuRegex(QString::fromUtf8(pattern), QRegularExpression::MultilineOption);
}

QRegularExpression plain(const char *pattern)
{
    return icuRegex(QString::fromUtf8(pattern));
}

QRegularExpression anyCase(const char *pattern)
{
    return icuRegex(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption);
}

} // namespace

StylerPatterns::StylerPatterns()
{
    StylerPatterns &p = *this;
    p.heading = lines(R"(^(#{1,6})[ \t]+.*$)");
    p.headingHide = lines(R"(^(#{1,6}[ \t]+))");
    p.quote = lines(R"(^>[ \t]?.*$)");
    p.quoteLine = lines(R"(^[ \t]*>)");
    p.calloutStart = lines(R"(^[ \t]*>[ \t]*\[!([A-Za-z]+)\])");
    p.tableRow = lines(R"(^[ \t]*\|.*$)");
    // One dash is enough: "|:--|--:|" matches, and so does a bare "---", which horizontalRule
    // takes as well.
    p.tableDelim = lines(R"(^[ \t]*\|?[ :|]*-[ :\-|]*$)");
    p.horizontalRule = lines(R"(^[ \t]*(?:-{3,}|\*{3,}|_{3,})[ \t]*$)");
    // The lazy body ends at the first fence-only line after the opening one; without such a line
    // there is no match.
    p.fencedCode = lines(R"(^[ \t]*```[^\n]*\n[\s\S]*?^[ \t]*```[ \t]*$)");
    p.frontmatter = plain(R"(\A---[ \t]*\n[\s\S]*?\n---[ \t]*(?:\n|$))");
    p.evtMarker = plain(R"(<!--\s*evt(note)?:[^\s]+\s*-->)");
    p.transcriptEnd = anyCase(R"([ \t]*<!--[ \t]*/transkript[ \t]*-->)");
    p.protocolMarker = anyCase(R"([ \t]*<!--[ \t]*/?protokoll(:[^\s]+)?[ \t]*-->)");

    p.taskLine = lines(R"(^[ \t]*[-*+][ \t]*\[([ xX/>-])\].*$)");
    p.checkboxToken = lines(R"(^[ \t]*([-*+][ \t]*\[[ xX/>-]\]))");
    p.taskPrefix = lines(R"(^([ \t]*[-*+][ \t]*\[)([ xX/>\-])(\][ \t]?))");
    p.dateTag = plain(R"(>\s*\d{4}-\d{2}-\d{2}(\s+\d{1,2}:\d{2}(\s*[-–]\s*\d{1,2}:\d{2})?)?)");
    // The blank after a tag is only looked at, not consumed, so it can open the next match: "!! !"
    // gives both tags.
    p.priorityTag = plain(R"((?:^|\s)(!(?:!{0,2}|\p{L}+))(?=\s|$))");
    p.terminChip = lines(R"(\*\*Termin:\*\*[ \t]*([^\n]*?)(?:[ \t]*<!--[^\n]*)?$)");

    p.bold = plain(R"(\*\*([^*\n]+)\*\*|__([^_\n]+)__)");
    // The look-arounds keep "**a**" and the underscores within "a_b_c" from reading as italic.
    p.italic = plain(R"((?<![\*\w])\*([^*\n]+)\*(?!\*)|(?<![_\w])_([^_\n]+)_(?!_))");
    p.codeInline = plain(R"(`[^`\n]+`)");
    p.strike = plain(R"(~~([^~\n]+)~~)");
    p.highlight = plain(R"(==([^=\n]+)==)");
    p.link = plain(R"((?<!\!)\[[^\]\n]+\]\((?:<[^>\n]+>|[^)\n]+)\)|https?://[^\s)]+)");
    p.mdLink = plain(R"((?<!\!)\[([^\]\n]+)\]\((<[^>\n]+>|[^)\n]+)\))");
    p.imageEmbed = plain(R"(!\[([^\]\n]*)\]\(([^)\n]+)\))");
    p.wikilink = plain(R"(\[\[[^\]\n]+\]\])");
    p.colorSpan
        = anyCase(R"(<span[ \t]+style="color:[ \t]*(#[0-9A-Fa-f]{6})[ \t]*;?"[ \t]*>([^<\n]*)</span>)");

    // A match that held none of its pattern's characters would be missed by a caller that skips on
    // the hint, so a changed pattern needs its hint checked too.
    const auto hint = [this](const QRegularExpression &re, const char *chars) {
        m_hints.insert(&re, QString::fromLatin1(chars));
    };
    hint(heading, "#");
    hint(headingHide, "#");
    hint(quote, ">");
    hint(calloutStart, "[");
    hint(tableRow, "|");
    hint(tableDelim, "-");
    hint(horizontalRule, "-*_");
    hint(fencedCode, "`");
    hint(evtMarker, "<");
    hint(transcriptEnd, "<");
    hint(protocolMarker, "<");
    hint(taskLine, "[");
    hint(checkboxToken, "[");
    hint(taskPrefix, "[");
    hint(dateTag, ">");
    hint(priorityTag, "!");
    hint(terminChip, "*");
    hint(bold, "*_");
    hint(italic, "*_");
    hint(codeInline, "`");
    hint(strike, "~");
    hint(highlight, "=");
    // One character for each alternative: "(" for the bracketed link, ":" for the bare address.
    hint(link, "(:");
    hint(mdLink, "(");
    hint(imageEmbed, "!");
    hint(wikilink, "[");
    hint(colorSpan, "<");
}

const QString &StylerPatterns::hints(const QRegularExpression &pattern) const
{
    static const QString none;
    const auto it = m_hints.constFind(&pattern);
    return it == m_hints.constEnd() ? none : *it;
}

const StylerPatterns &StylerPatterns::get()
{
    static const StylerPatterns patterns;
    return patterns;
}

} // namespace mirvo

// The frame of the styling pass and the block constructs: headings, quotes, markers, tables,
// rules, fenced code, callouts, the frontmatter, transcript sections and the first-line title.
#include "ui/editor/MarkdownStyler.h"
#include "core/markdown/TextLines.h"
#include "core/markdown/TranscriptSections.h"
#include "ui/editor/BoxLayoutLog.h"
#include "ui/editor/StylerFonts.h"
#include "ui/editor/StylerPass.h"
#include "ui/style/EmojiFont.h"

#include "core/text/Text.h"

namespace mirvo {

namespace {

// The type is compared in lower case, so "Warning" and "warning" get the same colour; a type in
// none of the lists falls back to blue.
QColor calloutColor(const QString &type, const StylePalette &pal)
{
    static const QStringList warning { QStringLiteral("warning"), QStringLiteral("caution"),
        QStringLiteral("attention") };
    static const QStringList danger { QStringLiteral("danger"), QStringLiteral("error"),
        QStringLiteral("fail"), QStringLiteral("failure"), QStringLiteral("bug") };
    static const QStringList tip { QStringLiteral("tip"), QStringLiteral("success"), QStringLiteral("check"),
        QStringLiteral("done"), QStringLiteral("hint") };
    static const QStringList question { QStringLiteral("question"), QStringLiteral("help"),
        QStringLiteral("faq"), QStringLiteral("todo") };
    const QString t = type.toLower();
    if (warning.contains(t))
        return pal.orange;
    if (danger.contains(t))
        return pal.coral;
    if (tip.contains(t))
        return pal.mint;
    if (question.contains(t))
        return pal.slate;
    return pal.blue;
}

// For the log only: a range at 12 of length 5 reads "12+5", and an absent range, meaning the whole
// text, reads "alles".
QString rangeText(const std::optional<TextRange> &r)
{
    return r ? QStringLiteral("%1+%2").arg(r->location).arg(r->length) : QStringLiteral("alles");
}

// The end of the frontmatter block at the text's start, 0 when there is none. The pattern only
// sees the text up to each closing-fence candidate, so a long note is not read whole per edit.
qsizetype frontmatterEnd(const QString &text, const QRegularExpression &frontmatter)
{
    if (!text.startsWith(QStringLiteral("---")))
        return 0;
    for (qsizetype from = 3;;) {
        const qsizetype candidate = text.indexOf(QStringLiteral("\n---"), from);
        const qsizetype nl = candidate < 0 ? -1 : text.indexOf(u'\n', candidate + 1);
        // The prefix ends just behind the candidate's line. In "---\na: 1\n---\nBody" the
        // candidate is at 8 and its line feed at 12, so the pattern sees 13 characters. Without a
        // further line feed it sees the whole text.
        const qsizetype limit = candidate < 0 || nl < 0 ? text.size() : nl + 1;
        const QRegularExpressionMatch m = frontmatter.match(QStringView(text).left(limit));
        if (m.hasMatch())
            return m.capturedEnd(0);
        // The pattern has now seen everything, so no later candidate could change the answer.
        if (limit >= text.size())
            return 0;
        // Moving one past the candidate makes the next search find a later fence, so the loop
        // ends.
        from = candidate + 1;
    }
}

// The block steps of one pass. They share no state but the pass they refer to, which must outlive
// them, and they write straight into its styled text. A later step replaces what an earlier one
// set on the same layer, so the order in which applyStyling calls them matters.
class BlockStyler
{
public:
    explicit BlockStyler(StylerPass &pass)
        : P(pass)
    { }

    void headings()
    {
        P.each(P.p.heading, [&](const StylerMatch &m) {
            const TextRange marks = m.range(1);
            // The length of the first group is the heading's level: two characters ask for the
            // level 2 font. The font covers the whole match, the quiet colour only the marks.
            P.t.font.set(m.range(), StylerFonts::headingFont(int(marks.length)));
            P.setForeground(marks, P.pal.secondaryLabel);
        });
    }

    void quotes()
    {
        QFont italic = StylerFonts::baseFont();
        italic.setItalic(true);
        P.each(P.p.quote, [&](const StylerMatch &m) {
            P.setForeground(m.range(), P.pal.secondaryLabel);
            // This replaces the whole font rather than adding italics to the one in place, so
            // steps that refine fonts inside a quote have to run later.
            P.t.font.set(m.range(), italic);
        });
    }

    // Event, transcript-end and minutes markers: small and quiet without live rendering,
    // hidden with it, also on the caret's line.
    void markers(const QRegularExpression &re)
    {
        QFont small;
        small.setPointSizeF(10);
        P.each(re, [&](const StylerMatch &m) {
            if (P.caret) {
                P.hideAlways(m.range());
            } else {
                P.setForeground(m.range(), P.pal.quaternaryLabel);
                P.t.font.set(m.range(), small);
            }
        });
    }

    void tables()
    {
        P.each(P.p.tableRow, [&](const StylerMatch &m) {
            const TextRange r = m.range();
            P.t.font.set(r, StylerFonts::monoFont());
            // This flag makes GlyphSubstitution draw hidden characters of the row as blanks
            // instead of dropping them; together with the fixed-width font that keeps the columns
            // in line.
            P.t.tableRow.set(r, true);
            for (qsizetype i = r.location; i < r.end(); ++i) {
                if (P.s.at(i) == u'|')
                    P.t.foreground.set({ i, 1 }, P.pal.tertiaryLabel);
            }
        });
        // Runs after the rows, so its colour is the one that stays where both patterns match.
        P.each(
            P.p.tableDelim, [&](const StylerMatch &m) { P.setForeground(m.range(), P.pal.tertiaryLabel); });
    }

    void rules()
    {
        P.each(P.p.horizontalRule, [&](const StylerMatch &m) {
            const TextRange r = m.range();
            if (r.length <= 0)
                return;
            // The divider attribute is read again later in the pass: frontmatter() clears it from
            // its block, and ruleLineHeights() then sizes the lines that still carry it.
            P.t.divider.set(r, true);
            P.t.foreground.set(r, P.pal.tertiaryLabel);
            P.t.baselineOffset.set(r, StylerFonts::dividerBaselineLift());
            P.hide(r);
        });
    }

    void fencedCode()
    {
        P.each(P.p.fencedCode, [&](const StylerMatch &m) {
            P.t.font.set(m.range(), StylerFonts::monoFont());
            P.t.codeBlock.set(m.range(), true);
        });
    }

    void callouts()
    {
        P.each(P.p.calloutStart, [&](const StylerMatch &m) {
            const QColor color = calloutColor(m.view(1).toString(), P.pal);
            const TextRange head = P.t.lineRange(m.range().location);
            // The box grows line by line from the head for as long as the lines are quote lines.
            // It follows the text to its end and is not cut to the pass's range, so a box that
            // starts here is set whole.
            qsizetype end = head.end();
            while (end < P.n) {
                const TextRange next = P.t.lineRange(end);
                if (next.length <= 0
                    || !P.p.quoteLine.match(QStringView(P.s).mid(next.location, next.length)).hasMatch())
                    break;
                end = next.end();
            }
            P.t.callout.set({ head.location, end - head.location }, color);
            // The head was already coloured as a quote by quotes(); this has to come later to win.
            P.setForeground(m.range(), color);
        });
    }

    void transcripts(const QList<TextRange> &sections, const std::optional<QSet<int>> &expanded)
    {
        // The index is the section's identity in `expanded`, so sections outside the range are
        // skipped but still counted.
        for (int i = 0; i < sections.size(); ++i) {
            const TextRange section = sections[i];
            const TextRange visible = intersection(section, P.range);
            if (visible.length <= 0)
                continue;
            P.t.transcript.set(visible, true);
            // The box is set for open and folded sections alike; only the folding below depends on
            // `expanded`.
            if (!expanded || expanded->contains(i))
                continue;
            // The section's first line stays visible. A section that consists of that line alone
            // has no body to fold.
            const qsizetype bodyStart = P.t.lineRange(section.location).end();
            if (bodyStart >= section.end())
                continue;
            // Taking the line of the section's last character extends the body to a full line,
            // line feed included.
            const qsizetype bodyEnd = P.t.lineRange(section.end() - 1).end();
            const TextRange body = intersection({ bodyStart, bodyEnd - bodyStart }, P.range);
            if (body.length <= 0)
                continue;
            P.t.hidden.set(body, true);
            // Hidden drops the characters, and folded tells GlyphSubstitution to leave the line
            // feeds among them as they are.
            P.t.folded.set(body, true);
            P.t.paragraph.set(body, StylerFonts::foldedParagraph());
        }
    }

    // Returns where the note's body begins.
    qsizetype frontmatter()
    {
        // Without live rendering the block stays visible and the body counts from 0. The title
        // search then meets the opening "---", which starts with "-", and sets no title.
        if (!P.caret || P.n == 0)
            return 0;
        const qsizetype end = frontmatterEnd(P.s, P.p.frontmatter);
        if (end <= 0)
            return 0;
        const TextRange block = intersection({ 0, end }, P.range);
        if (block.length > 0) {
            P.t.hidden.set(block, true);
            // The fences can match the rule pattern too. Clearing the divider here, before
            // ruleLineHeights(), keeps them from being treated as rules.
            P.t.divider.clear(block);
        }
        // The end is returned even when the block lies outside the range, because the searches for
        // the title and the first heading need it in a partial pass too.
        return end;
    }

    // Has to follow frontmatter(), which takes the divider off the hidden block. The style goes on
    // the rule's whole line, since a divider run may cover only part of it.
    void ruleLineHeights()
    {
        const ParagraphStyle rule { 0, 0, 0, 34, 34 };
        QList<qsizetype> starts;
        P.t.divider.forEach(P.range, [&](const auto &run) { starts.append(run.start); });
        for (qsizetype start : starts)
            P.t.paragraph.set(P.t.lineRange(start), rule);
    }

    // The note's first plain paragraph as a large title.
    void firstLineTitle(qsizetype bodyStart)
    {
        // The first line that is not blank decides: it becomes the title or there is none. Later
        // lines are never tried.
        for (qsizetype pos = std::max<qsizetype>(bodyStart, 0); pos < P.n;) {
            const qsizetype lineEnd = TextLines::endAt(P.s, pos);
            const QString trimmed = trimWhitespace(QStringView(P.s).mid(pos, lineEnd - pos));
            if (trimmed.isEmpty()) {
                pos = lineEnd;
                continue;
            }
            static const QStringList notTitles { QStringLiteral("#"), QStringLiteral("|"),
                QStringLiteral(">"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("+"),
                QStringLiteral("!["), QStringLiteral("```") };
            for (const QString &prefix : notTitles) {
                // Only the opening characters are compared, so a paragraph that starts with bold
                // "**" is ruled out by "*" as well.
                if (trimmed.startsWith(prefix))
                    return;
            }
            // The line feed is left out of the title's range; the text's last line may have none.
            const qsizetype titleEnd = lineEnd > pos && P.s.at(lineEnd - 1) == u'\n' ? lineEnd - 1 : lineEnd;
            const TextRange title = intersection({ pos, titleEnd - pos }, P.range);
            // The title lies outside the part being restyled and keeps the look it has.
            if (title.length <= 0)
                return;
            QFont font;
            font.setPointSizeF(26);
            font.setWeight(QFont::Bold);
            P.t.font.set(title, font);
            P.t.foreground.set(title, P.pal.label);
            P.t.paragraph.set(title, ParagraphStyle { 4, 10, 0, 0, 0 });
            return;
        }
    }

    // Hides the heading marks of the body's first line that is not blank, if that line is a
    // heading, through hideAlways rather than the hide that headingPrefixes() uses for the others.
    void firstHeadingPrefix(qsizetype bodyStart)
    {
        qsizetype pos = bodyStart;
        while (pos < P.n) {
            const TextRange line = P.t.lineRange(pos);
            if (line.length <= 0)
                break;
            const QStringView text = QStringView(P.s).mid(line.location, line.length);
            if (trimWhitespace(text).isEmpty()) {
                pos = line.end();
                continue;
            }
            const QRegularExpressionMatch m = P.p.headingHide.match(text);
            // The match ran on the line alone, so its offsets need the line's start added: marks
            // at 0 in a line at 20 are hidden from 20.
            if (m.hasMatch() && m.capturedLength(1) > 0)
                P.hideAlways({ line.location + m.capturedStart(1), m.capturedLength(1) });
            return;
        }
    }

    void headingPrefixes()
    {
        P.each(P.p.headingHide, [&](const StylerMatch &m) { P.hide(m.range(1)); });
    }

    void ruleHiding()
    {
        P.each(P.p.horizontalRule, [&](const StylerMatch &m) { P.hide(m.range()); });
    }

    void fenceHiding()
    {
        P.each(P.p.fencedCode, [&](const StylerMatch &m) {
            const TextRange r = m.range();
            P.hideLineContent(P.t.lineRange(r.location));
            // The last character of the match belongs to the closing fence's line, whether or not
            // the match includes the line feed; the match's end could already lie on the next
            // line.
            P.hideLineContent(P.t.lineRange(r.end() - 1));
        });
    }

    // Keeps 16 points between a transcript's box and the lines around it, over the whole text.
    void transcriptSpacing(const QList<TextRange> &sections, const std::optional<TextRange> &in)
    {
        constexpr double target = 16;
        for (const TextRange section : sections) {
            // A section at the top of the text has no line above it, and one that reaches the end
            // has none below, so nothing is reserved there.
            const TextRange first = P.t.lineRange(section.location);
            if (first.location > 0) {
                const TextRange above = P.t.lineRange(first.location - 1);
                if (above.length > 0 && above.end() <= P.n) {
                    const std::optional<ParagraphStyle> style = P.t.paragraph.at(above.location);
                    const double current = style ? style->paragraphSpacing : 0;
                    log(QStringLiteral("UNTEN"), above, current, in);
                    if (current < target) {
                        // Only this one field of the line's style changes. A spacing of 6 becomes
                        // 16, while 20 stays, because the target is a minimum.
                        ParagraphStyle copy = style.value_or(ParagraphStyle {});
                        copy.paragraphSpacing = target;
                        P.t.paragraph.set(above, copy);
                    }
                }
            }
            const TextRange last = P.t.lineRange(section.end() - 1);
            if (last.end() < P.n)
                reserveAbove(P.t.lineRange(last.end()), in);
        }
    }

private:
    // The counterpart for the line below a section: it raises the spacing before that line, where
    // the line above gets its spacing after.
    void reserveAbove(TextRange line, const std::optional<TextRange> &in)
    {
        constexpr double target = 16;
        if (line.length <= 0 || line.end() > P.n)
            return;
        const std::optional<ParagraphStyle> style = P.t.paragraph.at(line.location);
        const double current = style ? style->paragraphSpacingBefore : 0;
        log(QStringLiteral("OBEN "), line, current, in);
        if (target > current) {
            ParagraphStyle copy = style.value_or(ParagraphStyle {});
            copy.paragraphSpacingBefore = target;
            P.t.paragraph.set(line, copy);
        }
    }

    // Called before the comparison, so a line that already has enough space is logged too, with
    // the value found. The callers pass `in` along only for this message.
    void log(const QString &where, TextRange line, double current, const std::optional<TextRange> &in) const
    {
        if (!BoxLayoutLog::isOn())
            return;
        const QString text = trimWhitespace(QStringView(P.s).mid(line.location, line.length)).left(24);
        BoxLayoutLog::write(QStringLiteral(
            "[kasten] reserve %1 Zeile %2 \u201E%3\u201C hatte %4, Ziel %5, gestylter Bereich %6")
                                .arg(where)
                                .arg(line.location)
                                .arg(text)
                                .arg(current, 0, 'f', 0)
                                .arg(16.0, 0, 'f', 0)
                                .arg(rangeText(in)));
    }

    // Not owned; the pass lives in applyStyling beside this object.
    StylerPass &P;
};

// Emoji keep the font their construct gave them but take the colour emoji font first: the
// fallback alone would draw ☀️ or ❤️ from the first outline font that holds them, in black.
void colourEmoji(StyledText &text, TextRange range)
{
    const QStringView all(text.string());
    // A run may begin before the range with the selector in it; the lines hold every run whole.
    const TextRange lines = text.lineRange(range);
    for (const TextRange &run : EmojiFont::colourRuns(all.mid(lines.location, lines.length))) {
        // The runs count from the start of the lines: one at 3 in lines that begin at 40 sits at
        // 43 in the text.
        const TextRange at { lines.location + run.location, run.length };
        // Skips runs that only share a line with the range. One that reaches into it is set whole,
        // including the part outside.
        if (at.end() <= range.location || at.location >= range.end())
            continue;
        // The font at the run's first character stands for the whole run.
        const QFont font
            = text.font.at(at.location, nullptr, text.length()).value_or(StylerFonts::baseFont());
        text.font.set(at, EmojiFont::over(font));
    }
}

} // namespace

// Clears the range, lays the base look, then the constructs, then hides markup. Each step sees the
// layers as the earlier ones left them, so moving a call can change the result.
void MarkdownStyler::applyStyling(StyledText &text, std::optional<TextRange> caretLine,
    std::optional<TextRange> in, const std::optional<QSet<int>> &expandedTranscripts,
    const StyleEnvironment &env)
{
    const qsizetype n = text.length();
    TextRange range { 0, n };
    if (in)
        range = intersection(*in, { 0, n });
    // A range that misses a text with content leaves it untouched; an empty text goes on, and the
    // steps have to cope with a length of 0.
    if (range.length <= 0 && n > 0)
        return;

    // Every pass starts from the base look; later steps only add.
    text.clearAttributes(range);
    if (range.length > 0) {
        text.font.set(range, StylerFonts::baseFont());
        text.foreground.set(range, env.palette.bodyText);
        text.paragraph.set(range, ParagraphStyle { 4, 0, 0, 0, 0 });
    }

    StylerPass pass(text, caretLine, range, env);
    BlockStyler blocks(pass);
    const StylerPatterns &p = pass.p;

    blocks.headings();
    pass.styleClosedTasks();
    pass.styleCheckboxTokens();
    blocks.quotes();
    pass.styleInline();
    pass.styleDateTags();
    blocks.markers(p.evtMarker);
    blocks.markers(p.transcriptEnd);
    blocks.markers(p.protocolMarker);
    pass.stylePriorityTags();
    pass.styleTaskChips();
    blocks.tables();
    pass.styleEmbeds();
    pass.styleAppointmentChips();
    blocks.rules();
    blocks.fencedCode();
    blocks.callouts();

    // Found in the whole text, not in the range, so that the indices mean the same sections in a
    // partial pass as in a full one.
    const QList<TextRange> sections = TranscriptSections::cached(text.string());
    blocks.transcripts(sections, expandedTranscripts);
    const qsizetype bodyStart = blocks.frontmatter();
    blocks.ruleLineHeights();
    blocks.firstLineTitle(bodyStart);

    // The caret line doubles as the switch for live rendering: without it the markup stays
    // visible.
    if (caretLine) {
        blocks.firstHeadingPrefix(bodyStart);
        pass.hideTaskPrefixes();
        blocks.headingPrefixes();
        pass.hideInlineMarkup();
        blocks.ruleHiding();
        blocks.fenceHiding();
    }
    // Comes after all steps that set a paragraph style, since those replace the style whole and
    // would drop the reserved space. It also restores that space on neighbouring lines this pass
    // has just reset.
    blocks.transcriptSpacing(sections, in);
    // Last, because it builds on the final font of each emoji, such as the large one of the title.
    colourEmoji(text, range);
}

} // namespace mirvo

/*
 * Turns the attributes laid on a styled text into one drawing decision per character. The walk
 * over the range reads the run around a character once and reuses it until the index leaves it;
 * the run's mode then picks the glyph, and the caller's font test chooses among the fallbacks. The
 * text is only read, and nothing is kept between calls. A label character wins over a status
 * symbol, and both win over hiding.
 */
#include "ui/editor/GlyphSubstitution.h"

#include <algorithm>

namespace mirvo {

QList<char16_t> GlyphSubstitution::checkboxCandidates(int status)
{
    switch (status) {
    case 1:
        return { u'\u25CF', u'\u2713', u'\u2022' };
    case 2:
        return { u'\u2298', u'\u2715', u'\u00D7' };
    case 3:
        return { u'\u25D0', u'\u25D1', u'\u00BB' };
    case 4:
        return { u'\u25B8', u'\u25B6', u'\u203A' };
    default:
        return { u'\u25CB', u'\u25E6', u'o' };
    }
}

// The last resort is returned without asking the font, so a status character always gets some
// symbol.
char16_t GlyphSubstitution::checkboxSymbol(int status, const HasGlyph &hasGlyph)
{
    for (char16_t c : checkboxCandidates(status)) {
        if (hasGlyph(c))
            return c;
    }
    return u'\u25CB';
}

namespace {

enum class Mode { plain, substitute, checkbox, hidden };

// `unit` counts only in substitute mode and `status` only in checkbox mode; `lineStart` is worked
// out only for hidden text outside table rows.
struct Run
{
    TextRange range;
    Mode mode = Mode::plain;
    char16_t unit = 0;
    int status = 0;
    bool folded = false;
    bool lineStart = false;
};

// The stretch around pos over which every attribute the glyph rules read is constant.
template<typename T>
void narrow(const AttributeRuns<T> &layer, qsizetype pos, qsizetype n, qsizetype &start, qsizetype &end)
{
    TextRange r;
    layer.at(pos, &r, n);
    start = std::max(start, r.location);
    // The run reaches at least to pos + 1, even if a layer reports an empty range, so it always
    // holds the index it was read for.
    end = std::min(end, std::max(r.end(), pos + 1));
}

Run readRun(const StyledText &t, qsizetype pos)
{
    const qsizetype n = t.length();
    qsizetype start = 0;
    qsizetype end = n;
    // A run is a stretch of identical attributes, looks included, as a text storage reports it:
    // whether hidden markup starts a line is judged per such run.
    narrow(t.font, pos, n, start, end);
    narrow(t.foreground, pos, n, start, end);
    narrow(t.background, pos, n, start, end);
    narrow(t.paragraph, pos, n, start, end);
    narrow(t.strikethrough, pos, n, start, end);
    narrow(t.baselineOffset, pos, n, start, end);
    narrow(t.hidden, pos, n, start, end);
    narrow(t.checkbox, pos, n, start, end);
    narrow(t.tableRow, pos, n, start, end);
    narrow(t.chip, pos, n, start, end);
    narrow(t.divider, pos, n, start, end);
    narrow(t.codeBlock, pos, n, start, end);
    narrow(t.callout, pos, n, start, end);
    narrow(t.transcript, pos, n, start, end);
    narrow(t.folded, pos, n, start, end);
    narrow(t.drawing, pos, n, start, end);
    narrow(t.taskMeta, pos, n, start, end);
    narrow(t.glyphChar, pos, n, start, end);
    narrow(t.wikilink, pos, n, start, end);
    narrow(t.link, pos, n, start, end);
    Run run;
    run.range = { start, end - start };
    run.folded = t.folded.has(pos);
    if (const auto unit = t.glyphChar.at(pos)) {
        run.mode = Mode::substitute;
        run.unit = *unit;
    } else if (const auto status = t.checkbox.at(pos)) {
        run.mode = Mode::checkbox;
        run.status = *status;
    } else if (t.hidden.has(pos)) {
        run.mode = Mode::hidden;
    }
    if (run.mode != Mode::hidden)
        return run;
    if (t.tableRow.has(pos)) {
        run.mode = Mode::substitute;
        run.unit = u' ';
        return run;
    }
    const QString &s = t.string();
    if (start == 0 || s.at(start - 1) == u'\n') {
        const qsizetype nl = s.indexOf(u'\n', start);
        const qsizetype limit = nl < 0 ? n : nl + 1;
        TextRange stretch;
        // The hidden stretch can span several runs, so it is measured on its own layer. In "#
        // Plan\n" with "# " hidden it ends at 2, before the limit 7, and the run counts as a line
        // start. A line hidden together with its line feed ends at the limit and does not.
        t.hidden.at(start, &stretch, n);
        run.lineStart = stretch.end() < limit;
    }
    return run;
}

} // namespace

QList<GlyphSubstitution::Glyph> GlyphSubstitution::glyphs(
    const StyledText &text, TextRange range, const HasGlyph &hasGlyph)
{
    const qsizetype n = text.length();
    if (range.location < 0 || range.end() > n)
        return {};
    QList<Glyph> out;
    bool changed = false;
    // An empty run at -1 holds no index, so the first character forces a read.
    Run run { { -1, 0 } };
    const QString &s = text.string();
    for (qsizetype i = range.location; i < range.end(); ++i) {
        if (i < run.range.location || i >= run.range.end())
            run = readRun(text, i);
        Glyph g;
        switch (run.mode) {
        case Mode::substitute:
            if (hasGlyph(run.unit))
                g = { Kind::substitute, run.unit };
            else if (hasGlyph(u'!'))
                g = { Kind::substitute, u'!' };
            else
                g = { Kind::null, 0 };
            break;
        case Mode::checkbox:
            g = { Kind::substitute, checkboxSymbol(run.status, hasGlyph) };
            break;
        case Mode::hidden:
            // Line feeds of a folded body stay as stored; the other hidden characters in it get no
            // glyph, even at a line's start.
            if (run.folded && s.at(i) == u'\n')
                g = { Kind::plain, 0 };
            else if (run.lineStart && !run.folded && hasGlyph(u'\u200B'))
                g = { Kind::zeroWidth, u'\u200B' };
            else
                g = { Kind::null, 0 };
            break;
        case Mode::plain:
            break;
        }
        changed = changed || g.kind != Kind::plain;
        out.append(g);
    }
    return changed ? out : QList<Glyph> {};
}

} // namespace mirvo

/*
 * Turns the attribute layers of a styled text into layout formats, decorations and visibility on a
 * document's blocks, and returns the paragraph formats that still differ. The walk goes over the
 * blocks once: those the styled lines touch get new formats and a new BlockDecor, the others in
 * the extent only a callout colour and reserved margins. Rows with pipes are held back until their
 * table ends, since their columns must be lined up before the formats are set. Blocks whose
 * formats or visibility changed are gathered into one range, which is marked dirty at the end.
 */
#include "ui/editor/view/StyleProjection.h"

#include "core/perf/Perf.h"
#include "ui/editor/BlockDecor.h"
#include "ui/editor/GlyphSubstitution.h"
#include "ui/editor/StylerFonts.h"
#include "ui/editor/view/TableColumns.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Whether the body font draws a unit itself. Asked once per unit for the life of the process.
bool bodyFontHas(char16_t unit)
{
    static QHash<char16_t, bool> cache;
    auto it = cache.constFind(unit);
    if (it != cache.constEnd())
        return *it;
    static const QFontMetricsF metrics(StylerFonts::baseFont());
    const bool has = metrics.inFont(QChar(unit));
    cache.insert(unit, has);
    return has;
}

template<typename T>
std::optional<T> valueAt(const AttributeRuns<T> &layer, qsizetype pos, qsizetype n, qsizetype &segEnd)
{
    // Pulls segEnd back to the end of the range the layer reports, so that asking one layer after
    // another leaves the stretch on which all of them are constant. The end is at least pos + 1,
    // so a caller that continues at segEnd moves forward every time.
    TextRange r;
    std::optional<T> v = layer.at(pos, &r, n);
    segEnd = std::min(segEnd, std::max(r.end(), pos + 1));
    return v;
}

struct BlockSpan
{
    qsizetype start;
    qsizetype length; // without the line feed
    bool hasLineFeed;
};

bool isHidden(GlyphSubstitution::Kind k)
{
    // Both kinds get the same near-zero transparent format, so neighbours of either kind can share
    // one range.
    return k == GlyphSubstitution::Kind::null || k == GlyphSubstitution::Kind::zeroWidth;
}

// Adds a symbol to the run it continues, or starts a run; returns the run's text.
const QString &appendSymbol(BlockDecor &decor, int offset, QChar unit, const QFont &font, const QColor &color)
{
    // Only the last run is looked at, so offsets must arrive in ascending order. A gap, another
    // font or another colour starts a new run. The returned reference points into decor.runs and
    // holds only until that list changes again.
    if (!decor.runs.isEmpty()) {
        DecorRun &last = decor.runs.last();
        if (last.kind == DecorRun::symbols && last.start + last.length == offset && last.font == font
            && last.color == color) {
            last.text.append(unit);
            ++last.length;
            return last.text;
        }
    }
    decor.runs.append({ DecorRun::symbols, offset, 1, color, QString(unit), font });
    return decor.runs.last().text;
}

template<typename T, typename Fn> void eachRun(const AttributeRuns<T> &layer, TextRange range, Fn &&fn)
{
    layer.forEach(range, [&](const auto &run) { fn(run.start, run.end, run.value); });
}

// The looks, hidden runs and painted symbols of one block.
QList<QTextLayout::FormatRange> formatsFor(
    const StyledText &t, BlockSpan b, const QList<GlyphSubstitution::Glyph> &glyphs, BlockDecor &decor)
{
    QList<QTextLayout::FormatRange> out;
    const qsizetype n = t.length();
    const qsizetype end = b.start + b.length;
    const QString &s = t.string();
    qsizetype i = b.start;
    // Each turn emits one format range over the longest stretch with equal attributes that is
    // either hidden or shown throughout. In "**hi**" with hidden asterisks and otherwise equal
    // looks, the ranges start at 0, 2 and 4 and are 2 long each.
    while (i < end) {
        qsizetype segEnd = end;
        const auto font = valueAt(t.font, i, n, segEnd);
        const auto fg = valueAt(t.foreground, i, n, segEnd);
        const auto bg = valueAt(t.background, i, n, segEnd);
        const auto strike = valueAt(t.strikethrough, i, n, segEnd);
        const auto lift = valueAt(t.baselineOffset, i, n, segEnd);
        // The glyph list is indexed from the block's start. It is either empty, which means there
        // is nothing to hide or replace, or has an entry for each character of the block.
        const GlyphSubstitution::Glyph g
            = glyphs.isEmpty() ? GlyphSubstitution::Glyph {} : glyphs[i - b.start];
        if (g.kind == GlyphSubstitution::Kind::substitute) {
            // A substitute stands alone in its range because its letter spacing is worked out for
            // this one character.
            segEnd = i + 1;
        } else {
            for (qsizetype j = i + 1; j < segEnd; ++j) {
                const auto k = glyphs.isEmpty() ? GlyphSubstitution::Kind::plain : glyphs[j - b.start].kind;
                if (isHidden(k) != isHidden(g.kind) || k == GlyphSubstitution::Kind::substitute) {
                    segEnd = j;
                    break;
                }
            }
        }

        QTextCharFormat f;
        const QFont &charFont = font ? *font : StylerFonts::baseFont();
        if (font)
            f.setFont(*font);
        if (fg)
            f.setForeground(*fg);
        if (bg)
            f.setBackground(*bg);
        if (strike && *strike)
            f.setFontStrikeOut(true);
        // Turns the lift into a percentage of the font size: 3 at 12 points becomes 25. A font
        // sized in pixels reports -1 points and gets no offset.
        if (lift && *lift != 0 && charFont.pointSizeF() > 0)
            f.setBaselineOffset(*lift / charFont.pointSizeF() * 100.0);
        // Both branches set the foreground to transparent and so must come after the layer's own
        // colour was set above.
        if (isHidden(g.kind)) {
            f.setFontLetterSpacingType(QFont::PercentageSpacing);
            f.setFontLetterSpacing(StyleProjection::kHiddenSpacing);
            f.setForeground(QColor(Qt::transparent));
        } else if (g.kind == GlyphSubstitution::Kind::substitute) {
            // The stored character stays in the text, invisible, and keeps the room the symbol
            // needs; the painter draws the symbol on top.
            const QFontMetricsF metrics(charFont);
            const QChar stored = s.at(i);
            const QChar unit(g.unit);
            // The room grows by what the symbol adds to the painted run, so that a run of
            // symbols, kerned as it is drawn, fits its characters exactly.
            double advance = metrics.horizontalAdvance(unit);
            // A space has nothing to paint; it only takes up its width and adds no symbol run.
            if (g.unit != u' ') {
                const QString &drawn
                    = appendSymbol(decor, int(i - b.start), unit, charFont, fg ? *fg : QColor());
                // If "A" measures 10 and "AB" 18, the second symbol gets 8, even where "B" alone
                // would measure 9.
                if (drawn.size() > 1)
                    advance = metrics.horizontalAdvance(drawn)
                        - metrics.horizontalAdvance(drawn.left(drawn.size() - 1));
            }
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // Letter spacing comes on top of the stored character's own advance, so only the
            // difference is set: a symbol 12 wide over a character 5 wide gets 7, one 4 wide gets
            // -1.
            f.setFontLetterSpacing(advance - metrics.horizontalAdvance(stored));
            f.setForeground(QColor(Qt::transparent));
        }
        // A format range counts from the block's start, while i counts from the start of the whole
        // text.
        out.append({ int(i - b.start), int(segEnd - i), f });
        i = segEnd;
    }
    return out;
}

// Copies the layers' runs into the block's decoration and turns text positions into offsets from
// the block's start. Chips and drawings are entered twice, once as a run and once as a click area.
void decorate(const StyledText &t, BlockSpan b, BlockDecor &decor)
{
    const TextRange text { b.start, b.length };
    // The constructs a block belongs to are read at its first character or, on an empty line,
    // at its line feed.
    const qsizetype probe = b.start;
    decor.transcript = t.transcript.has(probe);
    decor.codeBlock = t.codeBlock.has(probe);
    decor.divider = t.divider.has(probe);
    decor.folded = t.folded.has(probe);
    decor.callout = t.callout.at(probe).value_or(QColor());
    eachRun(t.chip, text, [&](qsizetype s, qsizetype e, const QColor &c) {
        decor.runs.append({ DecorRun::chip, int(s - b.start), int(e - s), c, {}, {} });
    });
    eachRun(t.drawing, text, [&](qsizetype s, qsizetype e, const QString &path) {
        decor.runs.append({ DecorRun::drawing, int(s - b.start), int(e - s), {}, path, {} });
    });
    const auto click = [&](ClickRun::Kind kind, qsizetype s, qsizetype e, const QString &value) {
        decor.clicks.append({ kind, int(s - b.start), int(e - s), value });
    };
    eachRun(t.checkbox, text, [&](qsizetype s, qsizetype e, int status) {
        click(ClickRun::checkbox, s, e, QString::number(status));
    });
    eachRun(t.chip, text, [&](qsizetype s, qsizetype e, const QColor &) { click(ClickRun::chip, s, e, {}); });
    eachRun(t.taskMeta, text, [&](qsizetype s, qsizetype e, bool on) {
        if (on)
            click(ClickRun::taskMeta, s, e, {});
    });
    eachRun(t.wikilink, text,
        [&](qsizetype s, qsizetype e, const QString &name) { click(ClickRun::wikilink, s, e, name); });
    eachRun(t.link, text,
        [&](qsizetype s, qsizetype e, const QString &target) { click(ClickRun::link, s, e, target); });
    eachRun(t.drawing, text,
        [&](qsizetype s, qsizetype e, const QString &path) { click(ClickRun::drawing, s, e, path); });
    // A table inside fenced code is code: no grid.
    if (decor.codeBlock)
        return;
    // The pipes collected here decide whether the projection holds the block back as a table row,
    // so a block of code, which has none, gets its formats at once.
    eachRun(t.tableRow, text, [&](qsizetype s, qsizetype e, bool) {
        decor.runs.append({ DecorRun::tableRow, int(s - b.start), int(e - s), {}, {}, {} });
        const QString &str = t.string();
        for (qsizetype i = s; i < e; ++i) {
            if (str.at(i) == u'|')
                decor.pipes.append(int(i - b.start));
        }
    });
}

// Folding hides a block outright. Otherwise every glyph, the line feed's included, has to be null;
// a single zero-width one keeps the line. The last block has no line feed and so disappears only
// when folded.
bool blockHidden(const StyledText &t, BlockSpan b, const QList<GlyphSubstitution::Glyph> &glyphs)
{
    if (t.folded.has(b.start))
        return true;
    // A line whose every character and line feed is hidden disappears whole.
    if (!b.hasLineFeed || glyphs.isEmpty())
        return false;
    return std::all_of(glyphs.cbegin(), glyphs.cend(),
        [](const GlyphSubstitution::Glyph &g) { return g.kind == GlyphSubstitution::Kind::null; });
}

} // namespace

QTextBlockFormat StyleProjection::blockFormat(
    const std::optional<ParagraphStyle> &style, const QTextBlockFormat &base)
{
    // Properties of the base that are not set below survive. Without a style, the defaults of
    // ParagraphStyle apply.
    QTextBlockFormat f = base;
    const ParagraphStyle p = style.value_or(ParagraphStyle {});
    f.setTopMargin(p.paragraphSpacingBefore);
    f.setBottomMargin(p.paragraphSpacing);
    // The first match wins: minimum and maximum both 20 fix the height at 20, a minimum of 20 with
    // another maximum only sets a floor, and line spacing counts only without a minimum. The last
    // branch clears a line height left over in the base.
    if (p.minimumLineHeight > 0 && p.minimumLineHeight == p.maximumLineHeight)
        f.setLineHeight(p.minimumLineHeight, QTextBlockFormat::FixedHeight);
    else if (p.minimumLineHeight > 0)
        f.setLineHeight(p.minimumLineHeight, QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(p.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    return f;
}

QTextBlockFormat StyleProjection::reserveSpacing(const ParagraphStyle &style, const QTextBlockFormat &base)
{
    // With base margins of 4 and 10 and a style asking for 8 and 6, the result is 8 and 10.
    QTextBlockFormat f = base;
    f.setTopMargin(std::max(base.topMargin(), style.paragraphSpacingBefore));
    f.setBottomMargin(std::max(base.bottomMargin(), style.paragraphSpacing));
    return f;
}

bool StyleProjection::sameParagraph(const QTextBlockFormat &a, const QTextBlockFormat &b)
{
    // Compares just the values blockFormat and reserveSpacing can set; a difference in any other
    // property does not count as a change.
    return a.topMargin() == b.topMargin() && a.bottomMargin() == b.bottomMargin()
        && a.lineHeightType() == b.lineHeightType() && a.lineHeight() == b.lineHeight();
}

TextRange StyleProjection::writtenExtent(const StyledText &t, TextRange styled)
{
    // Every run of the two layers counts, even one apart from the styled range. A range from 10 to
    // 20 with a callout from 18 to 35 grows to 10 to 35, and then to whole lines.
    qsizetype lo = styled.location;
    qsizetype hi = styled.end();
    auto widen = [&](const auto &layer) {
        layer.forEach([&](const auto &run) {
            lo = std::min(lo, run.start);
            hi = std::max(hi, run.end);
        });
    };
    // Only the layers a pass writes beyond its range; the others stay inside it.
    widen(t.paragraph);
    widen(t.callout);
    return t.lineRange(TextRange { lo, hi - lo });
}

QList<StyleProjection::BlockFormatChange> StyleProjection::project(
    QTextDocument &doc, const StyledText &t, TextRange lines, TextRange extent)
{
    QList<BlockFormatChange> changes;
    const qsizetype n = t.length();
    // The document counts a final block separator that the text lacks: "ab\ncd" is 5 long and the
    // document reports 6. With other lengths the offsets would not fit, so nothing is touched.
    // Only the lengths are compared; equal content is up to the caller.
    if (doc.characterCount() - 1 != n)
        return changes;
    const TextRange all = t.lineRange(extent);
    QTextBlock block = doc.findBlock(int(all.location));
    // Only the blocks whose looks changed are laid out again. An edit's own lines are laid out by
    // the document anyway, and a restyle that gave them their looks before that finds them here.
    int dirtyFrom = -1;
    int dirtyTo = -1;
    // Grows a single range over all changed blocks; unchanged blocks lying between them fall into
    // it too.
    const auto dirty = [&](const QTextBlock &b) {
        dirtyFrom = dirtyFrom < 0 ? b.position() : std::min(dirtyFrom, b.position());
        dirtyTo = std::max(dirtyTo, b.position() + b.length());
    };
    const auto give = [&](const QTextBlock &b, const QList<QTextLayout::FormatRange> &formats) {
        if (b.layout()->formats() == formats)
            return;
        b.layout()->setFormats(formats);
        dirty(b);
    };
    // The rows of a table get their looks together, once their columns are lined up.
    QList<QTextBlock> tableBlocks;
    QList<TableColumns::Row> tableRows;
    // Must run whenever something ends the table: a block without pipes, a block outside the
    // lines, or the end of the walk. The two lists run in parallel, and lining up changes the
    // formats in place without reordering the rows.
    const auto flushTable = [&] {
        if (tableRows.isEmpty())
            return;
        TableColumns::lineUp(tableRows, doc.defaultFont(), doc.defaultTextOption());
        for (qsizetype i = 0; i < tableRows.size(); ++i)
            give(tableBlocks[i], tableRows[i].formats);
        tableBlocks.clear();
        tableRows.clear();
    };
    for (; block.isValid(); block = block.next()) {
        const qsizetype position = block.position();
        // A block that starts exactly at the end is still visited. This is how the empty last
        // block of "ab\n" is reached, at position 3 of a text 3 long.
        if (position > all.end())
            break;
        const BlockSpan span { position, block.length() - 1, block.next().isValid() };
        // A position on a block's line feed belongs to that block, and empty lines count as one
        // character long: with an empty range at 10, the block starting at 10 is still done in
        // full.
        const bool full = span.start + span.length >= lines.location
            && span.start < std::max(lines.end(), lines.location + 1);
        const std::optional<ParagraphStyle> para = t.paragraph.at(span.start);
        if (full) {
            // The line feed is included so that blockHidden can judge it; formatsFor stops before
            // it.
            const TextRange probe { span.start, span.length + (span.hasLineFeed ? 1 : 0) };
            const QList<GlyphSubstitution::Glyph> glyphs = Perf::measure(
                "glyphGeneration", [&] { return GlyphSubstitution::glyphs(t, probe, bodyFontHas); });
            auto *decor = new BlockDecor;
            decorate(t, span, *decor);
            QList<QTextLayout::FormatRange> formats = formatsFor(t, span, glyphs, *decor);
            if (decor->pipes.isEmpty()) {
                flushTable();
                give(block, formats);
            } else {
                tableBlocks.append(block);
                tableRows.append({ block.text(), std::move(formats), decor->pipes });
            }
            const bool visible = !blockHidden(t, span, glyphs);
            // Changing the visibility does not lay the block out again by itself, so it is marked
            // dirty as well.
            if (block.isVisible() != visible) {
                block.setVisible(visible);
                dirty(block);
            }
            // Judged only now, because formatsFor may have added symbol runs. Handing the
            // decoration over gives it to the document and deletes the block's previous one; an
            // empty one is deleted here.
            if (decor->isEmpty()) {
                delete decor;
                block.setUserData(nullptr);
            } else {
                block.setUserData(decor);
            }
        } else {
            flushTable();
            // A pass reaches past its lines only with the callout it continues and the spacing it
            // keeps beside a transcript. It styled nothing else of these blocks and knows nothing
            // of the looks they have (their own callout, line height, spacing): those stay.
            if (const std::optional<QColor> callout = t.callout.at(span.start)) {
                // An existing decoration is changed in place; a new one belongs to the document
                // once it is set.
                auto *decor = dynamic_cast<BlockDecor *>(block.userData());
                if (!decor) {
                    decor = new BlockDecor;
                    block.setUserData(decor);
                }
                decor->callout = *callout;
            }
            // Leaves before blockFormat below, whose defaults would reset the block's margins and
            // line height.
            if (!para)
                continue;
            const QTextBlockFormat reserved = reserveSpacing(*para, block.blockFormat());
            if (!sameParagraph(reserved, block.blockFormat()))
                changes.append({ block.blockNumber(), reserved });
            continue;
        }
        const QTextBlockFormat wanted = blockFormat(para, block.blockFormat());
        // Changes come out in ascending block order, at most one for each block.
        if (!sameParagraph(wanted, block.blockFormat()))
            changes.append({ block.blockNumber(), wanted });
    }
    // A table that reaches the last visited block is still waiting here. It has to be given its
    // formats before the dirty range is used, because doing so can widen that range.
    flushTable();
    if (dirtyFrom >= 0)
        doc.markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
    return changes;
}

} // namespace mirvo

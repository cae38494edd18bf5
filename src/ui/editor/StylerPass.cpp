// Styling inside a line: emphasis, code, links, wikilinks, colour spans, embeds, task lines
// with their status box, date and priority tags, and the chips of task and appointment lines.
#include "ui/editor/StylerPass.h"
#include "ui/editor/StylerFonts.h"
#include "ui/editor/StylerVocabulary.h"
#include "ui/editor/TaskChips.h"

#include "core/tasks/TaskPriority.h"

namespace mirvo {

namespace {

QColor withAlpha(QColor c, double alpha)
{
    // Replaces the alpha the colour already has and does not multiply it, so a faint label colour
    // ends up at exactly the given opacity.
    c.setAlphaF(float(alpha));
    return c;
}

// The status number and colour of a task's status mark.
std::pair<int, QColor> checkboxStatus(QChar mark, const StylePalette &pal)
{
    switch (mark.unicode()) {
    case u'x':
    case u'X':
        return { 1, pal.mint };
    case u'-':
        return { 2, pal.tertiaryLabel };
    case u'/':
        return { 3, pal.blue };
    case u'>':
        return { 4, pal.orange };
    // A blank and any unknown mark count as status 0.
    default:
        return { 0, pal.slate };
    }
}

// No value means that the caller leaves the token in the colour it has.
std::optional<QColor> priorityColor(TaskPriority priority, const StylePalette &pal)
{
    switch (priority) {
    case TaskPriority::none:
        return std::nullopt;
    case TaskPriority::lowest:
    case TaskPriority::low:
        return pal.tertiaryLabel;
    case TaskPriority::medium:
        return pal.slate;
    case TaskPriority::high:
    case TaskPriority::highest:
        return pal.orange;
    }
    return std::nullopt;
}

bool isStrong(TaskPriority priority)
{
    return priority == TaskPriority::high || priority == TaskPriority::highest;
}

// Takes exactly six hex digits, with or without # and surrounding blanks: "FF5C57" and " #ff5c57 "
// give the same colour. Anything else, such as "#fff", gives an invalid QColor, which the caller
// checks before colouring.
QColor colorFromHex(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.startsWith(u'#'))
        t = t.mid(1);
    if (t.size() != 6)
        return {};
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return {};
    }
    return QColor(u'#' + t.toString());
}

} // namespace

void StylerPass::styleClosedTasks()
{
    each(p.taskLine, [&](const StylerMatch &m) {
        // Reads the first character of group 1 unchecked, so the pattern must capture at least one
        // there. Lowering the case makes X count as x.
        const QChar mark = m.view(1).at(0).toLower();
        if (mark == u'x' || mark == u'-') {
            t.strikethrough.set(m.range(), 1);
            setForeground(m.range(), pal.secondaryLabel);
        }
    });
}

void StylerPass::styleCheckboxTokens()
{
    each(p.checkboxToken, [&](const StylerMatch &m) { setForeground(m.range(1), pal.slate); });
}

// The order decides what wins where constructs overlap. Emphasis adds to the fonts present, then
// code replaces them, so code inside bold text ends up plain mono. A highlight comes after code
// and takes over its background, and a colour span comes last, so its colour beats the blue of a
// link inside it.
void StylerPass::styleInline()
{
    using Trait = StylerFonts::FontTrait;
    each(p.bold, [&](const StylerMatch &m) { StylerFonts::addTrait(Trait::bold, t, m.range()); });
    each(p.italic, [&](const StylerMatch &m) { StylerFonts::addTrait(Trait::italic, t, m.range()); });
    const QColor codeBackground = withAlpha(pal.quaternaryLabel, 0.15);
    each(p.codeInline, [&](const StylerMatch &m) {
        t.font.set(m.range(), StylerFonts::monoFont());
        t.background.set(m.range(), codeBackground);
    });
    each(p.strike, [&](const StylerMatch &m) {
        t.strikethrough.set(m.range(), 1);
        setForeground(m.range(), pal.secondaryLabel);
    });
    const QColor highlight = withAlpha(pal.yellow, 0.35);
    each(p.highlight, [&](const StylerMatch &m) { t.background.set(m.range(), highlight); });
    each(p.link, [&](const StylerMatch &m) {
        setForeground(m.range(), pal.blue);
        // A link without a usable target still turns blue but gets no link attribute.
        if (const auto target = StylerVocabulary::linkTarget(m.view().toString()))
            t.link.set(m.range(), *target);
    });
    each(p.wikilink, [&](const StylerMatch &m) {
        setForeground(m.range(), pal.blue);
        t.wikilink.set(m.range(), StylerVocabulary::wikilinkTarget(m.view().toString()));
    });
    each(p.colorSpan, [&](const StylerMatch &m) {
        const QColor color = colorFromHex(m.view(1));
        if (color.isValid())
            setForeground(m.range(2), color);
    });
}

void StylerPass::styleDateTags()
{
    each(p.dateTag, [&](const StylerMatch &m) { setForeground(m.range(), pal.coral); });
}

// Colours and bolds group 1 only, for low priorities too; an unresolved shorthand or the priority
// none leaves the text alone. Inside a task chip, styleTaskChips sets colour and weight by its own
// rules.
void StylerPass::stylePriorityTags()
{
    each(p.priorityTag, [&](const StylerMatch &m) {
        const auto priority = TaskPriority::resolveShorthand(m.view(1));
        const auto color = priority ? priorityColor(*priority, pal) : std::nullopt;
        if (!color)
            return;
        setForeground(m.range(1), *color);
        StylerFonts::addTrait(StylerFonts::FontTrait::bold, t, m.range(1));
    });
}

// Works on the first date tag of each task line: widens it by an adjoining priority token, marks
// the result as a chip, then draws a label over the chip's own characters. The stored text does
// not change, so positions stay valid throughout.
void StylerPass::styleTaskChips()
{
    each(p.taskLine, [&](const StylerMatch &m) {
        const TextRange line = m.range();
        const QStringView lineText = m.view();
        const QRegularExpressionMatch date = p.dateTag.match(lineText);
        if (!date.hasMatch())
            return;
        // The match ran on the line alone, so its offsets need the line's start: a tag at 12 in a
        // line at 40 begins at 52.
        const qsizetype dateStart = line.location + date.capturedStart(0);
        qsizetype start = dateStart;
        qsizetype end = dateStart + date.capturedLength(0);

        // A priority token right before or after the date tag (one blank apart at most) joins the chip.
        TextRange token { -1, 0 };
        const QRegularExpressionMatch prio = p.priorityTag.match(lineText);
        if (prio.hasMatch()) {
            const TextRange tok { line.location + prio.capturedStart(1), prio.capturedLength(1) };
            // For a date tag from 20 to 30, a token starting at 30 or 31 moves the chip's end, and
            // one ending at 20 or 19 moves its start. A token further away stays outside, and only
            // the first one on the line is considered.
            if (tok.location == end || tok.location == end + 1) {
                end = tok.end();
                token = tok;
            } else if (tok.end() == start || tok.end() == start - 1) {
                start = tok.location;
                token = tok;
            }
        }
        bool strong = false;
        if (token.location >= 0) {
            const auto priority
                = TaskPriority::resolveShorthand(QStringView(s).mid(token.location, token.length));
            strong = priority && isStrong(*priority);
        }
        const TextRange chip { start, end - start };
        if (chip.end() > n)
            return;
        t.chip.set(chip, pal.coral);
        t.taskMeta.set(chip, true);
        t.foreground.set(chip, pal.coral);
        // Resets the whole chip to the body font, which also drops bold set on the token earlier;
        // only a high or highest priority gets it back.
        t.font.set(chip, StylerFonts::baseFont());
        if (strong)
            StylerFonts::addTrait(StylerFonts::FontTrait::bold, t, token);
        // Without a caret range the chip stays coloured raw text, as mayHide also refuses then.
        // Where the caret stands does not matter here: the label is drawn on the caret's line too.
        if (!caret)
            return;

        // This shows when there is no label. With one, the glyph set on the same character wins
        // over hidden.
        hideAlways({ dateStart, 1 });
        const TaskMeta meta = TaskMeta::parse(s.mid(chip.location, chip.length));
        const auto label = TaskChips::taskChipText(meta, int(chip.length), env);
        if (!label)
            return;
        // Draw the label in the chip's own characters; what the label does not need is hidden.
        t.font.set(chip, StylerFonts::baseFont());
        // One label unit per chip character: a chip of 13 with a label of 8 gets 8 glyphs, and the
        // last 5 characters are hidden. A label longer than the chip would lose its tail.
        for (qsizetype i = 0; i < chip.length; ++i) {
            const TextRange c { chip.location + i, 1 };
            if (i < label->text.size()) {
                t.glyphChar.set(c, label->text.at(i).unicode());
                t.foreground.set(c, pal.coral);
            } else {
                t.hidden.set(c, true);
            }
        }
        // The font reset above also removed the bold from the raw token, whose characters may now
        // draw other parts of the label. Bold therefore goes to the symbol at the label's front.
        if (label->symbolLength > 0 && isStrong(meta.priority))
            StylerFonts::addTrait(StylerFonts::FontTrait::bold, t, { chip.location, label->symbolLength });
    });
}

void StylerPass::styleEmbeds()
{
    each(p.imageEmbed, [&](const StylerMatch &m) {
        const TextRange title = m.range(1);
        // The character at title.end() belongs to the drawing range below, so it must exist; an
        // empty title gets no drawing.
        if (title.length <= 0 || title.end() >= n)
            return;
        // Skips the first character of the match. For "![ab](c)" at 0 the range is { 1, 4 }, the
        // title with its brackets, which hideInlineMarkup leaves unhidden so that the drawing
        // keeps its room.
        const qsizetype open = m.range().location + 1;
        t.drawing.set({ open, title.end() + 1 - open }, m.view(2).toString());
        setForeground(title, pal.purple);
    });
}

// Gives the value the pill and colour of a task chip but no taskMeta, so it is not marked as
// opening the task editor.
void StylerPass::styleAppointmentChips()
{
    each(p.terminChip, [&](const StylerMatch &m) {
        const TextRange value = m.range(1);
        if (value.length <= 0)
            return;
        t.chip.set(value, pal.coral);
        setForeground(value, pal.coral);
    });
}

// Uses hideAlways, so the prefix looks the same on the caret's line. The mark itself is not
// hidden, because the status symbol is drawn in its place.
void StylerPass::hideTaskPrefixes()
{
    each(p.taskPrefix, [&](const StylerMatch &m) {
        const TextRange mark = m.range(2);
        const auto [status, color] = checkboxStatus(s.at(mark.location), pal);
        t.checkbox.set(mark, status);
        setForeground(mark, color);
        hideAlways(m.range(1));
        // Only the first character of group 3 goes. If the group did not take part, its location
        // is -1 and hideAlways ignores the range.
        hideAlways({ m.range(3).location, 1 });
    });
}

void StylerPass::hideInlineMarkup()
{
    // Hides k characters at each end: "**a**" at 0 loses 0 to 2 and 3 to 5. Matches shorter than 2
    // * k are left alone, so the two pieces cannot overlap.
    const auto pairs = [&](const StylerMatch &m, qsizetype k) {
        const TextRange r = m.range();
        if (r.length <= (k == 2 ? 3 : 1))
            return;
        hide({ r.location, k });
        hide({ r.end() - k, k });
    };
    each(p.bold, [&](const StylerMatch &m) { pairs(m, 2); });
    each(p.italic, [&](const StylerMatch &m) { pairs(m, 1); });
    each(p.strike, [&](const StylerMatch &m) { pairs(m, 2); });
    each(p.highlight, [&](const StylerMatch &m) { pairs(m, 2); });
    each(p.codeInline, [&](const StylerMatch &m) { pairs(m, 1); });
    each(p.mdLink, [&](const StylerMatch &m) {
        const TextRange r = m.range();
        hide({ r.location, 1 });
        // Everything after the link text goes: in "[ab](c)" at 0 that is 3 to 7, the closing
        // bracket and the target.
        hide({ m.range(1).end(), r.end() - m.range(1).end() });
    });
    each(p.imageEmbed, [&](const StylerMatch &m) {
        const TextRange r = m.range();
        const TextRange title = m.range(1);
        if (title.length <= 0)
            return;
        hide({ r.location, 1 });
        // The brackets keep their room so that the drawing has its place; they are only invisible.
        for (const TextRange bracket : { TextRange { r.location + 1, 1 }, TextRange { title.end(), 1 } }) {
            // Follows the same caret rule as hide, so the brackets become visible again when the
            // caret is on their line.
            if (mayHide(bracket))
                t.foreground.set(bracket, Qt::transparent);
        }
        hide({ title.end() + 1, r.end() - title.end() - 1 });
    });
    // Hides what surrounds group 2, the opening and closing tags, even when the colour was not
    // valid and styleInline left the text uncoloured.
    each(p.colorSpan, [&](const StylerMatch &m) {
        const TextRange r = m.range();
        const TextRange inner = m.range(2);
        hide({ r.location, inner.location - r.location });
        hide({ inner.end(), r.end() - inner.end() });
    });
    each(p.wikilink, [&](const StylerMatch &m) { pairs(m, 2); });
}

} // namespace mirvo

/*
 * Builds the slash command rows once and hands the same list to every caller. The fixed commands
 * come first in source order, then one row per entry of the colour palette, then the row that
 * removes a colour. Titles pass through L() during that single build, so a language change
 * afterwards does not reach them.
 */
#include "ui/editor/SlashItem.h"

#include "core/i18n/Localization.h"
#include "ui/style/QuorvelColors.h"

namespace mirvo {

namespace {

QList<SlashItem> build()
{
    // Takes the hint as a finished QString because several hints hold characters outside Latin-1,
    // while the id and symbol are plain Latin-1 literals.
    const auto row = [](const char *id, const char *title, const char *symbol, const QString &hint) {
        return SlashItem { QString::fromLatin1(id), L(title), QString::fromLatin1(symbol), hint };
    };
    const QString ellipsis(QChar(0x2026));
    QList<SlashItem> items {
        row("h1", "Heading 1", "1.square", QStringLiteral("#")),
        row("h2", "Heading 2", "2.square", QStringLiteral("##")),
        row("h3", "Heading 3", "3.square", QStringLiteral("###")),
        row("task", "Task", "checklist", QStringLiteral("- [ ]")),
        row("bullet", "Bullet point", "list.bullet", QStringLiteral("-")),
        row("number", "Numbered list", "list.number", QStringLiteral("1.")),
        row("quote", "Quote", "text.quote", QStringLiteral(">")),
        row("code", "Inline code", "chevron.left.forwardslash.chevron.right", u'`' + ellipsis + u'`'),
        row("codeblock", "Code block", "curlybraces", QStringLiteral("```")),
        row("divider", "Divider", "minus", QStringLiteral("---")),
        row("table", "Table", "tablecells", QStringLiteral("| ") + ellipsis + QStringLiteral(" |")),
        row("tablealign", "Align table", "tablecells.badge.ellipsis", QString()),
        row("link", "Link", "link", QStringLiteral("[") + ellipsis + QStringLiteral("](") + ellipsis + u')'),
        row("wikilink", "Link to note", "link.badge.plus",
            QStringLiteral("[[") + ellipsis + QStringLiteral("]]")),
        row("image", "Drawing / image", "photo",
            QStringLiteral("![") + ellipsis + QStringLiteral("](") + ellipsis + u')'),
        row("record", "Start recording", "mic", QString::fromUtf8("\xF0\x9F\x8E\x99\xEF\xB8\x8F")),
    };
    const QString spanHint = QStringLiteral("<span ") + ellipsis + u'>';
    // The id carries the colour itself: a hex of FF5C57 gives color:#FF5C57, so a leading # in the
    // palette's hex would end up doubled.
    for (const QuorvelColors::Choice &choice : QuorvelColors::choices()) {
        // The palette name goes into the title as it is, without a lookup of its own.
        items.append({ QStringLiteral("color:#") + QLatin1String(choice.hex),
            L("Color: %@", QString::fromLatin1(choice.name)), QStringLiteral("paintpalette"), spanHint });
    }
    items.append(row("colorclear", "Remove color", "paintbrush", QString()));
    return items;
}

} // namespace

const QList<SlashItem> &SlashItem::all()
{
    // The language guarantees one initialisation even when threads race here, and the returned
    // reference stays valid until static destruction.
    static const QList<SlashItem> items = build();
    return items;
}

} // namespace mirvo

#include "ui/editor/input/RuleEdits.h"

#include "ui/editor/EditorSurface.h"
#include "ui/editor/input/TaskChipLookup.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace mirvo {

namespace {

TextEdit withSelection(const EditorSurface &view, TextEdit edit)
{
    const QTextCursor c = view.textEdit().textCursor();
    edit.caret = c.position() - edit.origin;
    edit.anchor = c.anchor() - edit.origin;
    edit.bodyStart = std::max<qsizetype>(view.frontmatterEnd() - edit.origin, 0);
    return edit;
}

TextRange shifted(TextRange range, qsizetype by)
{
    return { range.location + by, range.length };
}

} // namespace

TextEdit RuleEdits::whole(const EditorSurface &view)
{
    return withSelection(view, TextEdit { view.normalizedText() });
}

TextEdit RuleEdits::lines(const EditorSurface &view, qsizetype from, qsizetype to)
{
    const QTextDocument *doc = view.textEdit().document();
    const qsizetype n = doc->characterCount() - 1;
    const QTextBlock first = doc->findBlock(int(std::clamp<qsizetype>(from, 0, n)));
    const QTextBlock last = doc->findBlock(int(std::clamp<qsizetype>(to, 0, n)));
    TextEdit edit;
    edit.origin = first.position();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        edit.text.append(b.text());
        if (b == last)
            break;
        edit.text.append(u'\n');
    }
    return withSelection(view, std::move(edit));
}

TextEdit RuleEdits::caretLine(const EditorSurface &view, bool withLineAbove)
{
    const qsizetype caret = view.textEdit().textCursor().position();
    return lines(view, withLineAbove ? caret - 1 : caret, caret);
}

ChipAt RuleEdits::chips(const EditorSurface &view, const TextEdit &edit)
{
    if (!view.liveRenderOn())
        return {};
    const QTextDocument *doc = view.textEdit().document();
    const qsizetype origin = edit.origin;
    return [doc, origin](qsizetype pos) -> std::optional<TextRange> {
        const auto chip = TaskChipLookup::taskChipRange(*doc, pos + origin);
        if (!chip)
            return std::nullopt;
        return shifted(*chip, -origin);
    };
}

bool RuleEdits::apply(EditorSurface &view, const TextEdit &edit, const EditResult &result)
{
    if (result.changes.isEmpty())
        return true;
    if (!result.grouped && result.changes.size() == 1) {
        const TextChange &change = result.changes.front();
        return view.replaceText(shifted(change.range, edit.origin), change.with, result.caret + edit.origin);
    }
    bool any = false;
    view.beginEditGroup();
    for (const TextChange &change : result.changes) {
        const TextRange range = shifted(change.range, edit.origin);
        any = view.replaceText(range, change.with, range.location) || any;
    }
    view.endEditGroup();
    if (any)
        view.placeCaret(result.caret + edit.origin);
    return any;
}

void RuleEdits::placeCaret(EditorSurface &view, const TextEdit &edit, qsizetype caret)
{
    view.placeCaret(caret + edit.origin);
}

} // namespace mirvo

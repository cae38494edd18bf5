#include "ui/editor/input/TaskChipLookup.h"

#include "ui/editor/MarkdownStyler.h"

#include <QTextBlock>
#include <QTextDocument>

namespace mirvo {

std::optional<TextRange> TaskChipLookup::taskChipRange(const QTextDocument &doc, qsizetype pos)
{
    if (pos < 0 || pos >= doc.characterCount() - 1)
        return std::nullopt;
    const QTextBlock block = doc.findBlock(int(pos));
    const QString line = block.text();
    // The chip is a task line's own: styling the line alone marks it as the whole note would.
    if (!line.contains(u'['))
        return std::nullopt;
    StyledText styled(line);
    MarkdownStyler::applyStyling(styled, TextRange { 0, line.size() }, std::nullopt, std::nullopt);
    const qsizetype offset = pos - block.position();
    if (offset >= line.size())
        return std::nullopt;
    TextRange run;
    if (!styled.attribute(TextAttribute::quorvelTaskMeta, offset, &run).toBool() || run.length <= 0)
        return std::nullopt;
    return TextRange { block.position() + run.location, run.length };
}

} // namespace mirvo

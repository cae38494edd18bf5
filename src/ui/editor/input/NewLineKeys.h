#pragma once

#include "core/text/TextRange.h"

class QTextBlock;

namespace mirvo {

class CheckboxTextView;

// What Return does beyond a line break: it leaves a transcript box below it, continues a task or
// list with a fresh item (numbered items count on), and ends the list on an item left empty. On
// an empty line and in the frontmatter it is a line break and nothing more.
class NewLineKeys
{
public:
    explicit NewLineKeys(CheckboxTextView &view);

    // True when a rule took the key; otherwise the standard line break follows.
    bool returnPressed();

private:
    bool leaveTranscriptBox(qsizetype caret);
    bool continueTask(const QTextBlock &line, TextRange selection);
    bool continueBulletList(const QTextBlock &line, TextRange selection);

    CheckboxTextView &m_view;
};

} // namespace mirvo

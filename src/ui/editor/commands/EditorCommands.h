#pragma once

#include "core/text/TextRange.h"

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class EditorSurface;
struct BlockEdit;

// What the block commands reach outside the text: the status line and the parts of the program
// that pick a drawing or record. A hook that is not set does nothing.
struct EditorCommandHooks
{
    std::function<void(const QString &)> status;
    std::function<void()> showDrawingPicker;
    std::function<void()> startRecording;
};

// The editor's block and formatting commands (headings, lists, quotes, inline markers, line
// blocks, links, colour spans) and its table alignment, each one undoable edit through the
// view's edit path. The text side of every command is worked out by BlockEdit, MarkerEdit and
// TableFormat; this unit applies it to the view.
class EditorCommands
{
public:
    explicit EditorCommands(EditorSurface &view);

    void setHooks(EditorCommandHooks hooks) { m_hooks = std::move(hooks); }
    // Says something on the status line.
    void status(const QString &text) const
    {
        if (m_hooks.status)
            m_hooks.status(text);
    }

    // Runs the command with this id ("h2", "task", "color:#FF3B30", …); an unknown id does nothing.
    void apply(const QString &id);

    // Aligns the table at the selection's start and says so on the status line.
    void formatTableAtCursor();
    // Aligns the table block at the position in place; true when the text changed.
    bool formatTable(qsizetype location);
    // The caret left `previousLine`: a table there is aligned. True when the text changed.
    bool alignTableOnLeave(TextRange previousLine);

private:
    // Replaces the range as one undo step; false when the view takes no edits.
    bool replace(TextRange range, const QString &with);
    bool applyEdit(const BlockEdit &edit);
    void select(TextRange selection);
    TextRange selection() const;

    void toggleLinePrefix(const QString &prefix);
    void wrapSelection(const QString &marker, const QString &placeholder);
    void insertLineBlock(const QString &block, std::optional<qsizetype> caretOffset);
    void replaceSelection(const QString &with, qsizetype caretOffset);
    void applyTextColor(const QString &hex);
    void clearTextColor();

    EditorSurface &m_view;
    EditorCommandHooks m_hooks;
};

} // namespace mirvo

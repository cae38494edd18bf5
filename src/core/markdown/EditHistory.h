#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// The editor's undo history, kept apart from the document's own. The document records a change
// of a block's paragraph values as an undo step of its own, so the looks could never stay out
// of its history; this one records only changes of the text. Typing that continues where it
// left off is one step, as is everything between beginGroup() and endGroup().
class EditHistory
{
public:
    struct Edit
    {
        qsizetype position = 0;
        QString removed;
        QString inserted;
        bool operator==(const Edit &) const = default;
    };
    using Step = QList<Edit>;

    // The smallest edit that turns `before` into `after`, looked for from `from` on (the text
    // before it is known to be unchanged). None when the texts are equal.
    static std::optional<Edit> difference(const QString &before, const QString &after, qsizetype from);

    // Records an edit. A typed edit continues the last step when that was typing too and the
    // edit carries on where it stopped.
    void record(const Edit &edit, bool typed);
    // The next typed edit starts a new step (the caret moved, a command ran).
    void breakTyping() { m_typingOpen = false; }
    void beginGroup();
    void endGroup();

    bool canUndo() const { return !m_undo.isEmpty(); }
    // The step to take back (its edits in the order they were made) and the one to make again.
    std::optional<Step> takeUndo();
    std::optional<Step> takeRedo();
    void clear();

private:
    QList<Step> m_undo;
    QList<Step> m_redo;
    int m_groupDepth = 0;
    bool m_groupOpen = false;
    bool m_typingOpen = false;
};

} // namespace mirvo

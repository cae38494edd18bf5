#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QtGlobal>

class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QTextEdit;

namespace mirvo {

class EditorCompletion;
class EditorHits;
class OpenNote;
struct EditorPorts;

// What the editor's units (keys and their rules, mouse, hits, completion, commands, popovers) ask
// of the view that owns them. The view implements it; the units hold it by reference and never
// include the view, so the editor's includes run one way: from the view down to its units.
class EditorSurface
{
public:
    // The text edit the note is shown in: its document, cursor, viewport and scroll bars, and the
    // widget the units' popups hang from.
    virtual QTextEdit &textEdit() = 0;
    virtual const QTextEdit &textEdit() const = 0;

    // The text with every block break as "\n": what the styler and the positions work on.
    virtual QString normalizedText() const = 0;
    // Where the body starts after the frontmatter block (0 without one), the same while the block
    // is hidden (else 0), and the selection moved out of a hidden block (true when it moved).
    virtual qsizetype frontmatterEnd() const = 0;
    virtual qsizetype hiddenFrontmatterEnd() const = 0;
    virtual bool keepSelectionOutOfFrontmatter() = 0;
    virtual bool liveRenderOn() const = 0;

    // Edits, each one undo step (or one together between beginEditGroup and endEditGroup); false
    // when the view takes no edits.
    virtual bool replaceText(TextRange range, const QString &with, qsizetype caret) = 0;
    virtual bool replaceAsStep(TextRange range, const QString &with) = 0;
    virtual void placeCaret(qsizetype pos) = 0;
    virtual void beginEditGroup() = 0;
    virtual void endEditGroup() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void applyBlockCommand(const QString &id) = 0;

    // Looks.
    virtual void restyleParagraph(TextRange range) = 0;
    virtual void reapplyStyling(bool fullRelayout) = 0;
    // Restyles since creation: what the hit rectangles were built for.
    virtual int restyleCount() const = 0;

    // Transcript folding.
    virtual const QList<TextRange> &transcriptSections() const = 0;
    virtual const QSet<int> &expandedTranscripts() const = 0;
    virtual void setExpandedTranscripts(const QSet<int> &expanded) = 0;

    // The sibling units.
    virtual EditorCompletion &completion() = 0;
    virtual const EditorHits &hits() const = 0;

    // What a click reaches: a task's status, a drawing, the popovers (the task-meta editor of a
    // chip, the preview of a linked event; false when none opened), an event marker.
    virtual bool cycleCheckbox(TextRange markRange) = 0;
    virtual bool showDrawingPreview(qsizetype characterIndex) = 0;
    virtual bool showTaskMetaEditor(qsizetype characterIndex) = 0;
    virtual bool showEventPreview(qsizetype characterIndex, QPointF viewportPoint) = 0;
    virtual void removeEventMarker(qsizetype nearCharacterIndex) = 0;

    // The note and the parts of the state the view was given; none for a view of its own.
    virtual OpenNote *openNote() const = 0;
    virtual const EditorPorts *ports() const = 0;
    virtual void showStatus(const QString &text) = 0;
    // The "wikilink" command wrote "[[": the note completion takes over.
    virtual void requestNoteCompletion() = 0;

    // The keyboard's hand-shake with the edit path: the count of changes of the text (a key
    // tells by it whether it changed the text), and whether a change is typing (joined to the
    // undo step of the keys typed before it).
    virtual quint64 textChanges() const = 0;
    virtual bool typing() const = 0;
    virtual void setTyping(bool on) = 0;

    // The text edit's own handling of the events the keys and the mouse do not take.
    virtual void standardKeyPress(QKeyEvent *e) = 0;
    virtual void standardInputMethod(QInputMethodEvent *e) = 0;
    virtual void standardMousePress(QMouseEvent *e) = 0;
    virtual void standardMouseMove(QMouseEvent *e) = 0;
    virtual void standardMouseRelease(QMouseEvent *e) = 0;
    virtual void standardMouseDoubleClick(QMouseEvent *e) = 0;

protected:
    ~EditorSurface() = default;
};

} // namespace mirvo

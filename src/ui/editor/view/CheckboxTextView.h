#pragma once

#include "core/appstate/EditorView.h"
#include "core/text/TextRange.h"
#include "recording/notes/RecordingBlockHost.h"
#include "ui/editor/EditorPorts.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/StyleEnvironment.h"
#include "ui/editor/commands/EditorCommands.h"
#include "ui/editor/document/NoteDocument.h"
#include "ui/editor/input/EditorCompletion.h"
#include "ui/editor/input/EditorHits.h"
#include "ui/editor/input/EditorKeys.h"
#include "ui/editor/input/EditorMouse.h"
#include "ui/editor/popover/EditorPopovers.h"
#include "ui/editor/view/EditorColors.h"
#include "ui/editor/view/NoteDocuments.h"
#include "ui/editor/view/StyleProjection.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;

namespace mirvo {

class FindBar;
class RecordingBoxView;
class RecordingServices;
class OpenNote;
struct SlashItem;

// What the editor reads of the configuration.
struct EditorOptions
{
    bool liveRender = true;
    std::optional<qint64> editorMaxWidth;
};

// The editor of the open note: a plain-text document whose looks come from the styling engine,
// projected onto the blocks without entering the undo history. Every edit goes to the open note
// before the paragraph around it is restyled; the open note's reload token replaces the text.
class CheckboxTextView : public QTextEdit, public EditorView, public RecordingBlockHost, public EditorSurface
{
    Q_OBJECT
public:
    explicit CheckboxTextView(QWidget *parent = nullptr);
    ~CheckboxTextView() override;

    // Ties the view to the open note and registers it as the active editor. Without a note the
    // view edits on its own (and uses the default column); bound to a note it takes no edits
    // while that note has no file open.
    void bind(OpenNote *note, ActiveEditor *active, std::function<EditorOptions()> options);
    // Brings the view up to date with the state: column width, the fold state of the note, a
    // pending reload and what else the state asks for.
    void updateFromState();
    // Puts a text into the view as a file's content (no edit: the undo history starts over).
    void loadNote(const QString &raw);
    // A long note is styled from its start down to what the view shows first; the rest follows
    // in slices from the event loop, and whatever the view comes to show is styled before it is
    // drawn. True while such slices are due; finishStyling styles them all at once.
    bool stylingPending() const { return !m_unstyledFrom.isNull(); }
    void finishStyling();
    // Reveals line `line` (0-based; past the end means the end) with the caret at its start.
    void scrollToLine(int line);

    // Puts "![title](path)" at the selection as one undoable edit, with a blank on either side
    // where the neighbouring text needs one.
    void insertDrawingEmbed(const QString &title, const QString &relativePath);
    // A click on a drawing embed: opens the drawing through the hook with the embed's path as
    // written. True when the character belongs to an embed and a hook took it (also when the file
    // then turns out missing); false otherwise, and the click places the caret as anywhere else.
    bool showDrawingPreview(qsizetype characterIndex) override;
    void setDrawingPreviewHook(std::function<void(const QString &relativePath)> hook)
    {
        m_drawingPreview = std::move(hook);
    }

    // EditorView
    QObject *editorObject() override { return this; }
    QString currentText() const override;
    qsizetype selectionLocation() const override;
    bool replaceLine(int at, const QString &with, const QString &expecting) override;
    void reapplyStyling(bool fullRelayout) override;

    // The editor's own undo history (the document keeps none): one step per edit, typing
    // coalesced, and never a change of looks.
    bool canUndo() const { return m_doc.history().canUndo(); }
    // Edits between these two are one undo step.
    void beginEditGroup() override { m_doc.history().beginGroup(); }
    void endEditGroup() override { m_doc.history().endGroup(); }
    // The note the view shows: its text, line ends and history.
    const NoteDocument &noteDocument() const { return m_doc; }

    // Replaces a range of the text (document positions) as one undo step of its own and puts the
    // caret at `caret`; false when the view takes no edits.
    bool replaceText(TextRange range, const QString &with, qsizetype caret) override;
    // The same, leaving the caret where the document moved it.
    bool replaceAsStep(TextRange range, const QString &with) override;
    // An empty selection at a position (clamped to the text).
    void placeCaret(qsizetype pos) override;

    // Where the note's body starts after the frontmatter block at the top (the start of the line
    // after its closing "---"); 0 for a note without one. The header writes that block: no
    // command, key or typing rule of the editor changes its lines.
    qsizetype frontmatterEnd() const override;
    // The same while the block is hidden (live rendering), else 0: the caret never rests there.
    qsizetype hiddenFrontmatterEnd() const override;
    // Moves both ends of the selection out of a hidden block to the body's start. True when it
    // set the selection anew.
    bool keepSelectionOutOfFrontmatter() override;
    // The keyboard and its rules (the day the date words count from, the recording hook).
    EditorKeys &keys() { return m_keys; }

    // Restyles the paragraph around the range, grown to its multi-line construct.
    void restyleParagraph(TextRange range) override;

    // The text with every block break as "\n": what the styler and the positions work on.
    QString normalizedText() const override { return m_doc.normalizedText(); }
    // The caret line: the lines of the selection with their line break.
    TextRange caretLine() const;
    bool liveRenderOn() const override;

    // Geometry.
    void applyLineWidth(double width);
    double columnMargin() const { return m_margin; }
    bool inLiveResize() const { return m_liveResize; }
    // Ends a burst of resizes now instead of when it settles.
    void endLiveResize();

    // Transcript folding: indices of the unfolded sections of this note.
    const QSet<int> &expandedTranscripts() const override { return m_expanded; }
    void setExpandedTranscripts(const QSet<int> &expanded) override;
    const QList<TextRange> &transcriptSections() const override { return m_sections; }

    // Restyles since creation, for tests that count them.
    int restyleCount() const override { return m_restyles; }
    // The documents of the open notes in the background tabs.
    qsizetype parkedNotes() const { return m_parked.size(); }

    // Block and formatting commands: the rows the slash completion offers, and the one entry of
    // every formatting action (slash rows, the format menu, the editor's shortcuts).
    static const QList<SlashItem> &slashItems();
    Q_INVOKABLE void applyBlockCommand(const QString &id) override;
    void setCommandHooks(EditorCommandHooks hooks) { m_commands.setHooks(std::move(hooks)); }
    // The table block holding the position: from its first line's start to the end of its last
    // line, line break included.
    std::optional<TextRange> tableBlockRange(qsizetype around) const;
    void formatTableAtCursor() { m_commands.formatTableAtCursor(); }

    // The completion list of slash commands, date words and note names.
    EditorCompletion &completion() override { return m_completion; }

    // Find in the note: 1 shows the find bar, 2 finds the next match, 3 the previous one.
    Q_INVOKABLE void performFindPanelAction(int tag);
    // The find bar, once it was asked for.
    FindBar *findBar() const { return m_findBar; }

    // Task marks, markers and the context menu (CheckboxTextViewMarks.cpp). Each change is one
    // undo step through the edit path and is saved at once.
    // Cycles a status mark as a click on the box does: done and cancelled open, others are done.
    bool cycleCheckbox(TextRange markRange) override;
    // Writes a status mark; choosing the mark already there changes nothing.
    bool applyTaskMark(const QString &mark, TextRange range);
    // The status mark of the task line under a point of the viewport, anywhere on the line.
    std::optional<TextRange> taskMarkRange(QPointF viewportPoint) const;
    // The bold speaker label the line under a point starts with, when it is a generic "Sprecher N"
    // or one of the note's attendees.
    std::optional<QString> speakerLabel(QPointF viewportPoint) const;
    // Renames every line-start occurrence of a speaker label, as one undo step.
    void renameSpeaker(const QString &from, const QString &to);
    // Removes the event marker of the line holding the index, with the blank before it.
    void removeEventMarker(qsizetype nearCharacterIndex) override;
    // The context menu for a point of the viewport: the statuses on a task line, the attendees on
    // a speaker's line, then the text edit's own entries. The caller owns it.
    QMenu *contextMenuAt(QPoint viewportPoint);

    // Mouse and popovers: where the clickable parts lie, the popovers, the state they reach.
    const EditorHits &hits() const override { return m_hits; }
    EditorPopovers &popovers() { return m_popovers; }
    void setPorts(const EditorPorts &ports);
    // The parts of the state the view was given, while its note lives; none for a view of its own.
    const EditorPorts *ports() const override;
    OpenNote *openNote() const override;
    // Says something on the status line.
    void showStatus(const QString &text) override { m_commands.status(text); }

    // The recording block and the one inline recording box over its placeholder line
    // (CheckboxTextViewRecording.cpp).
    std::optional<QString> recordingBoxToken() const override { return m_recordingBoxToken; }
    bool revealRecordingBoxLine() override;
    void insertReadyRecordingBlock(const QString &token) override;
    void insertRecordingBlock(const QString &token, const QDateTime &startedAt) override;
    void markRecordingBoxStarted(const QDateTime &startedAt) override;
    void setRecordingBoxPhase(const RecordingBoxPhase &phase) override;
    void freezeRecordingBoxElapsed() override;
    RecordingBoxView *recordingBox() const;
    // The line holding the hosted box's token, without its line break; none without a box or line.
    std::optional<TextRange> recordingAnchorRange() const;
    // Hosts the box for the token in the phase (one box, re-targeted by a second call).
    void showRecordingBox(const QString &token, const RecordingBoxPhase &phase);
    // The box goes; the text stays.
    void hideRecordingBox();
    // The box's remove button: the placeholder line goes, and the box with it.
    void removeRecordingBlock();
    // Places the box over its line, or hides it when the line is gone.
    void layoutRecordingBox();

signals:
    // The "wikilink" command wrote "[[": the note completion takes over.
    void noteCompletionRequested();

public slots:
    // Hide the text edit's own, which would work on the document's (empty) history.
    void undo() override;
    void redo() override;

protected:
    void inputMethodEvent(QInputMethodEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // EditorSurface: what the units reach beyond the public face above. Keys and mouse have units
    // of their own that reach the text edit's own handling of their events and, for the keys, the
    // typing flag.
    QTextEdit &textEdit() override { return *this; }
    const QTextEdit &textEdit() const override { return *this; }
    void requestNoteCompletion() override { emit noteCompletionRequested(); }
    bool showTaskMetaEditor(qsizetype characterIndex) override
    {
        return m_popovers.showTaskMetaEditor(characterIndex);
    }
    bool showEventPreview(qsizetype characterIndex, QPointF viewportPoint) override
    {
        return m_popovers.showEventPreview(characterIndex, viewportPoint);
    }
    quint64 textChanges() const override { return m_textChanges; }
    bool typing() const override { return m_typing; }
    void setTyping(bool on) override { m_typing = on; }
    void standardKeyPress(QKeyEvent *e) override { QTextEdit::keyPressEvent(e); }
    void standardInputMethod(QInputMethodEvent *e) override { QTextEdit::inputMethodEvent(e); }
    void standardMousePress(QMouseEvent *e) override { QTextEdit::mousePressEvent(e); }
    void standardMouseMove(QMouseEvent *e) override { QTextEdit::mouseMoveEvent(e); }
    void standardMouseRelease(QMouseEvent *e) override { QTextEdit::mouseReleaseEvent(e); }
    void standardMouseDoubleClick(QMouseEvent *e) override { QTextEdit::mouseDoubleClickEvent(e); }

    void loadText(const QString &raw);
    void reload();
    // Another note's tab was taken: the document of the note left is kept while its tab is open,
    // the one of the note taken comes back as it was left (CheckboxTextViewTabs.cpp).
    void switchNote();
    ParkedNote parkCurrent();
    void unpark(ParkedNote &&note);
    QTextDocument *newDocument();
    void adoptDocument(QTextDocument *doc);
    void followOpenedFile();
    // A restyle: the looks worked out and set on the lines, then what follows them (block formats,
    // the recording box, the repaint).
    struct Projection
    {
        std::optional<TextRange> range;
        TextRange applied;
        TextRange extent;
        QList<StyleProjection::BlockFormatChange> changes;
    };
    // The looks an edit got before the document laid it out, for the edit handler.
    struct EarlyStyle
    {
        QString text;
        TextRange requested;
        Projection projection;
    };
    // Styles `range` grown to the constructs around it (all of the text when absent) with the
    // caret's line, or the one given; returns what it styled.
    TextRange style(const QString &text, std::optional<TextRange> range);
    // `afterEdit`: the range grows as for an edit (RestyleRange::around), else to the whole
    // constructs it meets.
    TextRange style(const QString &text, std::optional<TextRange> range, std::optional<TextRange> caret,
        bool afterEdit = true);
    Projection projectLooks(const QString &text, std::optional<TextRange> requested);
    Projection projectLooks(const QString &text, std::optional<TextRange> requested,
        std::optional<TextRange> caret, bool afterEdit);
    void finishStyle(const QString &text, const Projection &projection);
    // Loading: the first lines at once, the rest in slices (CheckboxTextViewSlices.cpp).
    void styleLoadedText(const QString &text);
    void styleNextSlice();
    void styleSlice();
    void styleShownLines();
    std::optional<TextRange> sliceCaretLine() const;
    // The caret's lines with live rendering on, else none.
    std::optional<TextRange> caretLineIfLive() const;
    void applyBlockFormats(const QList<StyleProjection::BlockFormatChange> &changes);
    void repaintLines(TextRange lines);
    void onContentsChange(int position, int removed, int added);
    void onContentsChanged();
    void onSelectionChanged();
    void textDidChange(const QString &text, TextRange edited, const EarlyStyle *early = nullptr);
    // Takes back an edit that reached into the frontmatter block, whatever made it (typing, an
    // input method, paste, cut, a drop): the header writes those lines. True when it did. Text
    // typed onto the closing fence of a note without a body is given a line of its own instead,
    // and `edit` grows by that line break.
    bool refuseFrontmatterEdit(EditHistory::Edit &edit);
    void applyStep(const EditHistory::Step &step, bool undoing);
    void moveCaretOutOfFoldedTranscript(std::optional<qsizetype> previous);
    EditorOptions options() const;
    StyleEnvironment environment() const;
    void setColumnMargin(double margin);
    void widgetResized(const QResizeEvent &e);
    void beginLiveResizeSpan();
    void endLiveResizeSpan();
    // Saves the note at once after a change made by a click or a menu.
    void saveClickChange();
    // The anchor line becomes an invisible slot as high as the box.
    void styleRecordingAnchor();
    // The recording road of the state, where it has one.
    RecordingServices *recordingServices() const;

    // The state may end before the widget (the pane owns it), so the note is held weakly.
    QPointer<OpenNote> m_note;
    std::function<EditorOptions()> m_options;
    EditorColors m_colors;
    EditorKeys m_keys { *this };
    EditorMouse m_mouse { *this };
    EditorCompletion m_completion { *this };
    EditorCommands m_commands { *this };
    EditorHits m_hits { *this };
    EditorPopovers m_popovers { *this };
    FindBar *m_findBar = nullptr;
    std::function<void(const QString &)> m_drawingPreview;

    // Text flow.
    bool m_isEditing = false;
    bool m_isReplacingContent = false;
    bool m_styling = false;
    std::optional<TextRange> m_lastCaretLine;
    std::optional<qsizetype> m_pendingFrom;
    std::optional<EarlyStyle> m_earlyStyle;
    // The note shown: the text document, its line ends, history and reload hand-shake.
    NoteDocument m_doc { nullptr };
    bool m_applyingHistory = false;
    bool m_typing = false;
    // Counts the changes of the text, so that a key can tell whether it changed it.
    quint64 m_textChanges = 0;
    qsizetype m_lastCaret = 0;
    int m_restyles = 0;
    // Where the part of a loaded note not styled yet begins (moves with edits); null when none is
    // left. The caret's line at the load stands for the caret until it moves.
    QTextCursor m_unstyledFrom;
    std::optional<TextRange> m_loadCaretLine;
    QTimer m_nextSlice;
    bool m_quietStyling = false;
    // Whether the view has drawn since it was shown or a note was loaded: a shown view draws the
    // loaded note's first screen before the slices go on, which wait for that paint.
    bool m_pictureDrawn = false;
    bool m_sliceAwaitsPaint = false;

    // Geometry.
    bool m_didInitialWindowLayout = false;
    double m_margin = 0;
    bool m_liveResize = false;
    int m_viewportWidth = 1; // the viewport's width outside a live resize
    QTimer m_resizeSettle;
    // The signpost identifier of the live resize being measured; 0 while none is.
    std::uint64_t m_liveResizeSpan = 0;

    // Folding.
    QSet<int> m_expanded;
    QList<TextRange> m_sections;

    // The note the document holds, and the documents of the other open tabs.
    std::optional<QString> m_documentNote;
    NoteDocuments m_parked;

    std::optional<EditorPorts> m_ports;
    // Recording: the hosted box and its token.
    QPointer<RecordingBoxView> m_recordingBox;
    std::optional<QString> m_recordingBoxToken;
};

} // namespace mirvo

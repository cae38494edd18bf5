// The editor's documents, one per open tab: taking another note's tab parks the shown document
// with its layout, caret, scroll position, unfolded transcripts and undo history, and shows the
// taken note's parked document without loading or styling it again, unless its file reads
// otherwise now.
#include "ui/editor/view/CheckboxTextView.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/perf/PerfSpan.h"
#include "ui/editor/StylerFonts.h"
#include "ui/editor/view/EditorGeometry.h"
#include "ui/editor/view/FindBar.h"

#include <QAbstractTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace mirvo {

namespace {

bool hasTab(const QStringList &tabs, const QString &file)
{
    const QString key = NoteFile::standardized(file);
    return std::any_of(
        tabs.cbegin(), tabs.cend(), [&](const QString &t) { return NoteFile::standardized(t) == key; });
}

} // namespace

QTextDocument *CheckboxTextView::newDocument()
{
    auto *doc = new QTextDocument(this);
    // The editor keeps its own history (EditHistory); the document's would record looks too.
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(StylerFonts::baseFont());
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(EditorGeometry::kFrameMargin);
    frame.setRightMargin(EditorGeometry::kFrameMargin);
    frame.setTopMargin(EditorGeometry::kTopInset);
    frame.setBottomMargin(EditorGeometry::kTopInset);
    doc->rootFrame()->setFrameFormat(frame);
    return doc;
}

void CheckboxTextView::adoptDocument(QTextDocument *doc)
{
    QTextDocument *old = document();
    if (old == doc)
        return;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    doc->documentLayout()->setPaintDevice(viewport());
    {
        // The text edit moves its caret to the new document's start: no edit, no restyle.
        QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
        setDocument(doc);
    }
    connect(doc, &QTextDocument::contentsChange, this, &CheckboxTextView::onContentsChange);
    connect(doc, &QTextDocument::contentsChanged, this, &CheckboxTextView::onContentsChanged);
    m_pendingFrom.reset();
    if (m_findBar)
        m_findBar->followDocument();
}

void CheckboxTextView::switchNote()
{
    const int token = m_note->editorReloadToken();
    QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
    m_completion.close();
    m_note->setPendingCaretShift(0);
    const std::optional<QString> leaving = std::exchange(m_documentNote, m_note->openedFile());
    // The note left keeps its document while its tab is open (it was saved before the switch).
    const bool keep = leaving && hasTab(m_note->openTabs(), *leaving);
    std::optional<ParkedNote> back = m_documentNote ? m_parked.take(*m_documentNote) : std::nullopt;
    // A document kept for its tab is styled whole.
    finishStyling();
    QTextDocument *left = document();
    const qsizetype caret = textCursor().position();
    const int scroll = verticalScrollBar()->value();
    if (keep)
        m_parked.park(*leaving, parkCurrent());
    if (back) {
        unpark(std::move(*back));
    } else {
        if (keep) {
            m_doc = NoteDocument(newDocument());
            adoptDocument(m_doc.textDocument());
        }
        m_expanded.clear();
        {
            PerfSpan span("editorSetText", m_note->fileContent().size());
            loadText(m_note->fileContent());
        }
        // As on a reload, the caret and the visible part stay where they were as far as the new
        // text allows.
        placeCaret(std::clamp<qsizetype>(caret, 0, document()->characterCount() - 1));
        verticalScrollBar()->setValue(scroll);
    }
    m_doc.reloaded(token);
    keepSelectionOutOfFrontmatter();
    if (!keep && document() != left)
        delete left;
    // A note taken back from its tab is not restyled: the box goes here when its line is not in it.
    layoutRecordingBox();
    // A pointer resting over the editor shows what a click on the shown note would do.
    m_mouse.followPointer();
}

ParkedNote CheckboxTextView::parkCurrent()
{
    // The view shows no document until the next one comes in.
    ParkedNote p(std::exchange(m_doc, NoteDocument(nullptr)));
    p.expanded = std::exchange(m_expanded, {});
    p.sections = m_sections;
    p.lastCaretLine = m_lastCaretLine;
    p.lastCaret = m_lastCaret;
    const QTextCursor c = textCursor();
    p.anchor = c.anchor();
    p.position = c.position();
    p.scroll = verticalScrollBar()->value();
    p.liveRender = liveRenderOn();
    return p;
}

void CheckboxTextView::unpark(ParkedNote &&note)
{
    m_doc = std::move(note.document);
    adoptDocument(m_doc.textDocument());
    m_expanded = std::move(note.expanded);
    m_sections = std::move(note.sections);
    m_lastCaretLine = note.lastCaretLine;
    m_lastCaret = note.lastCaret;
    if (!m_doc.readsAs(m_note->fileContent())) {
        // Written elsewhere while the tab was in the background: the file's text, styled anew.
        PerfSpan span("editorSetText", m_note->fileContent().size());
        loadText(m_note->fileContent());
    } else if (note.liveRender != liveRenderOn()) {
        // The caret line's raw markup follows the setting changed meanwhile.
        reapplyStyling(true);
    }
    const int n = document()->characterCount() - 1;
    QTextCursor c(document());
    c.setPosition(std::clamp(note.anchor, 0, n));
    c.setPosition(std::clamp(note.position, 0, n), QTextCursor::KeepAnchor);
    setTextCursor(c);
    verticalScrollBar()->setValue(note.scroll);
}

} // namespace mirvo

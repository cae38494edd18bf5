#include "ui/editor/view/CheckboxTextView.h"

#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "core/markdown/RestyleRange.h"
#include "core/markdown/TranscriptSections.h"
#include "core/perf/PerfSpan.h"
#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/view/EditorGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

TextRange unite(TextRange a, TextRange b)
{
    const qsizetype lo = std::min(a.location, b.location);
    const qsizetype hi = std::max(a.end(), b.end());
    return { lo, hi - lo };
}

} // namespace

CheckboxTextView::CheckboxTextView(QWidget *parent)
    : QTextEdit(parent)
    , m_colors(EditorColors::current())
{
    setObjectName(QStringLiteral("CheckboxTextView"));
    setAccessibleName(L("Note"));
    setAcceptRichText(false);
    // The document's own history would record every change of a paragraph's looks as a step;
    // the editor keeps its own (EditHistory).
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setMinimumWidth(int(EditorGeometry::kMinimumWidth));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QPalette pal = palette();
    for (QPalette::ColorRole role : { QPalette::Base, QPalette::Window })
        pal.setColor(role, m_colors.editorBackground);
    pal.setColor(QPalette::Text, m_colors.bodyText);
    pal.setColor(QPalette::Highlight, withAlpha(m_colors.palette.blue, 0.25));
    pal.setColor(QPalette::HighlightedText, m_colors.bodyText);
    setPalette(pal);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    setCursorWidth(2);
    // The pointer turns into a hand over what a click opens, also with no button held.
    viewport()->setMouseTracking(true);

    // Every document the view shows is its own child, so that the text edit never deletes one
    // that a background tab keeps.
    m_doc = NoteDocument(newDocument());
    adoptDocument(m_doc.textDocument());
    // As the text edit's own first document: no page size, so nothing is laid out before the
    // view is first shown at its real width.
    document()->setPageSize(QSizeF(0, 0));
    setColumnMargin(EditorGeometry::kMinimumMargin);

    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    connect(&m_nextSlice, &QTimer::timeout, this, [this] { styleNextSlice(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { styleShownLines(); });
    m_resizeSettle.setSingleShot(true);
    m_resizeSettle.setInterval(EditorGeometry::kResizeSettleMs);
    connect(&m_resizeSettle, &QTimer::timeout, this, [this] { endLiveResize(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &CheckboxTextView::onSelectionChanged);
    connect(this, &QTextEdit::selectionChanged, this, &CheckboxTextView::onSelectionChanged);
    // The "wikilink" command wrote "[[" itself: the note names follow as if it had been typed.
    connect(this, &CheckboxTextView::noteCompletionRequested, this,
        [this] { m_completion.start(EditorCompletion::Kind::note); });
}

CheckboxTextView::~CheckboxTextView() = default;

void CheckboxTextView::bind(OpenNote *note, ActiveEditor *active, std::function<EditorOptions()> options)
{
    m_note = note;
    m_options = std::move(options);
    if (active)
        active->set(this);
    if (!m_note)
        return;
    PerfSpan span("editorCreate", m_note->fileContent().size());
    m_doc.reloaded(m_note->editorReloadToken());
    m_documentNote = m_note->openedFile();
    // Memory follows the tab bar: a closed tab's document goes at once.
    connect(m_note, &OpenNote::openTabsChanged, this, [this] {
        if (m_note)
            m_parked.keepOnly(m_note->openTabs());
    });
    {
        QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
        loadText(m_note->fileContent());
        keepSelectionOutOfFrontmatter();
    }
    followOpenedFile();
}

void CheckboxTextView::followOpenedFile()
{
    // With no note open nothing would keep what is typed, so nothing can be typed.
    setReadOnly(m_note && !m_note->openedFile());
}

EditorOptions CheckboxTextView::options() const
{
    return m_options ? m_options() : EditorOptions {};
}

bool CheckboxTextView::liveRenderOn() const
{
    return options().liveRender;
}

StyleEnvironment CheckboxTextView::environment() const
{
    StyleEnvironment env;
    env.palette = m_colors.palette;
    return env;
}

// ---- the view update --------------------------------------------------------------------------

void CheckboxTextView::updateFromState()
{
    applyLineWidth(width());
    if (!m_note)
        return;
    const bool reloadDue = m_doc.reloadDue(m_note->editorReloadToken()) && !m_isEditing;
    if (reloadDue && m_documentNote != m_note->openedFile()) {
        switchNote();
    } else {
        if (m_documentNote != m_note->openedFile()) {
            m_documentNote = m_note->openedFile();
            m_expanded.clear();
        }
        if (reloadDue)
            reload();
    }
    followOpenedFile();
}

void CheckboxTextView::reload()
{
    m_doc.reloaded(m_note->editorReloadToken());
    QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
    m_completion.close();
    const qsizetype caret = textCursor().position();
    const int scroll = verticalScrollBar()->value();
    {
        PerfSpan span("editorSetText", m_note->fileContent().size());
        loadText(m_note->fileContent());
    }
    const int shift = m_note->pendingCaretShift();
    m_note->setPendingCaretShift(0);
    placeCaret(std::clamp<qsizetype>(caret + shift, 0, document()->characterCount() - 1));
    keepSelectionOutOfFrontmatter();
    // The visible part of the note stays where it was as far as the new text allows.
    verticalScrollBar()->setValue(scroll);
}

void CheckboxTextView::loadNote(const QString &raw)
{
    QScopedValueRollback<bool> replacing(m_isReplacingContent, true);
    loadText(raw);
    keepSelectionOutOfFrontmatter();
}

void CheckboxTextView::loadText(const QString &raw)
{
    // Loading is no edit: the undo history starts over with the new text, and a popover about
    // the old one goes.
    m_popovers.dismiss();
    const QString &text = m_doc.load(raw);
    m_lastCaretLine.reset();
    {
        PerfSpan span("editorRestyle", text.size());
        styleLoadedText(text);
    }
}

void CheckboxTextView::scrollToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    const qsizetype pos = line < 0 ? 0
        : block.isValid()          ? block.position()
                                   : document()->characterCount() - 1;
    placeCaret(pos);
    ensureCursorVisible();
}

// ---- text in and out --------------------------------------------------------------------------

QString CheckboxTextView::currentText() const
{
    return m_doc.fileText();
}

qsizetype CheckboxTextView::selectionLocation() const
{
    return m_doc.fileOffset(textCursor().selectionStart());
}

TextRange CheckboxTextView::caretLine() const
{
    const QTextCursor c = textCursor();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    const qsizetype n = document()->characterCount() - 1;
    const qsizetype start = first.position();
    const qsizetype end = std::min<qsizetype>(last.position() + last.length(), n);
    return { start, end - start };
}

// ---- styling -----------------------------------------------------------------------------------

void CheckboxTextView::reapplyStyling(bool fullRelayout)
{
    const QString text = normalizedText();
    // While a loaded note is still styled in slices, the part styled so far is restyled and the
    // slices do the rest.
    const qsizetype styledEnd = stylingPending()
        ? style(text, TextRange { 0, m_unstyledFrom.position() }, caretLineIfLive(), false).end()
        : style(text, std::nullopt).end();
    if (stylingPending())
        m_unstyledFrom.setPosition(int(std::max<qsizetype>(styledEnd, m_unstyledFrom.position())));
    moveCaretOutOfFoldedTranscript(std::nullopt);
    // Typed text never inherits a transcript's look here: the document's own character formats
    // stay plain and every look comes from the styler, which puts the space below a transcript
    // that ends the note on the line after it.
    if (fullRelayout)
        document()->markContentsDirty(0, stylingPending() ? int(styledEnd) : document()->characterCount());
}

void CheckboxTextView::restyleParagraph(TextRange range)
{
    if (document()->isEmpty())
        return;
    style(normalizedText(), range);
}

TextRange CheckboxTextView::style(const QString &text, std::optional<TextRange> requested)
{
    return style(text, requested, caretLineIfLive());
}

std::optional<TextRange> CheckboxTextView::caretLineIfLive() const
{
    return liveRenderOn() ? std::optional(caretLine()) : std::nullopt;
}

TextRange CheckboxTextView::style(
    const QString &text, std::optional<TextRange> requested, std::optional<TextRange> caret, bool afterEdit)
{
    const Projection projection = projectLooks(text, requested, caret, afterEdit);
    finishStyle(text, projection);
    return projection.applied;
}

CheckboxTextView::Projection CheckboxTextView::projectLooks(
    const QString &text, std::optional<TextRange> requested)
{
    return projectLooks(text, requested, caretLineIfLive(), true);
}

CheckboxTextView::Projection CheckboxTextView::projectLooks(
    const QString &text, std::optional<TextRange> requested, std::optional<TextRange> caret, bool afterEdit)
{
    const qsizetype n = text.size();
    StyledText styled(text);
    Projection out;
    if (requested) {
        const qsizetype loc = std::clamp<qsizetype>(requested->location, 0, n);
        const qsizetype len = std::clamp<qsizetype>(requested->length, 0, n - loc);
        const TextRange lines = styled.lineRange(TextRange { loc, len });
        out.range
            = afterEdit ? RestyleRange::around(lines, text) : RestyleRange::constructsAround(lines, text);
    }
    out.applied = out.range.value_or(TextRange { 0, n });
    {
        PerfSpan span("styleApply", out.applied.length);
        MarkdownStyler::applyStyling(styled, caret, out.range, m_expanded, environment());
    }
    out.extent = out.range ? StyleProjection::writtenExtent(styled, out.applied) : out.applied;
    QScopedValueRollback<bool> styling(m_styling, true);
    out.changes = StyleProjection::project(*document(), styled, out.applied, out.extent);
    return out;
}

void CheckboxTextView::finishStyle(const QString &text, const Projection &projection)
{
    applyBlockFormats(projection.changes);
    styleRecordingAnchor();
    layoutRecordingBox();
    m_sections = TranscriptSections::cached(text);
    ++m_restyles;
    // The layout repaints the text it moved; what is drawn behind the restyled lines is repainted
    // here. A full restyle may have changed any line; a slice below the shown lines changes nothing
    // shown.
    if (m_quietStyling)
        return;
    if (projection.range)
        repaintLines(projection.extent);
    else
        viewport()->update();
}

void CheckboxTextView::repaintLines(TextRange lines)
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QTextBlock first = document()->findBlock(int(lines.location));
    const QTextBlock last = document()->findBlock(int(std::max(lines.location, lines.end() - 1)));
    // Only lines laid out already are asked for their place: asking for another one would lay out
    // the note down to it (a restyle reaches as far as the spacing beside a transcript). A line
    // not laid out yet lies below what was painted.
    const auto laidOut = [](const QTextBlock &b) { return b.isValid() && b.layout()->lineCount() > 0; };
    if (!laidOut(first)) {
        viewport()->update();
        return;
    }
    // Chips, boxes and code grounds reach a little above and below their lines.
    const qreal reach = 16;
    const int scrolled = verticalScrollBar()->value();
    const qreal top = layout->blockBoundingRect(first).top() - reach;
    const qreal bottom = laidOut(last) ? layout->blockBoundingRect(last).bottom() + reach
                                       : qreal(scrolled + viewport()->height());
    viewport()->update(
        QRect(0, int(std::floor(top)) - scrolled, viewport()->width(), int(std::ceil(bottom - top)) + 1));
}

void CheckboxTextView::applyBlockFormats(const QList<StyleProjection::BlockFormatChange> &changes)
{
    if (changes.isEmpty())
        return;
    QScopedValueRollback<bool> styling(m_styling, true);
    QTextDocument *doc = document();
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const auto &change : changes) {
        const QTextBlock b = doc->findBlockByNumber(change.blockNumber);
        if (!b.isValid())
            continue;
        c.setPosition(b.position());
        c.setBlockFormat(change.format);
    }
    c.endEditBlock();
}

// ---- edits and the caret -----------------------------------------------------------------------

void CheckboxTextView::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    m_earlyStyle.reset();
    if (m_styling || m_isReplacingContent)
        return;
    m_pendingFrom = std::min<qsizetype>(m_pendingFrom.value_or(position), position);
    // The document lays the edit out right after this signal, over every line below it. Looks
    // given now are laid out in that same pass; given by the edit handler, after it, they would
    // take a second pass over the rest of the note. The block formats wait for the handler: the
    // document takes no edit before its layout.
    if (document()->isEmpty())
        return;
    const QTextCursor c = textCursor();
    const TextRange selection { c.selectionStart(), c.selectionEnd() - c.selectionStart() };
    EarlyStyle early { normalizedText(), unite(selection, { position, added }), {} };
    early.projection = projectLooks(early.text, early.requested);
    m_earlyStyle = std::move(early);
}

void CheckboxTextView::onContentsChanged()
{
    std::optional<EarlyStyle> early = std::exchange(m_earlyStyle, std::nullopt);
    if (m_styling || m_isReplacingContent || !m_pendingFrom)
        return;
    const qsizetype from = *std::exchange(m_pendingFrom, std::nullopt);
    QString text = early ? early->text : normalizedText();
    auto edit = m_doc.changeSince(text, from);
    const qsizetype inserted = edit ? edit->inserted.size() : 0;
    if (edit && refuseFrontmatterEdit(*edit))
        return;
    // The edit may have been given a line of its own below the block.
    if (edit && edit->inserted.size() != inserted)
        text = normalizedText();
    m_doc.setHandledText(text);
    if (!edit)
        return;
    ++m_textChanges;
    if (!m_applyingHistory)
        m_doc.history().record(*edit, m_typing);
    textDidChange(text, { edit->position, edit->inserted.size() }, early ? &*early : nullptr);
}

void CheckboxTextView::textDidChange(const QString &text, TextRange edited, const EarlyStyle *early)
{
    {
        QScopedValueRollback<bool> editing(m_isEditing, true);
        if (m_note)
            m_note->noteEdited(m_doc.onlyLineFeeds() ? text : currentText());
        // The edited lines as well as the caret's: a line split by a return keeps its first half.
        const QTextCursor c = textCursor();
        const TextRange selection { c.selectionStart(), c.selectionEnd() - c.selectionStart() };
        const TextRange requested = unite(selection, edited);
        // The looks given before the layout stand when they were worked out on this text for
        // these lines.
        if (early && early->requested == requested && early->text.constData() == text.constData()
            && early->text.size() == text.size())
            finishStyle(text, early->projection);
        else
            style(text, requested);
        m_lastCaretLine = caretLine();
        m_lastCaret = c.position();
    }
    // A reload asked for while the edit was handed over happens now.
    if (m_note && m_doc.reloadDue(m_note->editorReloadToken()))
        updateFromState();
}

void CheckboxTextView::undo()
{
    if (const auto step = m_doc.history().takeUndo())
        applyStep(*step, true);
}

void CheckboxTextView::redo()
{
    if (const auto step = m_doc.history().takeRedo())
        applyStep(*step, false);
}

void CheckboxTextView::applyStep(const EditHistory::Step &step, bool undoing)
{
    QScopedValueRollback<bool> applying(m_applyingHistory, true);
    QTextCursor c(document());
    c.beginEditBlock();
    qsizetype caret = 0;
    auto replace = [&](const EditHistory::Edit &e, const QString &out, const QString &in) {
        c.setPosition(int(e.position));
        c.setPosition(int(e.position + out.size()), QTextCursor::KeepAnchor);
        c.insertText(in);
        caret = e.position + in.size();
    };
    if (undoing) {
        for (auto it = step.crbegin(); it != step.crend(); ++it)
            replace(*it, it->inserted, it->removed);
    } else {
        for (const auto &e : step)
            replace(e, e.removed, e.inserted);
    }
    c.endEditBlock();
    placeCaret(caret);
    ensureCursorVisible();
}

void CheckboxTextView::onSelectionChanged()
{
    // The document moves the caret in the middle of an edit, before the edit is handed over
    // (m_pendingFrom); the edit handler restyles then.
    if (m_isEditing || m_isReplacingContent || m_styling || m_pendingFrom)
        return;
    // A selection from inside a task's box takes the whole prefix; the caret entering a folded
    // transcript unfolds it. A selection set anew has been handled by the change it caused.
    if (m_keys.selectionChanged())
        return;
    const QTextCursor cursor = textCursor();
    // Typing goes on as one undo step while the caret stays where the last edit left it.
    if (cursor.hasSelection() || cursor.position() != m_lastCaret)
        m_doc.history().breakTyping();
    m_lastCaret = cursor.position();
    if (!liveRenderOn())
        return;
    const TextRange line = caretLine();
    if (m_lastCaretLine && *m_lastCaretLine == line)
        return;
    std::optional<TextRange> old = m_lastCaretLine;
    if (old && old->end() > document()->characterCount() - 1)
        old.reset();
    m_lastCaretLine = line;
    // A table the caret left straightens itself; the edit restyles the table, the caret's line
    // follows. Undo and redo put the text back as it was, unaligned tables included.
    if (old && !m_applyingHistory && m_commands.alignTableOnLeave(*old)) {
        m_lastCaretLine = caretLine();
        restyleParagraph(*m_lastCaretLine);
        return;
    }
    // Until the caret first moves, the line the load styled as the caret's gets its looks back
    // (a table there is left as it is: no edit was made).
    if (!old && m_loadCaretLine && m_loadCaretLine->end() <= document()->characterCount() - 1)
        old = m_loadCaretLine;
    if (!old) {
        restyleParagraph(line);
    } else if (old->end() < line.location || line.end() < old->location) {
        restyleParagraph(*old);
        restyleParagraph(line);
    } else {
        restyleParagraph(unite(*old, line));
    }
}

void CheckboxTextView::setExpandedTranscripts(const QSet<int> &expanded)
{
    m_expanded = expanded;
    reapplyStyling(true);
}

void CheckboxTextView::moveCaretOutOfFoldedTranscript(std::optional<qsizetype> previous)
{
    const QTextCursor c = textCursor();
    if (c.hasSelection() || m_sections.isEmpty())
        return;
    // Folded bodies are invisible blocks: a caret on a visible one is fine as it is.
    if (c.block().isVisible())
        return;
    const QString text = normalizedText();
    const auto target = EditorGeometry::caretOutOfFold(text, c.position(), m_sections, m_expanded, previous);
    if (!target || *target == c.position())
        return;
    QScopedValueRollback<bool> styling(m_styling, true);
    placeCaret(*target);
    m_lastCaret = *target;
}

} // namespace mirvo

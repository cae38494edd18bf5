/*
 * Follows what is typed after "/", "@" or "[[" and offers matching rows in the popup. m_kind and
 * m_anchor hold the open completion: start sets them, refresh checks after further typing that the
 * trigger still stands at the anchor and filters the rows again, and close or apply resets m_kind.
 * While the list is up, keyPress takes its keys; a chosen row returns through onConfirm to apply,
 * which replaces the text from the anchor to the caret. Following a wikilink is separate and
 * shares only the note source.
 */
#include "ui/editor/input/EditorCompletion.h"

#include "core/appstate/SearchFold.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/markdown/DateWords.h"
#include "ui/editor/EditorSurface.h"
#include "ui/editor/SlashItem.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace mirvo {

namespace {

constexpr qsizetype kMaxNoteRows = 30;

// Has to agree with the length of trigger(): start places the anchor with this number, refresh
// finds the query with that string.
qsizetype triggerLength(EditorCompletion::Kind kind)
{
    return kind == EditorCompletion::Kind::note ? 2 : 1;
}

QString trigger(EditorCompletion::Kind kind)
{
    switch (kind) {
    case EditorCompletion::Kind::slash:
        return QStringLiteral("/");
    case EditorCompletion::Kind::date:
        return QStringLiteral("@");
    case EditorCompletion::Kind::note:
        break;
    }
    return QStringLiteral("[[");
}

// Covers the Unicode separators too, because QTextCursor::selectedText() gives a block break as
// U+2029, not as "\n".
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Whether a query typed after the trigger still belongs to it: a note name ends at "]" or a line
// break, a command or date word at any white space.
bool queryEnds(EditorCompletion::Kind kind, const QString &query)
{
    // "Plan b" is still a query for a note name, but the blank ends a command or a date word.
    for (const QChar c : query) {
        if (isLineBreak(c))
            return true;
        if (kind == EditorCompletion::Kind::note ? c == u']' : c.isSpace())
            return true;
    }
    return false;
}

struct ShorthandHint
{
    const char *text; // looked up when `lookUp` is set
    const char *hintKey;
    bool lookUp = false;
};

// The typing shortcuts the slash list shows below the commands, as a reminder.
const ShorthandHint kShorthandHints[] = {
    { "@heute · @morgen · @übermorgen", "becomes >Date" },
    { "@montag … @sonntag", "next weekday" },
    { "!! · !!!", "High / highest priority" },
    { "* at line start", "becomes a task", true },
    { ">2026-07-30 9:00-10:00", "Date/time for the task" },
};

} // namespace

EditorCompletion::EditorCompletion(EditorSurface &view)
    : m_view(view)
    , m_popup(&view.textEdit())
{ }

QDate EditorCompletion::today() const
{
    // A date function that has been set takes the place of the system date.
    return m_today ? m_today() : QDate::currentDate();
}

// ---- the hand-off from the keyboard -------------------------------------------------------------

void EditorCompletion::inserted(const QString &text)
{
    if (text == u"/") {
        start(Kind::slash);
    } else if (text == u"@") {
        start(Kind::date);
    } else if (text == u"[") {
        const qsizetype caret = m_view.textEdit().textCursor().position();
        const QTextDocument &doc = *m_view.textEdit().document();
        // The caret already stands behind the new character: at caret 5 the two brackets have to
        // be at 3 and 4. A single "[" may belong to a query under way, so it only refreshes.
        if (caret >= 2 && doc.characterAt(int(caret - 2)) == u'[' && doc.characterAt(int(caret - 1)) == u'[')
            start(Kind::note);
        else
            refresh();
    } else {
        refresh();
    }
}

bool EditorCompletion::keyPress(const QKeyEvent &e)
{
    // m_kind alone is not enough: it stays set when start found no rows to show, and while the
    // list is hidden for an inactive window. The keys are not taken then.
    if (!m_kind || !m_popup.isShown())
        return false;
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        m_popup.confirmSelection();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Down:
        m_popup.moveSelection(1);
        return true;
    case Qt::Key_Up:
        m_popup.moveSelection(-1);
        return true;
    default:
        return false;
    }
}

// ---- opening, following, closing ----------------------------------------------------------------

QString EditorCompletion::lineStartToCaret(qsizetype caret) const
{
    // Looks up the block of the character just typed, at caret - 1; start has made sure that the
    // caret is above 0.
    const QTextBlock block = m_view.textEdit().document()->findBlock(int(caret - 1));
    return block.text().left(caret - block.position());
}

void EditorCompletion::start(Kind kind)
{
    const qsizetype caret = m_view.textEdit().textCursor().position();
    if (caret <= 0)
        return;
    // A slash opens the command list only alone at the start of its line (after blanks at most).
    if (kind == Kind::slash && lineStartToCaret(caret).trimmed() != u"/")
        return;
    m_kind = kind;
    // The anchor is the trigger's first character: with the caret at 7 after "[[" it is 5. It has
    // to be set before the list is shown, as screenPoint reads it.
    m_anchor = caret - triggerLength(kind);
    m_popup.onConfirm = [this](const CompletionItem &item) { apply(item); };
    m_popup.show(items(kind, QString()), screenPoint());
}

void EditorCompletion::refresh()
{
    if (!m_kind)
        return;
    const QTextDocument &doc = *m_view.textEdit().document();
    // characterCount() includes the document's closing block separator, which is not text.
    const qsizetype length = doc.characterCount() - 1;
    const qsizetype caret = m_view.textEdit().textCursor().position();
    const QString typedTrigger = trigger(*m_kind);
    const qsizetype queryStart = m_anchor + typedTrigger.size();
    // A caret moved back before or into the trigger closes the list, as does a trigger that was
    // deleted or overwritten, which the loop below finds.
    bool triggerThere = m_anchor >= 0 && queryStart <= length && caret >= queryStart;
    for (qsizetype i = 0; triggerThere && i < typedTrigger.size(); ++i)
        triggerThere = doc.characterAt(int(m_anchor + i)) == typedTrigger.at(i);
    if (!triggerThere) {
        close();
        return;
    }
    // A cursor of its own reads the query, so the caret and selection on the view are not touched.
    QTextCursor c(m_view.textEdit().document());
    c.setPosition(int(queryStart));
    c.setPosition(int(caret), QTextCursor::KeepAnchor);
    const QString query = c.selectedText();
    if (queryEnds(*m_kind, query)) {
        close();
        return;
    }
    const QList<CompletionItem> rows = items(*m_kind, query);
    // A query that matches nothing ends the completion for good: close resets m_kind, so deleting
    // the wrong letter does not bring the list back; the trigger has to be typed again.
    if (std::none_of(rows.cbegin(), rows.cend(), [](const CompletionItem &r) { return r.selectable; })) {
        close();
        return;
    }
    m_popup.update(rows);
}

void EditorCompletion::close()
{
    m_kind.reset();
    m_popup.close();
}

// ---- rows ---------------------------------------------------------------------------------------

QList<CompletionItem> EditorCompletion::items(Kind kind, const QString &query) const
{
    // Compared as the vault search compares: letter case, diacritics and variation selectors
    // folded away, so that "proj" finds "Pröjekt".
    const QString folded = SearchFold::fold(query);
    // An empty query matches every text, which is how start gets the full list.
    auto contains = [&folded](const QString &text) {
        return folded.isEmpty() || SearchFold::fold(text).contains(folded);
    };
    QList<CompletionItem> rows;
    switch (kind) {
    case Kind::slash:
        for (const SlashItem &item : SlashItem::all()) {
            if (contains(item.title) || contains(item.id) || contains(item.hint))
                rows.append({ item.id, item.title, item.hint, item.symbol, true });
        }
        // The reminder rows appear only for the bare "/". They cannot be chosen, so they never
        // reach apply.
        if (query.isEmpty()) {
            rows.append(
                { QStringLiteral("__header"), L("Shortcuts while typing"), QString(), QString(), false });
            for (const ShorthandHint &h : kShorthandHints) {
                const QString text = h.lookUp ? L(h.text) : QString::fromUtf8(h.text);
                rows.append({ QStringLiteral("__hint-") + text, text, L(h.hintKey), QString(), false });
            }
        }
        break;
    case Kind::date: {
        const QDate base = today();
        // The typed word and its translated label both match, and the hint shows the day the row
        // would insert.
        for (const DateWords::Entry &entry : DateWords::table()) {
            const QString label = L(entry.labelKey);
            if (!contains(entry.word) && !contains(label))
                continue;
            const auto day = DateWords::resolveDateWord(entry.word, base);
            const QString hint = day ? CalendarService::displayShortDay(day->startOfDay()) : QString();
            rows.append({ entry.word, label, hint, QStringLiteral("calendar"), true });
        }
        break;
    }
    case Kind::note: {
        const QList<NoteMeta> *notes = m_sources.notes ? m_sources.notes() : nullptr;
        if (!notes)
            break;
        // Large vaults: the filter stops at the last row shown.
        for (const NoteMeta &note : *notes) {
            if (!contains(note.name))
                continue;
            // The name of the folder that holds the note tells notes of the same name apart:
            // "/vault/Work/Plan.md" gives "Work".
            const QString folder = QFileInfo(QFileInfo(note.url).path()).fileName();
            rows.append({ note.name, note.name, folder, QStringLiteral("doc.text"), true });
            if (rows.size() == kMaxNoteRows)
                break;
        }
        break;
    }
    }
    return rows;
}

// ---- applying a row -----------------------------------------------------------------------------

bool EditorCompletion::replace(qsizetype from, qsizetype to, const QString &with)
{
    // A chosen row is a step of its own: one undo takes it back to what was typed.
    return m_view.replaceText({ from, to - from }, with, from + with.size());
}

void EditorCompletion::apply(const CompletionItem &item)
{
    if (!m_kind)
        return;
    const qsizetype caret = m_view.textEdit().textCursor().position();
    const qsizetype length = m_view.textEdit().document()->characterCount() - 1;
    // The text or the caret may have changed since the list opened; a range that no longer makes
    // sense closes the completion and leaves the text alone.
    if (caret < m_anchor || m_anchor < 0 || m_anchor >= length) {
        close();
        return;
    }
    const Kind kind = *m_kind;
    // Reset before the text changes, so that a refresh set off by the edit returns at once instead
    // of following the inserted text as a query.
    m_kind.reset();
    switch (kind) {
    case Kind::slash:
        // The command runs on the line without its "/", also when the view refused to delete it.
        replace(m_anchor, caret, QString());
        m_view.applyBlockCommand(item.id);
        break;
    case Kind::date:
        // The word is resolved again at the moment of choosing, and the range starts at the
        // anchor, so the "@" is replaced along with the query.
        if (const auto day = DateWords::resolveDateWord(item.id, today()))
            replace(m_anchor, caret,
                QStringLiteral(">") + CalendarService::formatDate(*day) + QStringLiteral(" "));
        break;
    case Kind::note:
        // The typed "[[" lies inside the range and is therefore written anew. With the anchor at
        // 5, "[[pro" up to caret 10 becomes "[[Projekt]]", and the end position handed on is 5 +
        // 11 = 16.
        replace(m_anchor, caret, QStringLiteral("[[") + item.id + QStringLiteral("]]"));
        break;
    }
}

QPoint EditorCompletion::screenPoint() const
{
    // Measured at the anchor, not at the caret, so the list lines up with the trigger. The clamp
    // keeps the position inside the document, where setPosition accepts it.
    QTextCursor c(m_view.textEdit().document());
    c.setPosition(
        int(std::clamp<qsizetype>(m_anchor, 0, m_view.textEdit().document()->characterCount() - 1)));
    // bottom() is the last pixel inside the rectangle: + 1 reaches its lower edge and 4 more leave
    // a gap below the line.
    const QRect r = m_view.textEdit().cursorRect(c);
    return m_view.textEdit().viewport()->mapToGlobal(QPoint(r.left(), r.bottom() + 1 + 4));
}

void EditorCompletion::openWikilink(const QString &name)
{
    const QList<NoteMeta> *notes = m_sources.notes ? m_sources.notes() : nullptr;
    if (!notes)
        return;
    for (const NoteMeta &note : *notes) {
        // The first note whose name matches in any letter case wins. The search ends there even
        // when no open callback is set, so the message below appears only when no note has the
        // name.
        if (note.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (m_sources.open)
                m_sources.open(note.url);
            return;
        }
    }
    if (m_sources.status)
        m_sources.status(L("Note \"%@\" doesn't exist.", name));
}

} // namespace mirvo

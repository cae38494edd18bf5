#pragma once

#include "core/vault/NoteMeta.h"
#include "ui/editor/input/CompletionItem.h"
#include "ui/editor/input/CompletionPopup.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;

namespace mirvo {

class EditorSurface;

// The editor's completion: the list that a "/" alone at a line's start (block commands), an "@"
// (date words) or "[[" (note names) opens under the trigger, filtered by what is typed after it,
// and the text a chosen row becomes. The keyboard hands every insertion and deletion here and
// offers every key first, so that Up, Down, Return, Tab and Escape work the list while it is up.
class EditorCompletion
{
public:
    enum class Kind { slash, date, note };

    // What the completion reads of the application: the notes of all vaults sorted by name, how a
    // note is opened and where a message goes. Unset parts count as no notes and no state.
    struct Sources
    {
        std::function<const QList<NoteMeta> *()> notes;
        std::function<void(const QString &path)> open;
        std::function<void(const QString &text)> status;
    };

    explicit EditorCompletion(EditorSurface &view);

    void setSources(Sources sources) { m_sources = std::move(sources); }
    // The day the date words count from (today unless a test fixes it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // After text came in: the triggers open their list, anything else filters the open one.
    void inserted(const QString &text);
    // After text went away: the open list follows or closes.
    void deleted() { refresh(); }
    // Whether the key worked the list (it then must not reach the text).
    bool keyPress(const QKeyEvent &e);

    // Opens the list of a kind at the trigger just typed before the caret.
    void start(Kind kind);
    // Filters the open list anew from the text typed since the trigger, or closes it.
    void refresh();
    // Ends the completion: the list goes until a trigger is typed again.
    void close();
    // The rows of a kind for a query.
    QList<CompletionItem> items(Kind kind, const QString &query) const;
    // Applies a chosen row; the list calls it.
    void apply(const CompletionItem &item);
    // Where the list hangs: just below the trigger's first character, in global coordinates.
    QPoint screenPoint() const;
    // Opens the first note of that name, letter case aside; a message when there is none.
    void openWikilink(const QString &name);

    std::optional<Kind> kind() const { return m_kind; }
    qsizetype anchor() const { return m_anchor; }
    CompletionPopup &popup() { return m_popup; }

private:
    QDate today() const;
    QString lineStartToCaret(qsizetype caret) const;
    bool replace(qsizetype from, qsizetype to, const QString &with);

    EditorSurface &m_view;
    CompletionPopup m_popup;
    std::optional<Kind> m_kind;
    qsizetype m_anchor = 0;
    Sources m_sources;
    std::function<QDate()> m_today;
};

} // namespace mirvo

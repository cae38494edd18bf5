#pragma once

#include "ui/editor/input/CompletionItem.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QListWidget;
class QWidget;

namespace mirvo {

// The small floating list under the caret while a slash command, a date word or a note name is
// completed. It never takes the focus: the editor keeps it and forwards the list keys (moving the
// highlighted row, choosing it); the chosen row comes back through `onConfirm`. A click chooses a
// row at once. The list hides while its window is inactive and comes back with it.
class CompletionPopup : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kMaxHeight = 300;
    static constexpr int kScreenMargin = 8;
    // How far above the trigger's point the list's bottom edge stays when it opens upwards.
    static constexpr int kFlipGap = 20;

    // The list is a window of its own that belongs to the editor's window.
    explicit CompletionPopup(QWidget *editor);
    ~CompletionPopup() override;

    // Shows the rows with the list's top left corner at `below` (global coordinates), inside the
    // available area of the editor's screen: moved in from the right and left edges, and opened
    // above the point when it would reach past the bottom. No rows close the list.
    void show(const QList<CompletionItem> &items, QPoint below);
    // New rows for the list, top edge kept; a hidden list stays hidden.
    void update(const QList<CompletionItem> &items);
    void close();

    // Moves the highlight by `step` rows, wrapping around, over rows that cannot be chosen.
    void moveSelection(int step);
    // Chooses the highlighted row: the list closes, then onConfirm gets the row.
    void confirmSelection();

    const QList<CompletionItem> &items() const { return m_items; }
    // The highlighted row, -1 for none.
    int selectedRow() const;
    // Whether the list is up (shown, not hidden for an inactive window).
    bool isShown() const;
    // The height of the list for a number of rows.
    static int heightFor(qsizetype rows);
    // The list's window and the list in it, for tests that look at them or click a row.
    QWidget *panel() const { return m_panel; }
    QListWidget *list() const { return m_list; }

    std::function<void(const CompletionItem &)> onConfirm;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QList<CompletionItem> &items);
    void selectFirstSelectable();
    void selectRow(int row);
    void rowClicked(int row);
    void watchWindow();

    QPointer<QWidget> m_editor;
    // A plain widget: the event filter compares it with objects that may be half destroyed, which
    // a QPointer to a subclass would downcast.
    QPointer<QWidget> m_panel;
    QListWidget *m_list;
    QList<CompletionItem> m_items;
    QPointer<QWidget> m_watchedWindow;
    // Hidden because the editor's window went inactive, to come back when it is active again.
    bool m_hiddenForInactive = false;
};

} // namespace mirvo

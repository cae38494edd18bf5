#pragma once

#include "recording/library/RecordingItem.h"
#include "ui/recording/RecordingsLibrary.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace mirvo {

class QuietButton;
class RecordingRow;
class RecordingSetupCard;
class RecordingsListModel;

// The recordings of every vault in one list, with what can be done with them: play, show in the
// file manager, go to the note, transcribe, move to the trash. It lives in a window of its own
// (RecordingsWindowController) or inline in the note pane while the browse scope is the
// recordings; inline it has a close button and no keyboard shortcut for the trash. The list is
// read when the view appears, on the reload button and after a move to the trash, never in the
// background.
class RecordingsLibraryView : public QWidget
{
    Q_OBJECT
public:
    RecordingsLibraryView(const RecordingPorts &ports, bool inlineShown, QWidget *parent = nullptr);
    ~RecordingsLibraryView() override;

    bool isInline() const { return m_inline; }
    const QList<RecordingItem> &items() const;
    // The selected recordings, in list order.
    QList<RecordingItem> selected() const;
    // Selects exactly the recordings at these rows.
    void select(const QList<int> &rows);

    void reload();
    // The menu for a right click on the row: the whole selection when the row belongs to it,
    // else the row alone. Not shown; the caller pops it up or triggers its actions.
    QMenu *contextMenuForRow(int row);
    // Asks whether the selection goes to the trash; the question stays open without blocking.
    void confirmTrash();
    QMessageBox *trashConfirmation() const { return m_confirmation; }

    QString footerText() const;
    QListView &list() const { return *m_list; }
    RecordingRow &rowPainter() const { return *m_rows; }
    RecordingSetupCard &setupCard() const { return *m_setupCard; }
    bool emptyStateShown() const;
    QLabel &countLabel() const { return *m_count; }
    QToolButton &reloadButton() const { return *m_reload; }
    // Inline only; none in the window.
    QToolButton *closeButton() const { return m_close; }
    QuietButton &trashButton() const { return *m_trash; }
    QPushButton &playButton() const { return *m_play; }
    QPushButton &transcribeButton() const { return *m_transcribe; }
    QPushButton &goToNoteButton() const { return *m_goToNote; }
    // The footer's button drawn as the main action.
    QPushButton *prominentButton() const;

signals:
    // "Go to note" opened a recording's note in the main window.
    void noteOpened();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildEmptyState();
    QWidget *buildFooter();
    void followSelection();
    void showContextMenu(const QPoint &at);
    void trashSelected();
    void goToNote(const QList<RecordingItem> &items);
    // The items at the rows, in list order.
    QList<RecordingItem> rows(QList<int> rowNumbers) const;

    RecordingPorts m_ports;
    bool m_inline;
    RecordingsLibrary m_library;
    RecordingsListModel *m_model = nullptr;
    RecordingRow *m_rows = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_reload = nullptr;
    QToolButton *m_close = nullptr;
    RecordingSetupCard *m_setupCard = nullptr;
    QStackedWidget *m_content = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_footerText = nullptr;
    QuietButton *m_trash = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_transcribe = nullptr;
    QPushButton *m_goToNote = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace mirvo

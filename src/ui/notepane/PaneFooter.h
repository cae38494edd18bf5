#pragma once

#include "ui/notepane/NotePanePorts.h"

#include <QWidget>

#include <optional>

class QStackedWidget;
class QToolButton;

namespace mirvo {

class StatusLine;

// The foot of the editor pane. With a note open (and no list in its place) it names the note
// (a button that shows it in the file manager), carries the status line and the buttons that copy
// the note's path and move it to the vault's trash; otherwise it is the status line alone.
class PaneFooter : public QWidget
{
    Q_OBJECT
public:
    explicit PaneFooter(NotePanePorts ports, QWidget *parent = nullptr);

    // The note row for `note`, or the status line alone when there is none.
    void follow(const std::optional<QString> &note);

    bool showsNoteRow() const;
    QToolButton &noteButton() { return *m_noteButton; }
    QToolButton &copyButton() { return *m_copy; }
    QToolButton &trashButton() { return *m_trash; }
    StatusLine &statusLine();

private:
    NotePanePorts m_ports;
    std::optional<QString> m_note;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_noteRow = nullptr;
    QToolButton *m_noteButton = nullptr;
    QToolButton *m_copy = nullptr;
    QToolButton *m_trash = nullptr;
    StatusLine *m_rowStatus = nullptr;
    StatusLine *m_plainStatus = nullptr;
};

} // namespace mirvo

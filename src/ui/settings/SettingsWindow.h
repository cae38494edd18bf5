#pragma once

#include "core/config/SettingsWorkingCopy.h"

#include <QWidget>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace mirvo {

class AppState;

// The settings window: the panes listed on the left, the chosen one on the right, "Cancel" and
// "Save" below. It loads its own copy of the settings from the configuration when it opens; the
// panes edit that copy, and only Save hands it to the state, which writes the file. There is one
// window: opening it again raises it as it is.
class SettingsWindow : public QWidget
{
    Q_OBJECT
public:
    // The panes' ids.
    static const QString storage;
    static const QString calendar;
    static const QString notes;
    static const QString transcription;
    static const QString aiConnection;
    static const QString lab;
    static const QString about;

    // Opens the window (or raises the open one) at the pane; an unknown or empty id keeps the
    // pane shown (the first one for a new window).
    static SettingsWindow *open(AppState &state, const QString &pane = {});
    // The open window; none when it is closed.
    static SettingsWindow *current();

    SettingsWindow(AppState &state, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    void showPane(const QString &id);
    QString currentPane() const;
    QWidget *pane(const QString &id) const;
    QListWidget *paneList() const { return m_list; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    SettingsWorkingCopy &copy() { return m_copy; }

    void save();

private:
    struct PaneEntry
    {
        QString id;
        QString title;
        std::function<QWidget *(SettingsWindow &)> make;
    };
    // Every pane in list order; a new pane is one more entry.
    static std::vector<PaneEntry> paneEntries();

    AppState &m_state;
    SettingsWorkingCopy m_copy;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
    QStringList m_ids;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace mirvo

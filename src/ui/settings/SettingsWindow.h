#pragma once

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/AppLanguage.h"
#include "ui/settings/SettingsPorts.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QStackedWidget;

namespace mirvo {

// The settings window: the panes listed on the left, the chosen one on the right, "Cancel" and
// "Save" below. It loads its own copy of the settings from the configuration when it opens; the
// panes edit that copy, and only Save hands it to the configuration port, which writes the file. There is one
// window: opening it again raises it as it is. The pane shown is the navigation's, so it is still the
// same one when the window opens again.
class SettingsWindow : public QDialog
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
    // pane the navigation holds. An open window keeps the ports it was opened with.
    static SettingsWindow *open(const SettingsPorts &ports, const QString &pane = {});
    // The open window; none when it is closed.
    static SettingsWindow *current();

    explicit SettingsWindow(const SettingsPorts &ports, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    void showPane(const QString &id);
    QString currentPane() const;
    QWidget *pane(const QString &id) const;
    QListWidget *paneList() const { return m_list; }
    QSplitter *splitter() const { return m_splitter; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Why the last Save wrote nothing; hidden while there is no such reason.
    QLabel *problemLabel() const { return m_problem; }
    SettingsWorkingCopy &copy() { return m_copy; }
    // The interface language chosen in the window; it takes effect at the next start.
    AppLanguage &language() { return m_language; }

    // Writes the copy into the configuration and hands it to the configuration port; the window stays open. A
    // folder that leads out of the vault is refused instead: the window says so above its buttons,
    // shows the Notes pane and writes nothing; false then.
    bool apply();
    // apply(), then closes the window.
    void save();
    // apply(), then starts the program anew so that the language chosen takes effect. When the new
    // instance cannot be started this one stays and says so in the status line.
    void saveAndRestart();

private:
    struct PaneEntry
    {
        QString id;
        QString title;
        QString symbol;
        std::function<QWidget *(SettingsWindow &)> make;
    };
    // Every pane in list order, the order of SettingsPane; a new pane is one more entry.
    static std::vector<PaneEntry> paneEntries();
    void followState();

    SettingsPorts m_ports;
    SettingsWorkingCopy m_copy;
    AppLanguage m_language;
    QSplitter *m_splitter = nullptr;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
    QStringList m_ids;
    QLabel *m_problem = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace mirvo

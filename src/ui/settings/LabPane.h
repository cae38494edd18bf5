#pragma once

#include "ui/settings/SettingsForm.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mirvo {

class LanguageModelSections;
class ToggleSwitch;
struct SettingsWorkingCopy;

// The settings window's pane "Lab": the optional features: the local language model, assistants creating
// tasks, the Development menu, the link graph, Git auto-commit, the cover search key and the command line.
// Its controls edit the window's copy of the settings, which only Save writes; only "Copy program path"
// acts at once.
class LabPane : public QWidget
{
    Q_OBJECT
public:
    explicit LabPane(SettingsWorkingCopy &copy, QWidget *parent = nullptr);

    LanguageModelSections *languageModel() const { return m_languageModel; }
    ToggleSwitch *taskCreateSwitch() const { return m_taskCreate; }
    ToggleSwitch *developerMenuSwitch() const { return m_developerMenu; }
    QLabel *developmentFooter() const { return m_developmentFooter; }
    ToggleSwitch *graphSwitch() const { return m_graph; }
    ToggleSwitch *gitSwitch() const { return m_git; }
    QLineEdit *keyField() const { return m_key; }
    QPushButton *removeKeyButton() const { return m_removeKey; }
    QLabel *coverFooter() const { return m_coverFooter; }
    QPushButton *copyPathButton() const { return m_copyPath; }

private:
    // A section of one switch that edits `field`; its footer is handed out when asked for.
    ToggleSwitch *addSwitchSection(const QString &header, const QString &footer, const QString &label,
        bool &field, const SettingsForm::Column &column, QLabel **footerLabel = nullptr);
    void buildCoverSearch(const SettingsForm::Column &column);
    void buildCommandLine(const SettingsForm::Column &column);
    // "Remove key" is there only while the field holds more than blanks.
    void followKey();

    SettingsWorkingCopy &m_copy;
    LanguageModelSections *m_languageModel = nullptr;
    ToggleSwitch *m_taskCreate = nullptr;
    ToggleSwitch *m_developerMenu = nullptr;
    QLabel *m_developmentFooter = nullptr;
    ToggleSwitch *m_graph = nullptr;
    ToggleSwitch *m_git = nullptr;
    QLineEdit *m_key = nullptr;
    QPushButton *m_removeKey = nullptr;
    QLabel *m_coverFooter = nullptr;
    QPushButton *m_copyPath = nullptr;
};

} // namespace mirvo

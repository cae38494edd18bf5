#pragma once

#include "ui/support/DiagnosticsPorts.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mirvo {

class AppLanguage;
class PathLabel;
struct SettingsWorkingCopy;

// The settings window's pane "About": the interface language, the version and update channel, where the
// configuration lives, privacy and the diagnostics archive. The language and channel edit the window's
// choices, which only Save writes; "Save and restart", "Check now" and "Save diagnostics…" act at once.
class AboutPane : public QWidget
{
    Q_OBJECT
public:
    // The configuration and the diagnostics archive come through `diagnostics`.
    AboutPane(SettingsWorkingCopy &copy, AppLanguage &language, const DiagnosticsPorts &diagnostics,
        std::function<void()> saveAndRestart, QWidget *parent = nullptr);

    QComboBox *languageBox() const { return m_languageBox; }
    QWidget *restartRow() const { return m_restartRow; }
    QPushButton *restartButton() const { return m_restart; }
    QToolButton *stableSegment() const { return m_stable; }
    QToolButton *betaSegment() const { return m_beta; }
    QPushButton *checkButton() const { return m_check; }
    QLabel *lastResultLabel() const { return m_lastResult; }
    QLabel *versionLabel() const { return m_version; }
    PathLabel *configPathLabel() const { return m_configPath; }
    QLabel *vaultLabel() const { return m_vault; }
    QPushButton *diagnosticsButton() const { return m_diagnostics; }
    // Why the last "Save diagnostics…" saved nothing; hidden while there is no such reason.
    QWidget *diagnosticsErrorLine() const { return m_diagnosticsError; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLanguage(QWidget *content);
    void buildUpdates(QWidget *content);
    void buildConfiguration(QWidget *content);
    void buildPrivacy(QWidget *content);
    void buildSupport(QWidget *content);
    void followLanguage();
    void followLastResult();
    void checkNow();

    SettingsWorkingCopy &m_copy;
    AppLanguage &m_language;
    DiagnosticsPorts m_diagnosticsPorts;
    std::function<void()> m_saveAndRestart;
    QComboBox *m_languageBox = nullptr;
    QWidget *m_restartRow = nullptr;
    QPushButton *m_restart = nullptr;
    QLabel *m_version = nullptr;
    QToolButton *m_stable = nullptr;
    QToolButton *m_beta = nullptr;
    QPushButton *m_check = nullptr;
    QLabel *m_lastResult = nullptr;
    PathLabel *m_configPath = nullptr;
    QLabel *m_vault = nullptr;
    QPushButton *m_diagnostics = nullptr;
    QWidget *m_diagnosticsError = nullptr;
};

} // namespace mirvo

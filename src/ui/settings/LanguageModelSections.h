#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace mirvo {

class LanguageModelClient;
class LanguageModelLog;
class LanguageModelRows;
class LlamaModelStore;
class ToggleSwitch;
struct LanguageModelResult;
struct SettingsWorkingCopy;

// The local language model's settings at the top of the "Lab" pane: the switch, the model rows
// with their downloads, the helper's state, the last failure and a trial run. The switch and the
// model choice edit the settings window's copy (`lmEnabled`, `lmModel`); downloads and deletions
// act at once.
class LanguageModelSections : public QWidget
{
    Q_OBJECT
public:
    LanguageModelSections(SettingsWorkingCopy &copy, LanguageModelClient &runtime, LlamaModelStore &store,
        LanguageModelLog &log, QWidget *parent = nullptr);

    // Where the helper program `llama-server` is, empty when it is not installed; the program's
    // own search (libexec/mirvo beside it, then PATH) unless set.
    void setHelperLookup(std::function<QString()> lookup);
    // Shows a file in the file manager; the desktop's file manager unless set.
    void setRevealer(std::function<void(const QString &)> reveal);

    // Whether a trial run can start: switched on, a model installed, the helper present and the
    // model not switched off for this run of the program.
    bool probeSelectable() const;
    bool probeRunning() const { return m_probeRunning; }

    ToggleSwitch *enabledSwitch() const { return m_switch; }
    LanguageModelRows *modelRows() const { return m_rows; }
    QLabel *helperLabel() const { return m_helper; }
    QLabel *disabledLabel() const;
    QLabel *failureLabel() const;
    QPushButton *showLogButton() const { return m_showLog; }
    QPushButton *dismissButton() const { return m_dismiss; }
    QPushButton *probeButton() const { return m_probe; }
    QLabel *probeResultLabel() const { return m_probeResult; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool helperPresent() const;
    void follow();
    void runProbe();
    void probeDone(const LanguageModelResult &result);
    void turnSpinner();

    SettingsWorkingCopy &m_copy;
    LanguageModelClient &m_runtime;
    LlamaModelStore &m_store;
    LanguageModelLog &m_log;
    std::function<QString()> m_helperLookup;
    std::function<void(const QString &)> m_reveal;

    bool m_probeRunning = false;
    std::optional<QString> m_probeOutcome;

    ToggleSwitch *m_switch = nullptr;
    LanguageModelRows *m_rows = nullptr;
    QLabel *m_helperMark = nullptr;
    QLabel *m_helper = nullptr;
    QWidget *m_disabled = nullptr; // warning lines
    QWidget *m_failureBlock = nullptr;
    QWidget *m_failure = nullptr;
    QPushButton *m_showLog = nullptr;
    QPushButton *m_dismiss = nullptr;
    QPushButton *m_probe = nullptr;
    QLabel *m_probeResult = nullptr;
    QTimer *m_spinner = nullptr;
    int m_spinnerStep = 0;
};

} // namespace mirvo

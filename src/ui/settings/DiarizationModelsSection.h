#pragma once

#include <QWidget>

class QVBoxLayout;

namespace mirvo {

class DiarizationModelStore;
class ToggleSwitch;
struct SettingsWorkingCopy;

// The settings section "Speaker identification": the switch that runs it after every
// transcription (the settings window's `trDiarize`, written only by Save), the two catalogue
// models with their downloads, the user's own .onnx files, the store's last error and whether the
// helper and both models are there. Downloads and deletions act at once.
class DiarizationModelsSection : public QWidget
{
    Q_OBJECT
public:
    DiarizationModelsSection(
        SettingsWorkingCopy &copy, DiarizationModelStore &store, QWidget *parent = nullptr);

    // The installed .onnx files outside the catalogue, in plain code-unit order.
    QStringList extraInstalled() const;
    enum class Status { helperMissing, modelMissing, ready };
    // What the status line says, the helper checked afresh.
    Status status() const;

    ToggleSwitch *enabledSwitch() const { return m_switch; }
    QWidget *statusLine() const { return m_status; }
    QWidget *errorLine() const { return m_error; }

    // Reads the folder again and checks the helper; done each time the section is shown.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildExtraRows();
    void follow();

    SettingsWorkingCopy &m_copy;
    DiarizationModelStore &m_store;
    ToggleSwitch *m_switch = nullptr;
    QVBoxLayout *m_extraRows = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_status = nullptr;
};

} // namespace mirvo

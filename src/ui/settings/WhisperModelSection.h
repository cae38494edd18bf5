#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace mirvo {

class ModelChoiceButton;
class ModelDownloadControls;
class WhisperModelStore;
struct SettingsWorkingCopy;

// The section "Whisper model" of the transcription settings: the automatic choice, one row per
// catalogue model with its download controls, one per .bin file of the user's own, the store's last
// download error and a footer naming the folder. Choosing edits the settings window's `trModel`;
// downloads and deletions act at once, and deleting the chosen file falls back to automatic.
class WhisperModelSection : public QWidget
{
    Q_OBJECT
public:
    WhisperModelSection(SettingsWorkingCopy &copy, WhisperModelStore &store, QWidget *parent = nullptr);

    // Every model row, top to bottom: automatic, the catalogue, the own files.
    QList<ModelChoiceButton *> choiceButtons() const;
    ModelChoiceButton *choiceButton(const QString &tag) const;
    ModelDownloadControls *controls(const QString &fileName) const;
    QWidget *errorLine() const { return m_error; }
    // The installed .bin files outside the catalogue, in plain code-unit order.
    QStringList extraInstalled() const;

signals:
    // The chosen model changed (a click, or the chosen file deleted).
    void choiceChanged();

private:
    void choose(const QString &tag);
    void remove(const QString &fileName);
    void follow();

    SettingsWorkingCopy &m_copy;
    WhisperModelStore &m_store;
    QWidget *m_box = nullptr;
    ModelChoiceButton *m_auto = nullptr;
    QList<ModelChoiceButton *> m_catalogRows;
    QVBoxLayout *m_extraRows = nullptr;
    QWidget *m_error = nullptr;
};

} // namespace mirvo

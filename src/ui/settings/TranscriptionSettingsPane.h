#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace mirvo {

class AudioInputStore;
class DiarizationModelStore;
class DiarizationModelsSection;
class TranscriptionLog;
class WhisperModelSection;
class WhisperModelStore;
struct SettingsWorkingCopy;

// The settings window's pane "Transcription", one grouped form in a scroll area: the speech model,
// the language, the recordings (microphone, system audio, keeping the file, the player), the
// dictionary, speaker identification and the helper with the last failure. Its fields edit the
// settings window's copy, which only Save writes; model downloads and deletions and dismissing the
// failure act at once. Without an input store the microphone picker offers the system default only.
class TranscriptionSettingsPane : public QWidget
{
    Q_OBJECT
public:
    struct Stores
    {
        WhisperModelStore &whisper;
        DiarizationModelStore &diarization;
        TranscriptionLog &log;
        AudioInputStore *inputs = nullptr;
    };

    TranscriptionSettingsPane(SettingsWorkingCopy &copy, Stores stores, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }
    WhisperModelSection *modelSection() const { return m_models; }
    DiarizationModelsSection *diarizationSection() const { return m_diarization; }
    QComboBox *languageBox() const { return m_language; }
    QComboBox *microphoneBox() const { return m_microphone; }
    QWidget *microphoneWarning() const { return m_microphoneWarning; }
    QCheckBox *systemAudioSwitch() const { return m_systemAudio; }
    QCheckBox *keepAudioSwitch() const { return m_keepAudio; }
    QComboBox *playerBox() const { return m_player; }
    QPlainTextEdit *promptEdit() const { return m_prompt; }
    QLabel *recordingsFooter() const { return m_recordingsFooter; }
    QWidget *helperLine() const { return m_helper; }
    QWidget *failureBlock() const { return m_failure; }
    QWidget *failureLine() const { return m_failureLine; }
    QPushButton *showLogButton() const { return m_showLog; }
    QPushButton *dismissButton() const { return m_dismiss; }

    // Reads the models folder again and checks the helper; done each time the pane is shown.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLanguage(QWidget *content);
    void buildRecordings(QWidget *content);
    void buildDictionary(QWidget *content);
    void buildHelper(QWidget *content);
    void fillMicrophones();
    void followFailure();
    void followHelper();
    void fitPrompt();
    QString recordingsFooterText() const;

    SettingsWorkingCopy &m_copy;
    Stores m_stores;
    QScrollArea *m_scroll = nullptr;
    WhisperModelSection *m_models = nullptr;
    DiarizationModelsSection *m_diarization = nullptr;
    QComboBox *m_language = nullptr;
    QComboBox *m_microphone = nullptr;
    QWidget *m_microphoneWarning = nullptr;
    QCheckBox *m_systemAudio = nullptr;
    QCheckBox *m_keepAudio = nullptr;
    QComboBox *m_player = nullptr;
    QPlainTextEdit *m_prompt = nullptr;
    QLabel *m_recordingsFooter = nullptr;
    QWidget *m_helper = nullptr;
    QWidget *m_failure = nullptr;
    QWidget *m_failureLine = nullptr;
    QPushButton *m_showLog = nullptr;
    QPushButton *m_dismiss = nullptr;
};

} // namespace mirvo

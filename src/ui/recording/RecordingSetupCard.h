#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace mirvo {

class WhisperModelStore;

// Offers the download of one suggested speech model while none is installed: a title, what
// recording does, then the download button, or a progress bar while that model downloads, and
// the last download error. With a model installed, or nothing to suggest, it is hidden and takes
// no room.
class RecordingSetupCard : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingSetupCard(WhisperModelStore &store, QWidget *parent = nullptr);

    // Whether the card wants to be seen: no model installed and one to suggest.
    bool wanted() const;
    QPushButton *downloadButton() const { return m_download; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *errorLabel() const { return m_error; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Shows the look the store's state asks for.
    void follow();

    WhisperModelStore &m_store;
    QWidget *m_downloadRow = nullptr;
    QPushButton *m_download = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace mirvo

#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace mirvo {

class ModelStore;

// The trailing part of a catalogue model's row: while its file downloads a bar, the whole
// percentage and "Cancel"; once installed a check mark and a trash button; otherwise "Download".
// It follows the store by itself; what the trash and "Download" buttons do is the owner's.
class ModelDownloadControls : public QWidget
{
    Q_OBJECT
public:
    // `size` fills the trash button's help text.
    ModelDownloadControls(
        ModelStore &store, const QString &fileName, const QString &size, QWidget *parent = nullptr);

    enum class Look { download, progress, installed };
    Look look() const { return m_look; }

    QPushButton *downloadButton() const { return m_download; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *trashButton() const { return m_trash; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *percentLabel() const { return m_percent; }

    // The whole percentage with a blank before "%": 0.427 gives "42 %".
    static QString percentText(double fraction);

signals:
    void downloadRequested();
    void removeRequested();

private:
    void follow();

    ModelStore &m_store;
    QString m_fileName;
    Look m_look = Look::download;
    QWidget *m_progressPart = nullptr;
    QWidget *m_installedPart = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_percent = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_trash = nullptr;
    QPushButton *m_download = nullptr;
};

} // namespace mirvo

#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;

namespace mirvo {

class Capsule;

// The cover above a note: a preset gradient, a picture file scaled to fill (cut, never
// letterboxed), or a plain subtle fill, clipped to rounded corners. The photo credit lies on its
// lower left, the "Change cover" and "Remove" buttons on its lower right. A cover given as a web
// address is fetched once per value (https, or plain http to this machine only) and shows a
// progress bar until it arrives and a "failed" notice when it does not.
class CoverBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    static constexpr int kRadius = 14;

    static constexpr int kRemoteTimeoutMs = 60'000;

    enum class Shown { gradient, fill, picture, missingPicture, remoteLoading, remoteFailed };

    explicit CoverBanner(QWidget *parent = nullptr);

    // `vaultRoot` places a relative picture path.
    void setCover(const QString &value, const QString &vaultRoot, const std::optional<QString> &credit,
        const std::optional<QString> &creditLink);

    // The widths at the banner's lower left and right that the note's emoji row covers (it is
    // pulled up over the lower edge) and the height of that band: the credit and the buttons keep
    // out of them, the credit above the band when there is no room beside it.
    void setOverlayClearance(int left, int right, int band);

    Shown shown() const { return m_shown; }
    const QList<QColor> &gradient() const { return m_gradient; }
    QPushButton &changeButton() { return *m_change; }
    QPushButton &removeButton() { return *m_remove; }
    bool creditShown() const;
    // The credit capsule's text as rich text (a link when the credit has a valid link).
    QString creditMarkup() const;

    QSize sizeHint() const override;

signals:
    void changeRequested();
    void removeRequested();
    // A picture from a web address arrived or failed (shown() says which).
    void remoteSettled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRemote(const QString &value);
    void placeOverlays();
    void drawNotice(QPainter &painter, const QString &symbol, const QString &text);

    Shown m_shown = Shown::fill;
    QList<QColor> m_gradient;
    QImage m_picture;
    // The web address last asked for, its picture once it came, and a count that lets an answer
    // for an address no longer shown be dropped.
    QString m_remoteValue;
    QImage m_remotePicture;
    bool m_remoteFailed = false;
    quint64 m_remoteRequest = 0;
    QProgressBar *m_progress = nullptr;
    Capsule *m_credit = nullptr;
    QLabel *m_creditText = nullptr;
    Capsule *m_buttons = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_remove = nullptr;
    int m_clearLeft = 0;
    int m_clearRight = 0;
    int m_clearBand = 0;
};

} // namespace mirvo

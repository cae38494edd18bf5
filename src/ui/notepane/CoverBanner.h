#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace mirvo {

class Capsule;

// The cover above a note: a preset gradient, a picture file scaled to fill (cut, never
// letterboxed), or a plain subtle fill, clipped to rounded corners. The photo credit lies on its
// lower left, the "Change cover" and "Remove" buttons on its lower right. A cover given as a web
// address is never fetched here: it shows the plain fill (and the credit) until downloads of
// covers come to the program.
class CoverBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    static constexpr int kRadius = 14;

    enum class Shown { gradient, fill, picture, missingPicture, remote };

    explicit CoverBanner(QWidget *parent = nullptr);

    // `vaultRoot` places a relative picture path.
    void setCover(const QString &value, const QString &vaultRoot, const std::optional<QString> &credit,
        const std::optional<QString> &creditLink);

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOverlays();

    Shown m_shown = Shown::fill;
    QList<QColor> m_gradient;
    QImage m_picture;
    Capsule *m_credit = nullptr;
    QLabel *m_creditText = nullptr;
    Capsule *m_buttons = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace mirvo

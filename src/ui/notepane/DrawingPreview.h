#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QSpacerItem;

namespace mirvo {

// The content of the drawing window: the drawing fitted into the room above a caption that names
// its path in the vault and says where drawings are edited.
class DrawingPreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 480;
    static constexpr int kMinHeight = 360;

    DrawingPreview(const QImage &image, const QString &title, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    const QString &title() const { return m_title; }
    // Where the picture is drawn, frame included.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QImage m_image;
    QString m_title;
    QSpacerItem *m_imageRoom = nullptr;
    QLabel *m_path = nullptr;
};

} // namespace mirvo

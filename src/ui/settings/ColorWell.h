#pragma once

#include <QAbstractButton>
#include <QString>

namespace mirvo {

// A swatch of one opaque colour, kept as six hex digits. A click opens the colour dialog (without
// an opacity control); a colour chosen there replaces the swatch's and is announced.
class ColorWell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ColorWell(const QString &hex, QWidget *parent = nullptr);

    const QString &hex() const { return m_hex; }
    // Shows another colour without announcing it (a reset from outside).
    void setHex(const QString &hex);

    QSize sizeHint() const override { return { 44, 22 }; }

signals:
    void hexChosen(const QString &hex);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose();

    QString m_hex;
};

} // namespace mirvo

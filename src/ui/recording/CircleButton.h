#pragma once

#include <QAbstractButton>
#include <QString>

namespace mirvo {

// The round buttons of the recording box: a filled coral disc with a white symbol when prominent
// (the action the box is waiting for), else a quiet disc with a hairline and a slate symbol. The
// button has no title; its label is the tooltip and the accessible name.
class CircleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CircleButton(QWidget *parent = nullptr);

    // Sets the symbol and the look; the diameter is 30 when prominent, else 26.
    void configure(const QString &symbol, bool prominent);
    // The label as tooltip and accessible name.
    void setActionLabel(const QString &label);

    bool isProminent() const { return m_isProminent; }
    int diameter() const { return m_diameter; }
    const QString &actionLabel() const { return m_actionLabel; }
    const QString &symbol() const { return m_symbol; }

    QSize sizeHint() const override { return { m_diameter, m_diameter }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_isProminent = false;
    int m_diameter = 26;
    QString m_actionLabel;
    QString m_symbol;
};

} // namespace mirvo

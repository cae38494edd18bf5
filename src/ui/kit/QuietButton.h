#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace mirvo {

// A borderless button of a symbol and a text in slate, for actions that should not draw the eye.
// The whole padded rectangle takes clicks.
class QuietButton : public QAbstractButton
{
    Q_OBJECT
public:
    QuietButton(
        const QString &text, const QString &symbol, std::function<void()> action, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    // Slate unless a caller needs the action to stand out a little (coral ink for a removal).
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QColor m_color;
    std::function<void()> m_action;
};

} // namespace mirvo

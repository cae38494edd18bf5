#pragma once

#include <QAbstractButton>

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
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    std::function<void()> m_action;
};

} // namespace mirvo

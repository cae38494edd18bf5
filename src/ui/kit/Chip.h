#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace mirvo {

// The small rounded pill the planning views show a value or an action as: a text, optionally after
// a colour dot and a symbol, in one of four looks. The whole pill takes clicks; an inactive chip is
// disabled and shows no tooltip.
class Chip : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Style { time, note, plain, empty };

    Chip(const QString &text, Style style, std::optional<QColor> dot, std::optional<QString> symbol,
        const QColor &symbolColor, bool active, std::function<void()> action, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    const std::optional<QColor> &dot() const { return m_dot; }
    const std::optional<QString> &symbol() const { return m_symbol; }
    bool active() const { return m_active; }

    // The text's and the fill's colour and whether the border is drawn, for the look and its tests.
    QColor textColor() const;
    QColor fillColor() const;
    bool dashedBorder() const { return m_style == Style::empty; }
    QFont textFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Draws the chip into the area of another device (rows of a list draw their chips this way).
    void paintAt(QPainter &painter, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    std::optional<QColor> m_dot;
    std::optional<QString> m_symbol;
    QColor m_symbolColor;
    bool m_active;
    std::function<void()> m_action;
};

} // namespace mirvo

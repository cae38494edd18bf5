#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace mirvo {

// The clean-up sheet's texts: a symbol with a text, both in one colour unless the text is given
// its own, and a plain text in a size and colour, wrapping when asked.
QWidget *symbolLabel(const QString &text, const QString &symbol, const QColor &color, int pixels,
    QWidget *parent, bool bold = false, const QColor &textColor = QColor());
QLabel *cleanupText(const QString &text, int pixels, const QColor &color, QWidget *parent, bool wrap = false);

} // namespace mirvo

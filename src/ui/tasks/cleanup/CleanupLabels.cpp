/*
 * Builds the labels for the clean-up texts. symbolLabel() sets a pixmap in front of words that it
 * gets from cleanupText(), so size, colour and plain-text handling are settled in one place.
 * Callers add the returned widget to their own layout.
 */
#include "ui/tasks/cleanup/CleanupLabels.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QHBoxLayout>
#include <QLabel>

namespace mirvo {

QWidget *symbolLabel(const QString &text, const QString &symbol, const QColor &color, int pixels,
    QWidget *parent, bool bold, const QColor &textColor)
{
    auto *label = new QWidget(parent);
    auto *row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto *icon = PlainText::label(label);
    icon->setObjectName(QStringLiteral("symbol"));
    icon->setProperty("symbol", symbol);
    icon->setPixmap(SymbolIcons::pixmap(symbol, pixels + 1, color, label->devicePixelRatioF()));
    row->addWidget(icon);
    // The default textColor is an invalid QColor, which makes the words take the symbol's colour.
    QLabel *words = cleanupText(text, pixels, textColor.isValid() ? textColor : color, label);
    if (bold) {
        QFont f = words->font();
        f.setBold(true);
        words->setFont(f);
    }
    row->addWidget(words);
    row->addStretch(1);
    return label;
}

QLabel *cleanupText(const QString &text, int pixels, const QColor &color, QWidget *parent, bool wrap)
{
    auto *label = PlainText::label(text, parent);
    // Task titles come through here, so markup typed in a title is shown as it stands.
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    label->setWordWrap(wrap);
    Tones::apply(*label, color);
    return label;
}

} // namespace mirvo

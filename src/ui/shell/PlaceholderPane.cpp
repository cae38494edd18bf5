/*
 * A centred, word-wrapped label in the palette's tertiary tone, which can be found by the object
 * name its creator passes.
 */
#include "ui/shell/PlaceholderPane.h"
#include "ui/style/Tones.h"

namespace mirvo {

PlaceholderPane::PlaceholderPane(const QString &objectName, const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(objectName);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(24);
    Tones::apply(*this, Tones::tertiary(palette()));
}

} // namespace mirvo

/*
 * Makes a flat button and recolours only the button text, in a copy of its palette, leaving the
 * other colours alone.
 */
#include "ui/tasks/PlainSlateButton.h"

#include "ui/style/Brand.h"

#include <QPushButton>

namespace mirvo {

QPushButton *plainSlateButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    QPalette slate = button->palette();
    slate.setColor(QPalette::ButtonText, Brand::slate());
    button->setPalette(slate);
    return button;
}

} // namespace mirvo

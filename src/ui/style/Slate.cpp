/*
 * Makes the quiet slate-coloured label and button, each owned by the parent it is given.
 */
#include "ui/style/Slate.h"

#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QLabel>
#include <QPushButton>

namespace mirvo {

QLabel *slateLabel(const QString &text, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    Tones::apply(*label, Brand::slate());
    return label;
}

QPushButton *plainSlateButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    QPalette slate = button->palette();
    // A push button takes its text colour from ButtonText, so Tones::apply(), which sets
    // WindowText, would not do here.
    slate.setColor(QPalette::ButtonText, Brand::slate());
    button->setPalette(slate);
    return button;
}

} // namespace mirvo

/*
 * Makes a flat, icon-only tool button that its parent owns; the label serves untranslated as the
 * object name and translated as the text.
 */
#include "ui/shell/ToolButtons.h"

#include "core/i18n/Localization.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"

#include <QToolButton>

namespace mirvo {

QToolButton *toolButton(QWidget *parent, const char *label, const char *symbol, const char *help)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(label));
    button->setText(L(label));
    button->setToolTip(L(help));
    // The tint comes from the parent's palette as it is at this moment.
    button->setIcon(SymbolIcons::icon(QString::fromLatin1(symbol), ItemIcon::secondary(parent->palette())));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    return button;
}

} // namespace mirvo

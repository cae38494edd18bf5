/*
 * Fills a menu with actions that recolour one lane: a palette choice passes its hex text, the last
 * action passes std::nullopt to return to the default. The actions keep a pointer to the styles,
 * which must therefore outlive the menu.
 */
#include "ui/tasks/lanes/LaneColorMenu.h"

#include "core/appstate/LaneStyles.h"
#include "core/i18n/Localization.h"
#include "ui/style/QuorvelColors.h"

#include <QIcon>
#include <QMenu>

namespace mirvo {

void LaneColorMenu::fill(QMenu &menu, LaneStyles &styles, TaskStatus status)
{
    LaneStyles *s = &styles;
    for (const QuorvelColors::Choice &choice : QuorvelColors::choices()) {
        const QString hex = QString::fromLatin1(choice.hex);
        // Colour names stay as the palette writes them, in every language.
        menu.addAction(QIcon(QuorvelColors::swatch(hex, 12)), QString::fromLatin1(choice.name), &menu,
            [s, status, hex] { s->recolorLane(status, hex); });
    }
    menu.addSeparator();
    menu.addAction(L("Default color"), &menu, [s, status] { s->recolorLane(status, std::nullopt); });
}

} // namespace mirvo

#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace mirvo {

// Asks for one picture file in any format the image reader knows; `acceptLabel` names what the
// picture becomes ("Use as icon", "Set as cover"). Nothing when the dialog is cancelled.
std::optional<QString> askForPictureFile(QWidget *parent, const QString &acceptLabel);

} // namespace mirvo

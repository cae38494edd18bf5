#pragma once

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace mirvo {

// The notice shown in the sidebar banner until one of its buttons removes it.
struct AppNotice
{
    QUuid id = QUuid::createUuid();
    QString title;
    std::optional<QString> detail;
    QString symbol; // a symbol name the banner maps to an icon
    std::optional<QString> actionLabel;
    std::function<void()> action;
    std::function<void()> laterAction;
};

} // namespace mirvo

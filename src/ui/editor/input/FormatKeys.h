#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <optional>

class QKeyEvent;

namespace mirvo {

// The editor's formatting shortcuts: Ctrl with a letter or digit, with Shift or Alt, each naming
// a block command ("bold", "h1", "tablealign", …). Ctrl+Shift+Alt and the Meta key are left to
// the text edit and the desktop. The window's Format menu offers the same keys for its entries.
class FormatKeys
{
public:
    FormatKeys() = delete;

    struct Binding
    {
        QKeyCombination keys;
        const char *command;
    };
    static const QList<Binding> &bindings();

    // The command the key press names, if any.
    static std::optional<QString> commandFor(const QKeyEvent &e);
    // The key of a command; Qt::Key_unknown for a command without one.
    static QKeyCombination keysFor(const QString &command);
};

} // namespace mirvo

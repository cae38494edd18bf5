#include "ui/editor/input/FormatKeys.h"

#include <QKeyEvent>

namespace mirvo {

const QList<FormatKeys::Binding> &FormatKeys::bindings()
{
    const auto ctrl = Qt::ControlModifier;
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Ctrl+Alt+T opens a terminal and Ctrl+Shift+U starts Unicode input on many desktops; both
    // keep their keys for where they reach the editor, and the Format menu offers both commands.
    static const QList<Binding> table {
        { QKeyCombination(ctrl, Qt::Key_B), "bold" },
        { QKeyCombination(ctrl, Qt::Key_I), "italic" },
        { QKeyCombination(ctrlAlt, Qt::Key_1), "h1" },
        { QKeyCombination(ctrlAlt, Qt::Key_2), "h2" },
        { QKeyCombination(ctrlAlt, Qt::Key_3), "h3" },
        { QKeyCombination(ctrlAlt, Qt::Key_T), "tablealign" },
        { QKeyCombination(ctrlShift, Qt::Key_K), "link" },
        { QKeyCombination(ctrlShift, Qt::Key_X), "strike" },
        { QKeyCombination(ctrlShift, Qt::Key_H), "highlight" },
        { QKeyCombination(ctrlShift, Qt::Key_C), "code" },
        { QKeyCombination(ctrlShift, Qt::Key_T), "task" },
        { QKeyCombination(ctrlShift, Qt::Key_Q), "quote" },
        { QKeyCombination(ctrlShift, Qt::Key_U), "bullet" },
        { QKeyCombination(ctrlShift, Qt::Key_O), "number" },
    };
    return table;
}

std::optional<QString> FormatKeys::commandFor(const QKeyEvent &e)
{
    const Qt::KeyboardModifiers mods
        = e.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const Binding &b : bindings()) {
        if (b.keys.key() == e.key() && b.keys.keyboardModifiers() == mods)
            return QString::fromLatin1(b.command);
    }
    return std::nullopt;
}

QKeyCombination FormatKeys::keysFor(const QString &command)
{
    for (const Binding &b : bindings()) {
        if (command == QLatin1String(b.command))
            return b.keys;
    }
    return {};
}

} // namespace mirvo

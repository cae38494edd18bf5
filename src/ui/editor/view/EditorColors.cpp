/*
 * Fills one colour set for a light appearance and one for a dark one, and chooses between them
 * from the application palette. The result is a plain value: it keeps its colours when the palette
 * changes, until current() is called again.
 */
#include "ui/editor/view/EditorColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace mirvo {

EditorColors EditorColors::light()
{
    EditorColors c;
    c.palette = StylePalette::light();
    c.editorBackground = QColor(Qt::white);
    c.bodyText = QColor(0x2A, 0x35, 0x50);
    c.surfaceSubtle = withAlpha(QColor(0x17, 0x20, 0x33), 0.05);
    c.separator = QColor(0xC6, 0xC6, 0xC8);
    c.quaternaryFill = QColor(0, 0, 0);
    c.purple = QColor(0xAF, 0x52, 0xDE);
    return c;
}

EditorColors EditorColors::dark()
{
    EditorColors c;
    c.palette = StylePalette::dark();
    c.editorBackground = QColor(0x17, 0x20, 0x33);
    c.bodyText = QColor(0xE7, 0xEC, 0xF5);
    c.surfaceSubtle = withAlpha(QColor(Qt::white), 0.06);
    c.separator = QColor(0x38, 0x38, 0x3A);
    c.quaternaryFill = QColor(Qt::white);
    c.purple = QColor(0xBF, 0x5A, 0xF2);
    return c;
}

EditorColors EditorColors::current()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 1; a window colour at exactly 0.5 counts as light.
    return window.lightnessF() < 0.5 ? dark() : light();
}

} // namespace mirvo

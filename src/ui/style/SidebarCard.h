#pragma once

class QColor;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace mirvo {

// The cards at the foot of the sidebar (the notice, the transcription): 12 points to the sidebar's
// sides and 10 above and below, 12 inside, a rounded rectangle on the text background with a
// one-point border.
class SidebarCard
{
public:
    SidebarCard() = delete;

    // The card's outer layout, its margins already set.
    static QVBoxLayout *layout(QWidget *card);
    // The 13-point semibold title and the 12-point slate detail text of at most `maxLines` lines,
    // both plain text: cards show versions, file names and messages from outside.
    static QLabel *title(QWidget *card, const char *objectName);
    static QLabel *detail(QWidget *card, const char *objectName, int maxLines);
    // Paints the card's ground and border; call from the card's paint event.
    static void paint(QWidget *card, const QColor &border);
};

} // namespace mirvo

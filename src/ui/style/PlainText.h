#pragma once

#include <QString>

class QLabel;
class QMessageBox;
class QWidget;

namespace mirvo {

// Text from outside the program (an update feed, a photo service, calendar events, note names,
// helper and model messages, file names in errors) is shown as the characters it holds. Qt takes
// any text that looks like HTML for rich text in labels, tooltips and message boxes left in their
// automatic format, so a name like "<b>x</b>" or a feed's "<span style=…>" would be painted as
// markup; these are the ways the window shows such text.
class PlainText
{
public:
    PlainText() = delete;

    // A label that never reads its text as markup. Every label of the window is made here; the
    // two that show links or emphasis set their rich format themselves and escape what they show.
    static QLabel *label(QWidget *parent = nullptr);
    static QLabel *label(const QString &text, QWidget *parent = nullptr);
    // Sets a label that shows outside text to plain text; returns it for chaining.
    static QLabel *plain(QLabel *label);

    // For places that have no plain format of their own (tooltips, item tips): the text as it
    // is when Qt would show it literally anyway, otherwise escaped into rich text that reads the
    // same, line breaks kept.
    static QString tip(const QString &text);

    // A message box's text and informative text, shown as plain text; called once both are set.
    static void plain(QMessageBox &box);
};

} // namespace mirvo

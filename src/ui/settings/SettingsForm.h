#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace mirvo {

// The pieces of the settings window's grouped forms: a section is a header above a rounded box of
// rows and a footer below it; small caption texts, warning and status lines with a symbol.
class SettingsForm
{
public:
    SettingsForm() = delete;

    struct Section
    {
        QWidget *widget = nullptr; // header, box and footer together
        QVBoxLayout *rows = nullptr; // the box's rows, top to bottom
        QLabel *footer = nullptr; // empty and hidden until given a text
    };

    // A pane's scrolling column of sections: fills `pane`, scrolls vertically only; the content
    // widget is the column's parent widget.
    struct Column
    {
        QScrollArea *scroll = nullptr;
        QWidget *content = nullptr;
        QVBoxLayout *layout = nullptr;
    };
    static Column paneColumn(QWidget *pane);

    // A section with its header (none when empty), added to `column`.
    static Section section(const QString &header, QBoxLayout *column, QWidget *parent);
    static void setFooter(const Section &section, const QString &text);

    // Small text in the secondary colour, wrapped.
    static QLabel *caption(const QString &text, QWidget *parent);
    // A symbol and a text in one colour; the text wraps and, when asked, can be selected for copying.
    static QWidget *symbolLine(const QString &symbol, const QColor &color, const QString &text,
        QWidget *parent, bool selectable = false);
    // Changes a line made by `symbolLine`.
    static void setSymbolLine(QWidget *line, const QString &symbol, const QColor &color, const QString &text);
    static QString symbolLineText(const QWidget *line);
    static QString symbolLineSymbol(const QWidget *line);

    // An orange warning line below the rows, selectable, hidden until it has a text.
    static QWidget *addErrorLine(QVBoxLayout &rows);
    // Shows the text on the line, or hides the line when the text is empty.
    static void showError(QWidget *line, const QString &text);

    static QColor orange();
    static QColor secondary(const QWidget *widget);
};

} // namespace mirvo

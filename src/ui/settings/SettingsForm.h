#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QFormLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace mirvo {

class ToggleSwitch;

// The pieces of the settings window's grouped forms: a section is a header above a rounded box of
// rows and a footer below it; small caption texts, warning and status lines with a symbol, rows
// with an on/off switch. Every pane builds its rows from these, so that they look alike.
class SettingsForm
{
public:
    SettingsForm() = delete;

    struct Section
    {
        QWidget *widget = nullptr; // header, box and footer together
        QVBoxLayout *rows = nullptr; // the box's rows, top to bottom
        QWidget *box = nullptr; // the rounded ground, the parent of the rows' widgets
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
    // A section with its header and footer (none when empty) at the end of a pane's column.
    static Section section(const QString &header, const QString &footer, const Column &column);

    // Rows of a label and its control, the controls growing to the box's width; added to a
    // section's rows.
    static QFormLayout *formRows();

    // Small text in the secondary colour, wrapped.
    static QLabel *caption(const QString &text, QWidget *parent);

    // The type of a line's text: small for a note under other rows, the body's for a row of its own.
    enum class TextSize { Small, Body };
    // A symbol and a text in one colour; the text wraps and, when asked, can be selected for copying.
    static QWidget *symbolLine(const QString &symbol, const QColor &color, const QString &text,
        QWidget *parent, bool selectable = false, TextSize size = TextSize::Small);
    // Changes a line made by `symbolLine`.
    static void setSymbolLine(QWidget *line, const QString &symbol, const QColor &color, const QString &text);
    static QLabel *symbolLineLabel(const QWidget *line);
    static QString symbolLineText(const QWidget *line);
    static QString symbolLineSymbol(const QWidget *line);
    // A symbol alone, at the size of the lines' symbols.
    static QLabel *symbolLabel(const QString &symbol, const QColor &color, QWidget *parent);

    // An orange warning line with the triangle, selectable, hidden until it has a text.
    static QWidget *warningLine(QWidget *parent, TextSize size = TextSize::Small);
    // A small warning line below the rows.
    static QWidget *addErrorLine(QVBoxLayout &rows);
    // Shows the text on a warning line, scrolled into the pane's view, or hides the line when the
    // text is empty.
    static void showError(QWidget *line, const QString &text);

    // A button at the start of a row of its own, added to `rows`.
    static void addButton(QWidget *button, QVBoxLayout &rows);
    // A row of the text on the left and an on/off switch on the right, added to `rows`; the switch
    // is named by the text for assistive technology.
    static ToggleSwitch *addSwitch(const QString &text, bool on, QVBoxLayout &rows);

    static QColor orange();
    static QColor secondary(const QWidget *widget);
};

} // namespace mirvo

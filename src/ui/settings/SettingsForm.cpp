/*
 * Builds the shared pieces of the settings panes through static functions that create widgets or
 * layouts and return plain pointers to them, which Qt's parent tree owns. A pane asks for its
 * scrolling column first, adds sections to it and then fills each section's rows with captions,
 * symbol lines, buttons and switches. A symbol line has no class of its own: later changes and
 * queries find its two labels again by their object names, so those functions work just on lines
 * made here.
 */
#include "ui/settings/SettingsForm.h"

#include "ui/settings/SettingsSection.h"
#include "ui/settings/ToggleSwitch.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kSymbolSize = 14;
constexpr const char *kSymbolProperty = "mirvoSymbol";

void setPixelSize(QWidget *widget, int pixels)
{
    QFont f = widget->font();
    f.setPixelSize(pixels);
    widget->setFont(f);
}

// Works on a copy of the widget's palette, so the roles other than the two text ones keep their
// colours.
void paintText(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

} // namespace

SettingsForm::Column SettingsForm::paneColumn(QWidget *pane)
{
    auto *outer = new QVBoxLayout(pane);
    outer->setContentsMargins(0, 0, 0, 0);
    Column column;
    column.scroll = new QScrollArea(pane);
    // The content follows the viewport's width, so wrapped texts break anew when the window is
    // resized.
    column.scroll->setWidgetResizable(true);
    column.scroll->setFrameShape(QFrame::NoFrame);
    column.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(column.scroll);
    column.content = new QWidget(column.scroll);
    column.layout = new QVBoxLayout(column.content);
    column.layout->setContentsMargins(20, 16, 20, 20);
    column.layout->setSpacing(18);
    // The content already has its layout here: Qt wants it set before the widget is handed to the
    // scroll area, or the content stays invisible.
    column.scroll->setWidget(column.content);
    return column;
}

// Both labels exist in a section even without a text. Hiding an empty one takes it out of the
// layout together with the spacing next to it.
SettingsForm::Section SettingsForm::section(const QString &header, QBoxLayout *column, QWidget *parent)
{
    // Every pane draws its sections alike: the header, the rows on their rounded ground, the footer.
    auto *section = new SettingsSection(header, QString(), parent);
    section->headerLabel()->setVisible(!header.isEmpty());
    section->footerLabel()->hide();
    column->addWidget(section);
    // The rows' layout is installed on the rounded ground, so its parent widget is the box.
    return { section, section->rows(), section->rows()->parentWidget(), section->footerLabel() };
}

SettingsForm::Section SettingsForm::section(
    const QString &header, const QString &footer, const Column &column)
{
    const Section made = section(header, column.layout, column.content);
    setFooter(made, footer);
    return made;
}

void SettingsForm::setFooter(const Section &section, const QString &text)
{
    section.footer->setText(text);
    section.footer->setVisible(!text.isEmpty());
}

// The layout comes back without a parent; adding it to a section's rows gives it an owner.
QFormLayout *SettingsForm::formRows()
{
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return form;
}

QLabel *SettingsForm::caption(const QString &text, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    label->setWordWrap(true);
    setPixelSize(label, 11);
    paintText(label, secondary(label));
    return label;
}

// The object names given to the two labels are what setSymbolLine and the getters search for;
// renaming one here without changing them breaks the lookups.
QWidget *SettingsForm::symbolLine(const QString &symbol, const QColor &color, const QString &text,
    QWidget *parent, bool selectable, TextSize size)
{
    auto *line = new QWidget(parent);
    QHBoxLayout *row = SettingsSection::line(line, 6);
    QLabel *icon = symbolLabel(symbol, color, line);
    icon->setObjectName(QStringLiteral("symbol"));
    // Kept at the top, so the symbol stays beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = PlainText::label(line);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
    if (size == TextSize::Small)
        setPixelSize(label, 11);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label, 1);
    setSymbolLine(line, symbol, color, text);
    return line;
}

void SettingsForm::setSymbolLine(
    QWidget *line, const QString &symbol, const QColor &color, const QString &text)
{
    auto *icon = line->findChild<QLabel *>(QStringLiteral("symbol"));
    icon->setPixmap(SymbolIcons::pixmap(symbol, kSymbolSize, color, line->devicePixelRatioF()));
    // A pixmap does not tell which symbol it was drawn from, so the name is stored beside it for
    // symbolLineSymbol to read back.
    icon->setProperty(kSymbolProperty, symbol);
    QLabel *label = symbolLineLabel(line);
    label->setText(text);
    paintText(label, color);
}

QLabel *SettingsForm::symbolLineLabel(const QWidget *line)
{
    return line->findChild<QLabel *>(QStringLiteral("text"));
}

QString SettingsForm::symbolLineText(const QWidget *line)
{
    return symbolLineLabel(line)->text();
}

QString SettingsForm::symbolLineSymbol(const QWidget *line)
{
    return line->findChild<QLabel *>(QStringLiteral("symbol"))->property(kSymbolProperty).toString();
}

// The fixed square keeps texts of lines under each other aligned, whatever the symbol's shape and
// also while it has none.
QLabel *SettingsForm::symbolLabel(const QString &symbol, const QColor &color, QWidget *parent)
{
    auto *label = PlainText::label(parent);
    label->setFixedSize(kSymbolSize, kSymbolSize);
    label->setPixmap(SymbolIcons::pixmap(symbol, kSymbolSize, color, parent->devicePixelRatioF()));
    return label;
}

QWidget *SettingsForm::warningLine(QWidget *parent, TextSize size)
{
    QWidget *line
        = symbolLine(QStringLiteral("exclamationmark.triangle"), orange(), QString(), parent, true, size);
    line->hide();
    return line;
}

// The rows must already sit on a widget, as a section's do, since that widget becomes the line's
// parent.
QWidget *SettingsForm::addErrorLine(QVBoxLayout &rows)
{
    QWidget *line = warningLine(rows.parentWidget());
    rows.addWidget(line);
    return line;
}

void SettingsForm::showError(QWidget *line, const QString &text)
{
    setSymbolLine(line, QStringLiteral("exclamationmark.triangle"), orange(), text);
    line->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    // The pane scrolls to the line once it is laid out: below the fold it would go unseen.
    const QPointer<QWidget> shown(line);
    // The zero timer lets the pending layout events run first, so the line has its final place.
    // With the line as context the call is dropped if the line is deleted before.
    QTimer::singleShot(0, line, [shown] {
        // Climbs to the nearest scroll area: from a section's row that is box, section, content,
        // viewport, then the area. Outside a scroll area nothing is scrolled.
        for (QWidget *w = shown ? shown->parentWidget() : nullptr; w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                area->ensureWidgetVisible(shown, 0, 8);
                return;
            }
        }
    });
}

void SettingsForm::addButton(QWidget *button, QVBoxLayout &rows)
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    // The stretch takes the spare width, so the button keeps its natural size at the start.
    line->addStretch(1);
    rows.addLayout(line);
}

ToggleSwitch *SettingsForm::addSwitch(const QString &text, bool on, QVBoxLayout &rows)
{
    auto *row = new QWidget(rows.parentWidget());
    QHBoxLayout *line = SettingsSection::line(row, 8);
    auto *label = PlainText::label(text, row);
    label->setWordWrap(true);
    line->addWidget(label, 1);
    auto *toggle = new ToggleSwitch(row);
    toggle->setAccessibleName(text);
    // Set before the caller can connect to the switch, so the initial state does not reach its
    // handler as a change.
    toggle->setChecked(on);
    line->addWidget(toggle);
    rows.addWidget(row);
    return toggle;
}

QColor SettingsForm::orange()
{
    return QColor(0xFF, 0x95, 0x00);
}

// The widget's own palette decides between the dark and the light variant at the moment of the
// call.
QColor SettingsForm::secondary(const QWidget *widget)
{
    return Brand::isDark(widget->palette()) ? QColor(0x9A, 0xA0, 0xA8) : Brand::slate();
}

} // namespace mirvo

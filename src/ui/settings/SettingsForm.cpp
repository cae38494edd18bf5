#include "ui/settings/SettingsForm.h"

#include "ui/settings/SettingsSection.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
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
    column.scroll->setWidgetResizable(true);
    column.scroll->setFrameShape(QFrame::NoFrame);
    column.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(column.scroll);
    column.content = new QWidget(column.scroll);
    column.layout = new QVBoxLayout(column.content);
    column.layout->setContentsMargins(20, 16, 20, 20);
    column.layout->setSpacing(18);
    column.scroll->setWidget(column.content);
    return column;
}

SettingsForm::Section SettingsForm::section(const QString &header, QBoxLayout *column, QWidget *parent)
{
    // Every pane draws its sections alike: the header, the rows on their rounded ground, the footer.
    auto *section = new SettingsSection(header, QString(), parent);
    section->headerLabel()->setVisible(!header.isEmpty());
    section->footerLabel()->hide();
    column->addWidget(section);
    return { section, section->rows(), section->footerLabel() };
}

void SettingsForm::setFooter(const Section &section, const QString &text)
{
    section.footer->setText(text);
    section.footer->setVisible(!text.isEmpty());
}

QLabel *SettingsForm::caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    setPixelSize(label, 11);
    paintText(label, secondary(label));
    return label;
}

QWidget *SettingsForm::symbolLine(
    const QString &symbol, const QColor &color, const QString &text, QWidget *parent, bool selectable)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new QLabel(line);
    icon->setObjectName(QStringLiteral("symbol"));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new QLabel(line);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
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
    auto *label = line->findChild<QLabel *>(QStringLiteral("text"));
    icon->setPixmap(SymbolIcons::pixmap(symbol, kSymbolSize, color, line->devicePixelRatioF()));
    icon->setProperty(kSymbolProperty, symbol);
    label->setText(text);
    paintText(label, color);
}

QString SettingsForm::symbolLineText(const QWidget *line)
{
    return line->findChild<QLabel *>(QStringLiteral("text"))->text();
}

QString SettingsForm::symbolLineSymbol(const QWidget *line)
{
    return line->findChild<QLabel *>(QStringLiteral("symbol"))->property(kSymbolProperty).toString();
}

QWidget *SettingsForm::addErrorLine(QVBoxLayout &rows)
{
    QWidget *line = symbolLine(
        QStringLiteral("exclamationmark.triangle"), orange(), QString(), rows.parentWidget(), true);
    line->hide();
    rows.addWidget(line);
    return line;
}

void SettingsForm::showError(QWidget *line, const QString &text)
{
    setSymbolLine(line, QStringLiteral("exclamationmark.triangle"), orange(), text);
    line->setVisible(!text.isEmpty());
}

QColor SettingsForm::orange()
{
    return QColor(0xFF, 0x95, 0x00);
}

QColor SettingsForm::secondary(const QWidget *widget)
{
    return Brand::isDark(widget->palette()) ? QColor(0x9A, 0xA0, 0xA8) : Brand::slate();
}

} // namespace mirvo

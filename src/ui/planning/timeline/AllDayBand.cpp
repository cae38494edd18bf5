/*
 * Turns a list of events into a row of chips and fits the strip's height to them. The texts and
 * colours are first joined into one string, and as long as that equals the last one the chips
 * stay. Otherwise they are all deleted and built again.
 */
#include "ui/planning/timeline/AllDayBand.h"

#include "core/appstate/ConfigPort.h"
#include "core/i18n/Localization.h"
#include "ui/planning/timeline/BandChip.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"

#include <QHBoxLayout>

namespace mirvo {

AllDayBand::AllDayBand(ConfigPort &config, QWidget *parent)
    : QScrollArea(parent)
    , m_config(config)
    , m_row(new QWidget(this))
    , m_layout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("allDayBand"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout->setContentsMargins(10, 5, 10, 5);
    m_layout->setSpacing(6);
    m_layout->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_row->setAutoFillBackground(false);
    setWidget(m_row);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
}

void AllDayBand::setEvents(const QList<platform::CalendarEvent> &events)
{
    QStringList texts;
    QStringList colors;
    for (const platform::CalendarEvent &e : events) {
        texts << (e.title.isEmpty() ? L("All day") : e.title);
        colors << m_config.blockColor(e, std::nullopt);
    }
    // The separators keep different lists apart: without them the titles "ab", "c" and "a", "bc"
    // would join to the same text. An empty list still gives a non-empty string, so the first call
    // always goes on to set the height.
    const QString shown = texts.join(QChar(0x1f)) + QChar(0x1e) + colors.join(QChar(0x1f));
    if (shown == m_shown)
        return;
    m_shown = shown;
    // takeAt() hands over the item but not its widget, so both are deleted here. The stretch has
    // no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QColor color = HexColor::parse(colors[i]).value_or(Brand::slate());
        m_layout->addWidget(new BandChip(texts[i], color, m_row));
    }
    m_layout->addStretch(1);
    // Measured last, once the new chips are in the layout.
    setFixedHeight(m_row->sizeHint().height());
}

QStringList AllDayBand::chipTexts() const
{
    QStringList out;
    for (const BandChip *chip : m_row->findChildren<BandChip *>())
        out << chip->text();
    return out;
}

} // namespace mirvo

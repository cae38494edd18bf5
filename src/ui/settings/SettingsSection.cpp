/*
 * Lays out one settings section as a column of header, rounded ground and footer, and paints that
 * ground. The rows' layout belongs to the ground, so widgets added to it become the ground's
 * children. Empty labels are not hidden here; SettingsForm does that.
 */
#include "ui/settings/SettingsSection.h"

#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The rounded ground under a section's rows.
class SectionGround : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel inwards on each side, since the one-pixel pen is centred on the path: at a
        // width of 100 the path runs from 0.5 to 99.5 and the outline fills whole pixels.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(shape, Brand::surfaceSubtle(palette()));
        p.setPen(QPen(Brand::hairline(palette()), 1));
        p.drawPath(shape);
    }
};

QLabel *smallLabel(const QString &text, int pixels, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    // A palette role, not a fixed colour, so the text follows palette changes.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

SettingsSection::SettingsSection(const QString &header, const QString &footer, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_header = smallLabel(header, 12, this);
    // Starts from the label's own font to keep the 12 pixels.
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    column->addWidget(m_header);
    auto *ground = new SectionGround(this);
    m_rows = new QVBoxLayout(ground);
    m_rows->setContentsMargins(12, 8, 12, 8);
    m_rows->setSpacing(6);
    column->addWidget(ground);
    m_footer = smallLabel(footer, 11, this);
    m_footer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_footer);
}

// The layout is installed on the owner, which must not have one yet.
QHBoxLayout *SettingsSection::line(QWidget *owner, int spacing)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace mirvo

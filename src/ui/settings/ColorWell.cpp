/*
 * Paints a rounded swatch from six hex digits and lets a click replace them through a colour
 * dialog. A dialog answer and setHex() both store the digits and ask for a repaint, but only the
 * dialog's answer emits hexChosen.
 */
#include "ui/settings/ColorWell.h"

#include "core/text/HexRgb.h"
#include "ui/style/Brand.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

ColorWell::ColorWell(const QString &hex, QWidget *parent)
    : QAbstractButton(parent)
    , m_hex(hex)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::choose);
}

void ColorWell::setHex(const QString &hex)
{
    m_hex = hex;
    update();
}

void ColorWell::choose()
{
    // Not modal for the caller: the answer comes by signal, and the dialog goes when it closes.
    auto *dialog = new QColorDialog(QColor(u'#' + m_hex), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(accessibleName());
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor &chosen) {
        const QColor rgb = chosen.toRgb();
        m_hex = HexRgb::format(rgb.redF(), rgb.greenF(), rgb.blueF());
        update();
        emit hexChosen(m_hex);
    });
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
    // widget: at a width of 44 the path runs from 0.5 to 43.5.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.fillPath(shape, QColor(u'#' + m_hex));
    p.setPen(QPen(hasFocus() ? Brand::blue() : Brand::hairline(palette()), 1));
    p.drawPath(shape);
}

} // namespace mirvo

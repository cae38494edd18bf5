/*
 * Holds the fixed colour table for menus and paints a colour as a round, transparent-backed swatch
 * at screen resolution.
 */
#include "ui/style/QuorvelColors.h"

#include "ui/style/HexColor.h"

#include <QGuiApplication>
#include <QPainter>

namespace mirvo {

const QList<QuorvelColors::Choice> &QuorvelColors::choices()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<Choice> table = {
        { "Gray", "8E8E93" },
        { "Red", "FF3B30" },
        { "Orange", "FF9500" },
        { "Yellow", "FFCC00" },
        { "Green", "34C759" },
        { "Blue", "007AFF" },
        { "Purple", "AF52DE" },
        { "Pink", "FF2D55" },
    };
    return table;
}

QPixmap QuorvelColors::swatch(const QString &hex, int diameter)
{
    // Drawn for the screens' highest pixel ratio: menus show it on any screen.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Without a GUI application there is no screen to ask, and the ratio stays 1.
    const qreal ratio = app ? std::max<qreal>(1.0, app->devicePixelRatio()) : 1.0;
    // The pixmap is sized in device pixels: diameter 12 at ratio 2 makes 24 by 24. Once the ratio
    // is set below, painting goes on in units of 12.
    QPixmap pixmap(QSize(diameter, diameter) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(HexColor::parse(hex).value_or(QColor(Qt::gray)));
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    return pixmap;
}

} // namespace mirvo

/*
 * Replaces placeholder colours that stand out too little from their ground. follow() mends the
 * application's palette once and installs an event filter, which calls follow() again at each
 * palette change. mended() does the work group by group: it measures with contrast() and, where
 * either ground fails, blends the group's text colour into its Base.
 */
#include "ui/style/PlaceholderTone.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

QColor over(const QColor &color, const QColor &ground)
{
    const double a = color.alphaF();
    // Mixes the channels by the colour's alpha and yields an opaque result: black at half strength
    // over white gives mid grey. The ground's own alpha is not considered, so it should be opaque.
    return QColor::fromRgbF(float(color.redF() * a + ground.redF() * (1 - a)),
        float(color.greenF() * a + ground.greenF() * (1 - a)),
        float(color.blueF() * a + ground.blueF() * (1 - a)));
}

double luminance(const QColor &c)
{
    // Undoes the sRGB transfer curve, since the weights below apply to linear light.
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

class Follower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The filter sits on the application object, and setPalette() inside follow() can raise
        // this event again; the comparison there ends the round.
        if (e->type() == QEvent::ApplicationPaletteChange && watched == qApp)
            PlaceholderTone::follow(*qApp);
        return false;
    }
};

} // namespace

double PlaceholderTone::contrast(const QColor &color, const QColor &ground)
{
    // A translucent ground is first laid on white, because over() needs a solid one.
    const QColor solidGround = over(ground, Qt::white);
    const double a = luminance(over(color, solidGround));
    const double b = luminance(solidGround);
    // The lighter value goes on top, so the order of the colours does not matter: black on white
    // gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette PlaceholderTone::mended(const QPalette &palette)
{
    QPalette out = palette;
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const QColor placeholder = palette.color(group, QPalette::PlaceholderText);
        const QColor base = palette.color(group, QPalette::Base);
        const QColor window = palette.color(group, QPalette::Window);
        if (contrast(placeholder, base) >= kMinContrast && contrast(placeholder, window) >= kMinContrast)
            continue;
        // The text colour at the strength of the window's secondary text, as a solid colour.
        QColor text = palette.color(group, QPalette::Text);
        text.setAlphaF(0.6f);
        out.setColor(group, QPalette::PlaceholderText, over(text, base));
    }
    return out;
}

QObject *PlaceholderTone::follow(QApplication &app)
{
    // The pointer clears itself when the application deletes its child, so a later call makes a
    // new filter instead of using a dead one.
    static QPointer<Follower> follower;
    if (!follower) {
        follower = new Follower(&app);
        app.installEventFilter(follower);
    }
    const QPalette now = QApplication::palette();
    const QPalette fixed = mended(now);
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        // Setting the palette only on a difference is what stops the recursion. A second pass
        // builds the same colour from the same text and base, finds it equal and sets nothing,
        // even if that colour still misses the minimum.
        if (fixed.color(group, QPalette::PlaceholderText) != now.color(group, QPalette::PlaceholderText)) {
            QApplication::setPalette(fixed);
            break;
        }
    }
    return follower;
}

} // namespace mirvo

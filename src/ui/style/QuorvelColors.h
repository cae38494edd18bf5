#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

namespace mirvo {

// The eight colours every colour menu offers, and the round swatch shown beside each.
class QuorvelColors
{
public:
    struct Choice
    {
        const char *name; // a text key
        const char *hex;
    };
    static const QList<Choice> &choices();
    // A filled circle; grey when the text is no colour.
    static QPixmap swatch(const QString &hex, int diameter);
};

} // namespace mirvo

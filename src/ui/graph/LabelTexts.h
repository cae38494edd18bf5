#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

#include <vector>

namespace mirvo {

// Each node's label laid out once in the label font: laying out thousands of labels for every
// frame cost more than a frame, and panning draws the same labels again and again.
class LabelTexts
{
public:
    struct Label
    {
        QString text;
        QStaticText laidOut;
        double width = 0;
    };

    // Lays out in `font` the labels of `count` nodes from now on; the labels laid out stay while
    // font and count do.
    void use(const QFont &font, int count);
    // `label`, the label of node `index`, laid out.
    const Label &of(int index, const QString &label);

private:
    QFont m_font;
    QString m_fontKey;
    std::vector<Label> m_labels;
};

} // namespace mirvo

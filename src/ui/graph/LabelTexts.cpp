#include "ui/graph/LabelTexts.h"

#include <QTransform>

namespace mirvo {

void LabelTexts::use(const QFont &font, int count)
{
    const QString key = font.key();
    if (key == m_fontKey && m_labels.size() == std::size_t(count))
        return;
    m_font = font;
    m_fontKey = key;
    m_labels.assign(std::size_t(count), Label {});
}

const LabelTexts::Label &LabelTexts::of(int index, const QString &label)
{
    // The nodes' labels are the same strings from frame to frame: one look at where they are
    // stored tells most apart.
    Label &known = m_labels[std::size_t(index)];
    if (known.text.constData() == label.constData() && known.text.size() == label.size()
        && !known.text.isNull())
        return known;
    known.text = label.isNull() ? QStringLiteral("") : label;
    known.laidOut = QStaticText(label);
    known.laidOut.setTextFormat(Qt::PlainText);
    known.laidOut.prepare(QTransform(), m_font);
    known.width = known.laidOut.size().width();
    return known;
}

} // namespace mirvo

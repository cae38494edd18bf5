#include "ui/style/PlainText.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace mirvo {

QLabel *PlainText::label(QWidget *parent)
{
    return plain(new QLabel(parent));
}

QLabel *PlainText::label(const QString &text, QWidget *parent)
{
    return plain(new QLabel(text, parent));
}

QLabel *PlainText::plain(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString PlainText::tip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

void PlainText::plain(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    // The informative text has a label of its own that the box leaves in the automatic format
    // whatever format the box is given.
    const QString informative = box.informativeText();
    if (informative.isEmpty())
        return;
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text() == informative)
            label->setTextFormat(Qt::PlainText);
    }
}

} // namespace mirvo

#pragma once

#include <QLabel>
#include <QTextDocument>

namespace mirvo::test {

// The characters a label or tooltip puts on the screen for this text in this format: the text
// itself when Qt shows it plain, the document's characters when Qt takes it for markup.
inline QString paintedText(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline QString paintedText(const QLabel &label)
{
    return paintedText(label.text(), label.textFormat());
}

} // namespace mirvo::test

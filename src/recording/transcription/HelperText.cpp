/*
 * Gives helper output one shared line-break pattern and strict UTF-8 decoding.
 */
#include "recording/transcription/HelperText.h"

#include <QStringDecoder>

namespace mirvo::HelperText {

const QRegularExpression &lineBreaks()
{
    // The pair stands first; otherwise it would match as two breaks.
    static const QRegularExpression pattern(
        QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    return pattern;
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut at the end an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString utf8OrEmpty(const QByteArray &bytes)
{
    return strictUtf8(bytes).value_or(QString());
}

} // namespace mirvo::HelperText

#include "recording/transcription/WhisperOutput.h"

#include "recording/transcription/HelperText.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

namespace mirvo::WhisperOutput {

QList<TranscriptSegment> parseWhisperJSON(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonValue transcription = document.object().value(QStringLiteral("transcription"));
    if (!transcription.isArray())
        return {};
    const QJsonArray elements = transcription.toArray();
    // An array that holds anything but objects is not the shape we know: no segments at all
    // rather than a partial reading.
    for (const QJsonValue &element : elements) {
        if (!element.isObject())
            return {};
    }
    QList<TranscriptSegment> segments;
    for (const QJsonValue &element : elements) {
        const QJsonObject object = element.toObject();
        const QJsonValue textValue = object.value(QStringLiteral("text"));
        if (!textValue.isString())
            continue;
        const QString text = textValue.toString().trimmed();
        if (text.isEmpty())
            continue;
        const QJsonObject offsets = object.value(QStringLiteral("offsets")).toObject();
        auto milliseconds = [&offsets](const char *key) {
            const QJsonValue value = offsets.value(QLatin1String(key));
            return value.isDouble() ? value.toDouble() : 0.0;
        };
        segments.append({ milliseconds("from") / 1000.0, milliseconds("to") / 1000.0, text });
    }
    return segments;
}

QString whisperSummary(const QString &errorOutput)
{
    static const QStringList prefixes { QStringLiteral("system_info:"),
        QStringLiteral("whisper_print_timings:"), QStringLiteral("whisper_backend_init_gpu:"),
        QStringLiteral("ggml_metal_init:"), QStringLiteral("ggml_metal_device_init:"),
        QStringLiteral("ggml_backend_metal_") };
    QStringList kept;
    for (const QString &piece : errorOutput.split(HelperText::lineBreaks(), Qt::SkipEmptyParts)) {
        const QString line = piece.trimmed();
        if (line.contains(QStringLiteral("loaded kernel_")))
            continue;
        for (const QString &prefix : prefixes) {
            if (line.startsWith(prefix)) {
                kept << line;
                break;
            }
        }
    }
    return kept.isEmpty() ? QStringLiteral("(no timing in the output)") : kept.join(QLatin1Char('\n'));
}

QString fileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("not readable");
    return QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

} // namespace mirvo::WhisperOutput

/*
 * Turns what the speech-to-text helper leaves behind into values the program can use, through
 * three functions that share no state and throw nothing of their own. Trouble shows in the return
 * value: an empty list, or a fixed phrase for the log. The JSON reader tests the shape of the
 * whole array first and collects segments in a second pass.
 */
#include "recording/transcription/WhisperOutput.h"

#include "platform/json/Json.h"
#include "recording/transcription/HelperText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace mirvo::WhisperOutput {

QList<TranscriptSegment> parseWhisperJSON(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    namespace json = platform::json;
    const json::Parsed document = json::parse(file.readAll());
    if (!document.ok() || !document.value.is_object())
        return {};
    const json::Value &elements = json::member(document.value, "transcription");
    if (!elements.is_array())
        return {};
    // An array that holds anything but objects is not the shape we know: no segments at all
    // rather than a partial reading.
    for (const json::Value &element : elements) {
        if (!element.is_object())
            return {};
    }
    QList<TranscriptSegment> segments;
    for (const json::Value &element : elements) {
        // An object without usable text is skipped alone, unlike an element of another type, which
        // voids the whole list.
        const std::optional<QString> textValue = json::string(element, "text");
        if (!textValue)
            continue;
        const QString text = textValue->trimmed();
        if (text.isEmpty())
            continue;
        const json::Value &offsets = json::member(element, "offsets");
        // Offsets are in milliseconds. One that is not a number counts as 0, so the text is kept
        // with a zero time: 1500 and 4200 become 1.5 and 4.2 seconds.
        auto milliseconds = [&offsets](const char *key) {
            const json::Value &value = json::member(offsets, key);
            return value.is_number() ? value.get<double>() : 0.0;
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
        // Dropped before the prefix test, which would keep such a line if it also began with a
        // prefix.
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
    // SI units count in thousands: 1500000 bytes read as 1.5 MB in an English locale.
    return QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

} // namespace mirvo::WhisperOutput

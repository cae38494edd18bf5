/*
 * Turns a recording into a list of speaker spans by way of an external helper. diarize drives the
 * rest: canonicalPCMWav makes a temporary copy of the audio, arguments builds the command,
 * HelperRunner::capture runs it, and parseDiarization picks the spans out of the printed text.
 * Failures do not throw here; they end as a result with few or no spans, with the text of the run
 * kept beside them.
 */
#include "recording/transcription/Diarization.h"

#include "recording/transcription/HelperText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QtEndian>

namespace mirvo {
namespace {

// The caller makes sure that four bytes exist from `at` on; the chunk walk reads at offset 4 once
// it knows that 8 bytes are left.
quint32 u32At(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

// Each option and its value form one list element, so paths with blanks need no quoting. The input
// is the one argument without an option name and stands last.
QStringList Diarization::arguments(
    const Setup &setup, const QString &input, std::optional<int> speakers, int threads)
{
    const QString t = QString::number(threads);
    return {
        QStringLiteral("--segmentation.pyannote-model=") + setup.segmentationModel,
        QStringLiteral("--embedding.model=") + setup.embeddingModel,
        speakers ? QStringLiteral("--clustering.num-clusters=") + QString::number(*speakers)
                 : QStringLiteral("--clustering.cluster-threshold=0.9"),
        QStringLiteral("--segmentation.num-threads=") + t,
        QStringLiteral("--embedding.num-threads=") + t,
        input,
    };
}

Diarization::Result Diarization::diarize(const Setup &setup, const QString &wav, std::optional<int> speakers,
    const HelperRunner::Progress &onProgress, int timeoutMs, const std::atomic_bool *stop)
{
    const std::optional<QString> canonical = canonicalPCMWav(wav);
    // Without a canonical copy the helper gets the caller's file as it is.
    const QString input = canonical.value_or(wav);
    const QStringList args = arguments(setup, input, speakers, HelperRunner::performanceCores());
    const HelperRunner::Output out = HelperRunner::capture(setup.helper, args, onProgress, timeoutMs, stop);
    const QString standardOutput = HelperText::utf8OrEmpty(out.standardOutput);
    QString standardError = HelperText::utf8OrEmpty(out.standardError);
    if (out.failure && out.exitStatus == -1 && out.standardError.isEmpty())
        standardError = QStringLiteral("Helper could not be started: ") + *out.failure;
    else if (out.failure)
        standardError += (standardError.isEmpty() ? QString() : QStringLiteral("\n")) + *out.failure;

    Result result;
    result.raw = QStringLiteral("$ ") + QFileInfo(setup.helper).fileName() + QLatin1Char(' ')
        + args.join(QLatin1Char(' ')) + QStringLiteral("\n\n[stdout]\n") + standardOutput
        + QStringLiteral("\n[stderr]\n") + standardError + QStringLiteral("\n[status] ")
        + QString::number(out.exitStatus);
    // Standard output counts as empty also when it was not valid UTF-8; then the spans are looked
    // for in the error output.
    result.segments = parseDiarization(standardOutput.isEmpty() ? standardError : standardOutput);
    // Deleted after the helper has ended, since it reads this file. Without a copy, `input` is the
    // caller's own recording and must stay.
    if (canonical)
        QFile::remove(*canonical);
    return result;
}

QList<SpeakerSegment> Diarization::parseDiarization(const QString &output)
{
    // Not anchored, so text around the span is allowed. "0.318 -- 6.865 speaker_07" gives 0.318,
    // 6.865 and 7.
    static const QRegularExpression line(
        QStringLiteral("([0-9]+(?:\\.[0-9]+)?)\\s*--\\s*([0-9]+(?:\\.[0-9]+)?)\\s+speaker[ _-]?0*([0-9]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<SpeakerSegment> spans;
    for (const QString &text : output.split(HelperText::lineBreaks())) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        bool startOk = false;
        bool endOk = false;
        bool speakerOk = false;
        const double start = match.captured(1).toDouble(&startOk);
        const double end = match.captured(2).toDouble(&endOk);
        // "speaker_00": the pattern leaves the last zero to the number.
        const int speaker = match.captured(3).toInt(&speakerOk);
        // Digits can match and still not fit, such as a speaker number too large for an int; that
        // line is dropped.
        if (startOk && endOk && speakerOk)
            spans.append({ start, end, speaker });
    }
    return spans;
}

// The set drops repeats: speakers 0, 1, 0 count as 2, and no spans as 0.
int Diarization::speakerCount(const QList<SpeakerSegment> &spans)
{
    QSet<int> speakers;
    for (const SpeakerSegment &span : spans)
        speakers.insert(span.speaker);
    return int(speakers.size());
}

// The returned file belongs to the caller, who has to delete it.
std::optional<QString> Diarization::canonicalPCMWav(const QString &wav)
{
    QFile in(wav);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = in.readAll();
    if (data.size() <= 11 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QByteArray> format;
    std::optional<QByteArray> samples;
    qsizetype at = 12;
    while (data.size() - at >= 8) {
        const QByteArray id = data.mid(at, 4);
        const quint64 size = u32At(data, at + 4);
        const quint64 begin = quint64(at) + 8;
        // Summed in 64 bits, so a size field near 4 GiB cannot wrap round. A chunk that claims
        // more bytes than the file holds ends the walk; what was found before it still counts.
        if (begin + size > quint64(data.size()))
            break;
        if (id == "fmt " && size >= 16)
            format = data.mid(qsizetype(begin), 16);
        else if (id == "data")
            samples = data.mid(qsizetype(begin), qsizetype(size));
        // Chunks start at even offsets: one with 5 bytes of content beginning at 20 is followed by
        // a pad byte, and the next starts at 26.
        at = qsizetype(begin + size + (size % 2));
    }
    if (!format || !samples)
        return std::nullopt;
    QByteArray fmt = *format;
    // The first two bytes are the format tag, and 1 means PCM. The other 14 bytes keep the input's
    // channels, rate and sample width.
    qToLittleEndian<quint16>(1, fmt.data());

    QByteArray out;
    out.reserve(44 + samples->size());
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, 44 - 8 = 36: for 32000 bytes of samples it
    // is 32036.
    appendU32(out, quint32(quint64(samples->size()) + 36));
    out.append("WAVEfmt ");
    appendU32(out, 16);
    out.append(fmt);
    out.append("data");
    appendU32(out, quint32(samples->size()));
    out.append(*samples);

    const QString path
        = QDir(QDir::tempPath())
              .filePath(QStringLiteral("mirvo-diar-")
                  + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".wav"));
    QFile file(path);
    // A short write counts as a failure, and the partial file is removed.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        file.remove();
        return std::nullopt;
    }
    return path;
}

} // namespace mirvo

/*
 * Carries out one transcription run on the calling thread: it converts the recording to WAV, has
 * whisper-cli write a text and a JSON file beside it, cleans both and, if wanted, labels the text
 * with speakers. The steps share a base path in the temporary folder, and later ones read the
 * files of earlier ones. Failures found here before there is text are logged and thrown as
 * TranscriptionError. Once there is text, missing speaker results are logged and the plain text is
 * returned.
 */
#include "recording/transcription/TranscriptionPipeline.h"

#include "core/i18n/Localization.h"
#include "core/text/InertText.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioFiles.h"
#include "recording/transcription/HelperRunner.h"
#include "recording/transcription/HelperText.h"
#include "recording/transcription/SpeakerAttribution.h"
#include "recording/transcription/TranscriptionError.h"
#include "recording/transcription/TranscriptionLog.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

namespace mirvo {
namespace {

// The conversion runs in-process; the log and the message name it like a helper step.
const QString kConversionStep = QStringLiteral("Conversion");
const QString kWhisperStep = QStringLiteral("whisper-cli");
const QString kDiarizationStep = QStringLiteral("Diarization");

// Deletes the run's temporary files however the run ends.
class TemporaryFiles
{
public:
    explicit TemporaryFiles(QStringList paths)
        : m_paths(std::move(paths))
    { }
    ~TemporaryFiles()
    {
        // Files that a failed run never made are on the list too; remove just returns false for
        // them.
        for (const QString &path : m_paths)
            QFile::remove(path);
    }
    // A copy would delete the files at its own end, while the run still needs them.
    TemporaryFiles(const TemporaryFiles &) = delete;
    TemporaryFiles &operator=(const TemporaryFiles &) = delete;

private:
    QStringList m_paths;
};

// The texts carry the decoder's own detail; runPipeline puts the step's name in front.
QString conversionReason(const AudioDecoder::Error &error)
{
    switch (error.failure) {
    case AudioDecoder::Failure::NotReadable:
        return L("the recording is not an audio file that can be read (%@)", error.detail);
    case AudioDecoder::Failure::NoAudio:
        return L("the recording holds no audio track (%@)", error.detail);
    case AudioDecoder::Failure::NoDecoder:
        return L("the recording's audio format cannot be decoded (%@)", error.detail);
    case AudioDecoder::Failure::DecodeFailed:
        return L("the recording could not be decoded (%@)", error.detail);
    case AudioDecoder::Failure::WriteFailed:
        return L("the converted audio could not be written (%@)", error.detail);
    }
    return error.detail;
}

// Gives a limit in milliseconds that is used once for whisper-cli and again for the diarization,
// so each helper has the full span.
int helperTimeout(const TranscriptionPipeline::Request &request)
{
    if (request.helperTimeoutMs)
        return *request.helperTimeoutMs;
    // The slowest model on a small machine needs a few times the recording's length; an hour is
    // the least any run gets.
    const double seconds = AudioFiles::duration(request.audio).value_or(0);
    // Eight times the length: 1200 s of audio give 9,600,000 ms. A recording too short for that to
    // exceed the default, or of unknown length and so taken as 0, gets the default. The upper
    // bound keeps the value within the range of int.
    return int(std::clamp(seconds * 8 * 1000, double(HelperRunner::kDefaultTimeoutMs), 2e9));
}

QString readTrimmed(const QString &path)
{
    QFile file(path);
    // An absent file reads as empty, which runPipeline reports as an empty transcript.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

QStringList TranscriptionPipeline::whisperArguments(
    const Request &request, const QString &base, const QString &wav, int threads)
{
    // The options -otxt, -oj and -of make whisper-cli write base.txt and base.json, the names
    // runPipeline reads back and removes. With -pp it prints its progress, and -mc 0 keeps earlier
    // text from being carried along as context.
    QStringList args { QStringLiteral("-m"), request.model, QStringLiteral("-l"), request.language,
        QStringLiteral("-t"), QString::number(threads), QStringLiteral("-mc"), QStringLiteral("0"),
        QStringLiteral("-et"), QStringLiteral("2.80"), QStringLiteral("-fa"), QStringLiteral("-pp"),
        QStringLiteral("-otxt"), QStringLiteral("-oj"), QStringLiteral("-of"), base };
    // An empty prompt is left out together with its flag.
    if (request.prompt && !request.prompt->isEmpty())
        args << QStringLiteral("--prompt") << *request.prompt;
    args << QStringLiteral("-f") << wav;
    return args;
}

TranscriptionPipeline::Result TranscriptionPipeline::runPipeline(
    const Request &request, const StepCallback &onStep)
{
    auto step = [&onStep](Step::Kind kind, int percent) {
        if (onStep)
            onStep({ kind, percent });
    };
    // A fresh UUID for the run keeps two runs at the same time off each other's files.
    const QString base = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("mirvo-transkript-")
                                 + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const QString wav = base + QStringLiteral(".wav");
    const QString txt = base + QStringLiteral(".txt");
    const QString json = base + QStringLiteral(".json");
    // Set up before the conversion, so that a half-written WAV goes too. It lives until the
    // function returns or throws, because the diarization reads the same WAV again.
    const TemporaryFiles cleanup({ wav, txt, json });

    using WhisperOutput::fileSize;
    const QString context = QStringLiteral("Recording: ") + request.audio + QStringLiteral(" (")
        + fileSize(request.audio) + QStringLiteral(")\nModel:     ") + request.model + QStringLiteral(" (")
        + fileSize(request.model) + QStringLiteral(")\nHelper:    ") + request.helper + QStringLiteral(" (")
        + fileSize(request.helper) + QStringLiteral(")");

    // Tested before the conversion, so that a recording with nothing but a header gets advice on
    // the capture settings instead of a conversion error.
    if (AudioDecoder::holdsNoFrames(request.audio) == true) {
        TranscriptionLog::shared().record(QStringLiteral("Recording"),
            QStringLiteral("Recording contains no audio (0 frames)"),
            context
                + QStringLiteral("\n\nThe file has only a header, no audio data: nothing arrived from the\n"
                                 "input while recording. The most common cause is the system-audio capture\n"
                                 "(monitor of the output) — turn off Settings → Transcription → “Record\n"
                                 "system audio” and record again."));
        throw TranscriptionError { L("The recording contains no audio (%@) — Settings → Transcription → turn "
                                     "off system audio and record "
                                     "again.",
            fileSize(request.audio)) };
    }

    // The error comes back as a value and is turned into a log entry and an exception here.
    if (const auto error = AudioDecoder::convertToWav(request.audio, wav)) {
        const QString reason = conversionReason(*error);
        TranscriptionLog::shared().record(kConversionStep, reason,
            context + QStringLiteral("\n\nConverting to 16 kHz mono 16-bit WAV:\n") + wav);
        throw TranscriptionError { kConversionStep + QStringLiteral(": ") + reason };
    }
    step(Step::Kind::Transcribing, 0);

    // Extended only now, since the WAV has its size after the conversion.
    const QString context2 = context + QStringLiteral("\nWAV:      ") + wav + QStringLiteral(" (")
        + fileSize(wav) + QStringLiteral(")");
    // The returned text goes into the log; the transcript itself is read from the files
    // whisper-cli wrote.
    const QString errorOutput = HelperRunner::run(
        request.helper, whisperArguments(request, base, wav, HelperRunner::performanceCores()), kWhisperStep,
        context2, [&step](int percent) { step(Step::Kind::Transcribing, percent); }, helperTimeout(request),
        request.stop);

    QList<TranscriptSegment> segments = WhisperOutput::parseWhisperJSON(json);
    for (TranscriptSegment &segment : segments)
        segment.text = InertText::withoutMarkers(InertText::oneLine(segment.text)).trimmed();
    // Done after the clean-up, because a segment of nothing but blanks becomes empty only then.
    segments.removeIf([](const TranscriptSegment &segment) { return segment.text.isEmpty(); });
    // The first and last segment may be asked for only when the list is not empty. Twelve segments
    // from 0 to 63.4 seconds are logged as 12 segments (0.0–63.4 s).
    const QString timestamps = segments.isEmpty()
        ? QStringLiteral("Timestamps: none read (check the JSON format) — note text inserted unchanged.")
        : QString::asprintf("Timestamps: %d segments (%.1f–%.1f s)", int(segments.size()),
            segments.first().start, segments.last().end);
    // Replaces the log, so it has to come before the speaker notes below, which are appended to
    // it.
    TranscriptionLog::shared().recordRun(WhisperOutput::whisperSummary(errorOutput),
        context2 + QStringLiteral("\n\n") + errorOutput + QStringLiteral("\n\n") + timestamps);

    // The plain text comes from the .txt file and not from the segments, so an unreadable JSON
    // file costs the timestamps but not the transcript.
    const QString text = InertText::withoutMarkers(InertText::lines(readTrimmed(txt))).trimmed();
    if (text.isEmpty()) {
        const QString message = L("Transcript stayed empty — did the recording contain audio?");
        // Overwrites the success report written just above and publishes the failure in its place.
        TranscriptionLog::shared().record(kWhisperStep, message, context2);
        throw TranscriptionError { message };
    }
    // Returns without a log note, unlike the missing setup below, since no speakers were asked
    // for.
    if (!request.diarize)
        return { text, false };

    step(Step::Kind::Speakers, 0);
    if (!request.diarization) {
        TranscriptionLog::shared().note(kDiarizationStep, QStringLiteral("skipped"),
            QStringLiteral("Helper or models missing — Settings → Transcription → Speaker identification."));
        return { text, false };
    }
    // Works on the same WAV as whisper-cli, so the speaker spans and the transcript's segments
    // share one time line.
    const Diarization::Result found = Diarization::diarize(
        *request.diarization, wav, request.speakers,
        [&step](int percent) { step(Step::Kind::Speakers, percent); }, helperTimeout(request), request.stop);
    const QString expectation = request.speakers
        ? QStringLiteral("speaker count: %1 expected").arg(*request.speakers)
        : QStringLiteral("no attendee list — threshold 0.9");
    // The helper's raw output goes into the log note, where its format can be compared with what
    // the parser expects.
    if (found.segments.isEmpty()) {
        TranscriptionLog::shared().note(kDiarizationStep, QStringLiteral("no speakers read"),
            QStringLiteral(
                "The helper ran, but its output could not be parsed (check flags or output format). ")
                + expectation + QStringLiteral(".\n\n") + found.raw);
        return { text, false };
    }
    const int speakers = Diarization::speakerCount(found.segments);
    // Brings together two lists made independently: whisper's segments carry the words, the
    // diarization's spans the speakers. Without a match the plain text stands.
    const auto labelled = SpeakerAttribution::attributeSpeakers(segments, found.segments);
    if (!labelled) {
        TranscriptionLog::shared().note(kDiarizationStep, QStringLiteral("detected, not matched"),
            QStringLiteral("%1 speakers, %2 spans (%3), but no transcript timestamps — text inserted without "
                           "speaker labels.")
                .arg(speakers)
                .arg(found.segments.size())
                .arg(expectation));
        return { text, false };
    }
    TranscriptionLog::shared().note(kDiarizationStep, QStringLiteral("matched"),
        QStringLiteral("%1 speakers, %2 spans (%3) — %4 transcript segments written to the note with speaker "
                       "labels.")
            .arg(speakers)
            .arg(found.segments.size())
            .arg(expectation)
            .arg(segments.size()));
    // The labelled text takes the place of the one read from the .txt file, and true tells the
    // note side so.
    return { *labelled, true };
}

} // namespace mirvo

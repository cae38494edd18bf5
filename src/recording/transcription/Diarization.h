#pragma once

#include "recording/transcription/HelperRunner.h"
#include "recording/transcription/SpeakerSegment.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// Speaker identification through the diarisation helper and its two ONNX models: who spoke when
// in a 16 kHz mono WAV file.
class Diarization
{
public:
    static constexpr const char *kHelperName = "sherpa-onnx-offline-speaker-diarization";

    // What a run needs; found by the caller (helper on the helper path, models in the models
    // folder).
    struct Setup
    {
        QString helper;
        QString segmentationModel;
        QString embeddingModel;
    };

    struct Result
    {
        QList<SpeakerSegment> segments;
        // "$ helper args", both outputs and the exit status: what the log shows when no span
        // could be read.
        QString raw;
    };

    // Runs the helper; with a speaker count it looks for exactly that many speakers, otherwise it
    // clusters by threshold. A helper that fails or prints no span still gives a result without
    // spans. `onProgress` may be called from the calling thread only.
    static Result diarize(const Setup &setup, const QString &wav, std::optional<int> speakers,
        const HelperRunner::Progress &onProgress = {}, int timeoutMs = HelperRunner::kDefaultTimeoutMs,
        const std::atomic_bool *stop = nullptr);

    // The helper's arguments, in its order.
    static QStringList arguments(
        const Setup &setup, const QString &input, std::optional<int> speakers, int threads);

    // The spans of lines such as "0.318 -- 6.865 speaker_00".
    static QList<SpeakerSegment> parseDiarization(const QString &output);

    // How many different speakers the spans name.
    static int speakerCount(const QList<SpeakerSegment> &spans);

    // Rewrites a WAV file into the plain 44-byte-header PCM form the helper reads, as a new file
    // "mirvo-diar-<UUID>.wav" in the temporary folder; none when the input is no RIFF/WAVE with a
    // format and samples, or the file cannot be written.
    static std::optional<QString> canonicalPCMWav(const QString &wav);
};

} // namespace mirvo

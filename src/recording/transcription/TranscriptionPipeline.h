#pragma once

#include "recording/transcription/Diarization.h"
#include "recording/transcription/WhisperOutput.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace mirvo {

// One recording turned into transcript text, on a worker thread: conversion to 16 kHz mono WAV,
// the speech-to-text helper, its text and JSON outputs, and speaker identification when asked.
// Every failure is thrown as a TranscriptionError after its report went to the transcription log.
class TranscriptionPipeline
{
public:
    static constexpr const char *kHelperName = "whisper-cli";

    struct Request
    {
        QString audio; // the recording
        QString model; // the speech model file
        QString helper; // the speech-to-text helper
        QString language = QStringLiteral("de");
        std::optional<QString> prompt;
        bool diarize = true;
        std::optional<int> speakers; // how many speakers to look for; none: by threshold
        // The speaker helper and its models; none when any of them is missing.
        std::optional<Diarization::Setup> diarization;
        // How long a helper may run; none: from the recording's length.
        std::optional<int> helperTimeoutMs;
        // Once set, a running helper is ended and the run fails (the program quits). Outlives the
        // run.
        const std::atomic_bool *stop = nullptr;
    };

    // Where a run stands, for the progress card and the note's recording box.
    struct Step
    {
        enum class Kind { Transcribing, Speakers, Inserting };
        Kind kind;
        int percent = 0;
        bool operator==(const Step &) const = default;
    };
    using StepCallback = std::function<void(Step)>;

    struct Result
    {
        QString text;
        bool speakerLabelled = false;
        bool operator==(const Result &) const = default;
    };

    // Blocks the calling thread for the whole run; `onStep` is called on that thread. The
    // temporary files "mirvo-transkript-<UUID>.wav/.txt/.json" never outlive the run.
    static Result runPipeline(const Request &request, const StepCallback &onStep = {});

    // The speech-to-text helper's arguments, in its order.
    static QStringList whisperArguments(
        const Request &request, const QString &base, const QString &wav, int threads);
};

} // namespace mirvo

#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// Where a finished transcript goes in a note's text, and the text it becomes: in place of an
// earlier section of the same recording (re-assigned speakers), of the recording block with its
// token, of the template's "{{transcript}}", under an existing transcript heading, or at the end.
class TranscriptPlacement
{
public:
    TranscriptPlacement() = delete;

    struct Input
    {
        QString transcript; // as the pipeline gives it
        QString origin; // the origin line
        QString audio; // the recording file (its name is what the origin line links)
        std::optional<QString> token;
        bool speakerLabelled = false;
        bool replace = false; // replace the section that links the recording
    };

    // The note's new text; none when a replacement was asked for but the transcript is not
    // speaker-labelled or no section links the recording.
    static std::optional<QString> place(const QString &text, const Input &input);
    // The section's body: speaker-labelled text as it is, plain text joined into paragraphs, and
    // in neither any comment marker that could close the section early or open another.
    static QString body(const QString &transcript, bool speakerLabelled);
};

} // namespace mirvo

#pragma once

#include "core/markdown/TextEdit.h"

#include <QDate>

#include <optional>

namespace mirvo {

// What the editor does on its own to the line while text arrives (typed, composed, pasted or
// dropped): "-[]", "*[]" and "* " become a task, "@" with a day word becomes the date, priority
// words take their canonical form on task lines, and the microphone alone on a line asks for a
// recording. The text needs to hold the line of the character before the caret through the caret.
class TypedText
{
public:
    TypedText() = delete;

    struct Outcome
    {
        std::optional<EditResult> edit;
        // The microphone alone on the line: the line is emptied and a recording starts there.
        bool asksForRecording = false;
    };

    // After `inserted` came in before the caret; date words count from `today`.
    static Outcome afterInsert(const TextEdit &edit, const QString &inserted, QDate today);
};

} // namespace mirvo

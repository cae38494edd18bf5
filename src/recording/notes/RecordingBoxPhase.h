#pragma once

#include <QString>

namespace mirvo {

// What the inline recording box shows: something being done (its text says what), waiting to
// start, recording, paused. Two phases are equal when they are the same kind and, while working,
// carry the same text.
struct RecordingBoxPhase
{
    enum class Kind { working, ready, recording, paused };
    Kind kind = Kind::ready;
    QString text; // only while working

    static RecordingBoxPhase working(const QString &text) { return { Kind::working, text }; }
    static RecordingBoxPhase ready() { return { Kind::ready, {} }; }
    static RecordingBoxPhase recording() { return { Kind::recording, {} }; }
    static RecordingBoxPhase paused() { return { Kind::paused, {} }; }

    bool operator==(const RecordingBoxPhase &other) const
    {
        return kind == other.kind && (kind != Kind::working || text == other.text);
    }
};

} // namespace mirvo

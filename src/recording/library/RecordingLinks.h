#pragma once

#include <QString>
#include <QStringList>

namespace mirvo {

class StateContext;

// The one write the recordings library makes into notes: after a transcribed recording went to
// the trash, its link leaves the transcript's origin line; the rest of the line and the transcript
// stay.
class RecordingLinks
{
public:
    explicit RecordingLinks(StateContext &context);

    // Removes every link to the recording `name` (its file name) from the note, with the " · "
    // before it. A note without such a link is not written; a failed write says so in the status.
    void removeAudioLink(const QString &name, const QString &note);

    // The link texts that point at the recording, in the order they are removed.
    static QStringList linkForms(const QString &name);
    // The text without those links; unchanged when it holds none.
    static QString withoutLinks(const QString &text, const QString &name);

private:
    StateContext &m_context;
};

} // namespace mirvo

#pragma once

#include "core/appstate/VaultRuntime.h"
#include "recording/library/RecordingItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// Finds the recordings of every vault, ties each to its note by name, and reads from the note
// whether its transcript is there. No state between calls: every scan starts from the files.
class RecordingsScanner
{
public:
    RecordingsScanner() = delete;

    // The recordings of all vaults, newest first (equal dates keep the vaults' and the walk's
    // order). Each note is read once, however many recordings it has.
    static QList<RecordingItem> scan(const QList<VaultRuntime> &vaults);

    // The note "X.md" beside the recording "X.m4a"; for "X (2).m4a" the note "X (2).md" when it
    // exists, else "X.md". None when neither exists.
    static std::optional<QString> note(const QString &recording);
    // The folder's path in its vault ("" for the root), after the vault's name when several vaults
    // are shown.
    static QString folderLabel(const QString &folder, const VaultRuntime &vault, bool showVault);
    // Whether a line of the text, at its very start, is a "Transcript"/"Transkript" heading.
    static bool hasTranscriptHeading(const QString &text);
    // Transcribed when the note links the recording (as its name, in angle brackets, or
    // percent-encoded), or holds a transcript heading while it has this one recording only.
    static RecordingStatus status(const QString &audio, const std::optional<QString> &note,
        const std::optional<QString> &text, int siblings);
};

} // namespace mirvo

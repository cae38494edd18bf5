#pragma once

#include "recording/library/RecordingItem.h"
#include "ui/recording/RecordingPorts.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// What the recordings library does with the recordings it lists, apart from how it shows them:
// the list itself, playing, showing in the file manager, jumping to the note, transcribing and
// moving to the desktop trash, and the texts of its footer and its trash question. Everything
// runs on the main thread; the scan reads the vaults synchronously.
class RecordingsLibrary
{
public:
    // Starts a transcription of the recording into its note; the run's id, or none when it could
    // not start (the status line then says why).
    using Transcriber = std::function<std::optional<quint64>(const QString &audio, const QString &note)>;

    explicit RecordingsLibrary(const RecordingPorts &ports);

    // The recordings of all vaults, newest first.
    QList<RecordingItem> scan() const;

    // Opens each file with its default program, one request per file.
    static void play(const QList<RecordingItem> &items);
    // Shows the files selected in the file manager, all at once.
    static void reveal(const QList<RecordingItem> &items);
    // Exactly one recording, and it has a note.
    static bool canJump(const QList<RecordingItem> &items);
    // Opens the first recording's note in the main window; whether there was one to open.
    bool jump(const QList<RecordingItem> &items);
    // No recording runs, and every given recording waits for its transcript in a note.
    bool canTranscribe(const QList<RecordingItem> &items) const;
    // Starts the first pending recording with a note; the others have to be started one at a time.
    void transcribe(const QList<RecordingItem> &items);
    // Moves the files to the desktop trash and unlinks the transcribed ones from their notes; the
    // outcome goes to the status line. Gives how many were moved.
    int moveToTrash(const QList<RecordingItem> &items);

    // "3 recordings · 4.2 MB · 1 not yet transcribed": the count and size of all items.
    static QString footerText(const QList<RecordingItem> &items);
    static QString trashQuestion(const QList<RecordingItem> &selected);
    // Bytes in decimal units ("1.2 MB"), as a file manager gives a file's size.
    static QString fileSizeText(qint64 bytes);

    // Puts a transcriber in place of the window's transcription (tests); returns the previous one.
    // An empty one restores the window's own.
    static Transcriber setTranscriber(Transcriber transcriber);

private:
    std::optional<quint64> startTranscription(const QString &audio, const QString &note);

    RecordingPorts m_ports;
};

} // namespace mirvo

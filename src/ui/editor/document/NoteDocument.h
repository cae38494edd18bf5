#pragma once

#include "core/markdown/EditHistory.h"

#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <optional>

class QTextBlock;

namespace mirvo {

// One open note as the editor holds it, apart from the widget that shows it: the text document
// (one block per line), the line ends of the file, the undo history and the text as of the last
// change handed over, and the reload hand-shake with the open note. The view shows one at a time;
// the notes of background tabs keep theirs (ParkedNote).
class NoteDocument
{
public:
    // Holds `document`, made and parented by the view (the view's QObject tree owns its memory,
    // so that the text edit never deletes one that a background tab keeps).
    explicit NoteDocument(QTextDocument *document);
    NoteDocument(NoteDocument &&) = default;
    NoteDocument &operator=(NoteDocument &&) = default;
    NoteDocument(const NoteDocument &) = delete;
    NoteDocument &operator=(const NoteDocument &) = delete;

    QTextDocument *textDocument() const { return m_document; }
    // Deletes the text document (its tab was closed).
    void discard();

    // Puts a file's content in as no edit: each line's terminator is kept beside its block, the
    // history starts over, the frame's format stays. Returns the text with "\n" line breaks.
    const QString &load(const QString &raw);

    // The text with every block break as "\n": what the styler and the positions work on.
    QString normalizedText() const;
    // The text as the file gets it: each line with the terminator it had, new lines with the
    // file's first one.
    QString fileText() const;
    // The place in fileText() of a document position.
    qsizetype fileOffset(qsizetype position) const;
    // The terminator after a block in the file (LineEnds::Kind).
    int lineEndKind(const QTextBlock &block) const;
    // True when every line of the file ended in "\n": then the text goes out as the document
    // holds it.
    bool onlyLineFeeds() const { return m_onlyLineFeeds; }

    // The text as of the last change handed over, and what a change made since then replaced
    // (looked for from `from` on).
    const QString &handledText() const { return m_handled; }
    std::optional<EditHistory::Edit> changeSince(const QString &text, qsizetype from) const;
    void setHandledText(QString text) { m_handled = std::move(text); }
    EditHistory &history() { return m_history; }
    const EditHistory &history() const { return m_history; }

    // The reload hand-shake: the open note raises its token whenever its file's text is to replace
    // what the editor holds (a write from elsewhere, a change on disk, another note opened). A
    // document that saw an older token takes the file's text again.
    bool reloadDue(int noteToken) const { return noteToken != m_reloadToken; }
    void reloaded(int noteToken) { m_reloadToken = noteToken; }
    // Whether the file still reads as the document holds it (a background tab taken back: the
    // file may have been written meanwhile).
    bool readsAs(const QString &fileContent) const { return fileText() == fileContent; }

private:
    QPointer<QTextDocument> m_document;
    EditHistory m_history;
    QString m_handled;
    int m_reloadToken = 0;
    int m_dominantEnd = 0;
    bool m_onlyLineFeeds = true;
};

} // namespace mirvo

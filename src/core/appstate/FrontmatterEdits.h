#pragma once

#include "core/appstate/UnsplashPhoto.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class StateContext;

// A note's own settings in its frontmatter: emoji, cover (with the photo service's credit) and
// the switch that keeps its tasks off the lists. The open note's values are read through a cache
// keyed by its whole text, since the note pane asks on every redraw.
class FrontmatterEdits : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kReadLimit = 4000;
    static constexpr int kDownloadTimeoutMs = 60'000;

    struct Frontmatter
    {
        std::optional<QString> emoji;
        std::optional<QString> cover;
        std::optional<QString> credit;
        std::optional<QString> creditLink;
        bool tasksEnabled = true;
        // Why the note's block cannot be rewritten (blockProblem); none for a sound block or none.
        std::optional<QString> problem;
    };

    explicit FrontmatterEdits(StateContext &context, QObject *parent = nullptr);

    // The open note's values (its unsaved text when there is one); only the first 4000
    // characters are read.
    const Frontmatter &frontmatter() const;
    std::optional<QString> noteEmoji() const { return frontmatter().emoji; }
    std::optional<QString> noteCover() const { return frontmatter().cover; }
    std::optional<QString> noteCoverCredit() const { return frontmatter().credit; }
    std::optional<QString> noteCoverCreditLink() const { return frontmatter().creditLink; }
    bool noteTasksEnabled() const { return frontmatter().tasksEnabled; }

    // A note that opens a block with a "---" line but never closes it (or opens it with a line
    // the block reader does not take, such as "---" with blanks after it) holds no block that can
    // be rewritten: writing a new one in front would leave the old opening line to swallow the
    // note. Returns the reason shown to the user, none when the text can be rewritten. A note
    // whose lines end in "\r\n" is read as CrlfFrontmatter reads it.
    static std::optional<QString> blockProblem(const QString &text);

    // The one rewrite of a note's frontmatter (the open note without `to`): unsaved edits are
    // written first, a concurrent save by another program is never overwritten. True when the
    // note changed and was written; "<label> failed: …" when the write failed or the note's block
    // is malformed (which is never rewritten).
    bool applyFrontmatter(const QString &label, const std::optional<QString> &to,
        const std::function<QString(const QString &)> &transform);

    void setNoteEmoji(const std::optional<QString> &emoji);
    // Sets or removes the cover; a credit of an earlier photo goes with it.
    void setNoteCover(const std::optional<QString> &cover);
    // Downloads the photo beside the open note ("<name> Cover <id>.jpg") and makes it the cover
    // of that note, with its credit.
    void setNoteCoverUnsplash(const UnsplashPhoto &photo);
    std::optional<QString> unsplashAccessKey() const;

    void setNoteTasksEnabled(bool enabled, const QString &note);
    // The same for every indexed note in the folder and below it.
    void setTasksEnabled(bool enabled, const QString &folder);

signals:
    // A photo download ended, with the cover set or the failure reported.
    void coverDownloadFinished();

private:
    static QString writeTasksEnabled(bool enabled, const QString &text);

    StateContext &m_context;
    mutable std::optional<QString> m_cacheKey;
    mutable Frontmatter m_cache;
};

} // namespace mirvo

#pragma once

#include "core/appstate/UnsplashPhoto.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace mirvo {

// The photo service's search for covers: one page of at most 24 photos for a term, each with the
// photographer's name and page for the credit. The user's own access key goes only to the
// service's API host, never along a redirect; the answer is read strictly, so that a photo with a
// field missing or an id unfit for a file name fails the whole search with a message instead of
// reaching a note.
class UnsplashSearch
{
public:
    UnsplashSearch() = delete;

    static constexpr int kTimeoutMs = 60'000;
    static constexpr int kPerPage = 24;
    // A page of 24 photos is some tens of kilobytes; a longer answer is refused while it comes.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    struct Outcome
    {
        QList<UnsplashPhoto> photos;
        std::optional<QString> error; // the message shown in the picker
    };

    // Starts the search and returns at once; `done` is called on this thread when it ends,
    // unless `context` is gone by then.
    static void start(const QString &term, const QString &accessKey, QObject *context,
        std::function<void(const Outcome &)> done, int timeoutMs = kTimeoutMs);

    // The request's address: "/search/photos" on the API host with query, per_page and
    // content_filter; empty when none can be formed.
    static QUrl searchUrl(const QString &term);
    // The photos of a search answer's body, in its order.
    static Outcome decode(const QByteArray &body);
};

} // namespace mirvo

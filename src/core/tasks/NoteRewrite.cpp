#include "core/tasks/NoteRewrite.h"

#include "core/i18n/Localization.h"
#include "core/text/Text.h"
#include "platform/files/Files.h"
#include "platform/io/GuardedReplace.h"

#include <QFileInfo>

#include <chrono>
#include <thread>

namespace mirvo {

namespace {

// Another program that writes in bursts (a logger, a sync client) can win several rounds in a row;
// waiting a little longer before each new round lets a burst end, and the whole wait stays short
// (at most about 60 ms) for a caller on the main thread.
constexpr int kAttempts = 8;

void waitBeforeRound(int attempt)
{
    if (attempt > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << (attempt - 2)));
}

std::function<void()> &beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void NoteRewrite::setBeforeReplaceHookForTesting(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

NoteRewrite::Result NoteRewrite::apply(const QString &path, const Transform &transform, Missing missing)
{
    const QString name = QFileInfo(path).fileName();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        waitBeforeRound(attempt);
        std::optional<QString> current;
        std::optional<platform::FileStamp> readStamp;
        QString error;
        // The decoder drops a byte-order mark; a note that had one keeps it.
        bool hadByteOrderMark = false;
        if (auto contents = platform::Files::read(path, &error)) {
            hadByteOrderMark = contents->bytes.startsWith("\xEF\xBB\xBF");
            current = decodeUtf8Strictly(contents->bytes);
            if (!current)
                return { false,
                    L("The file “%@” couldn’t be opened because it isn’t valid UTF-8 text.", name), {} };
            readStamp = contents->stamp;
        } else if (missing == Missing::Error || QFileInfo::exists(path)) {
            // Only a missing note may be started afresh: one that is there but unreadable holds
            // something we must not write over.
            return { false, L("The file “%1$@” couldn’t be read: %2$@", name, error), {} };
        }

        std::optional<QString> next = transform(current);
        if (!next)
            return { false, std::nullopt, current.value_or(QString()) };

        if (const auto &hook = beforeReplaceHook())
            hook();

        const QByteArray bytes
            = (hadByteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + next->toUtf8();
        const platform::GuardedReplace::Result replaced
            = platform::GuardedReplace::replace(path, bytes, readStamp);
        if (replaced.outcome == platform::GuardedReplace::Outcome::changed) {
            // Another program saved the note since we read it: its save wins and our change is
            // made again on top of it.
            continue;
        }
        if (replaced.outcome == platform::GuardedReplace::Outcome::failed)
            return { false, L("The file “%1$@” couldn’t be saved: %2$@", name, replaced.error), {} };
        return { true, std::nullopt, *next };
    }
    return { false, L("“%@” kept changing while it was being written.", name), {}, true };
}

} // namespace mirvo

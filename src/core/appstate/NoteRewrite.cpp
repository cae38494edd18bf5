/*
 * Rewrites a note in rounds: read, transform, write to a temporary file, compare stamps, then
 * commit or start over. The original stays in place until the commit.
 */
#include "core/appstate/NoteRewrite.h"

#include "core/i18n/Localization.h"
#include "platform/files/Files.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace mirvo {

namespace {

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

NoteRewrite::Outcome NoteRewrite::apply(
    const QString &path, const std::function<QString(const QString &)> &transform)
{
    Outcome outcome;
    // The transform runs again on fresh text in each round, so it must tolerate up to five calls.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto contents = platform::Files::read(path);
        if (!contents)
            return outcome;
        // Stateless makes a sequence cut off at the end an error instead of holding it for a next
        // chunk.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(contents->bytes);
        if (decoder.hasError())
            return outcome;
        outcome.readable = true;
        outcome.text = transform(text);
        // Unchanged text is not written, so the file keeps its modification time.
        if (outcome.text == text) {
            outcome.changed = false;
            return outcome;
        }
        if (const auto &hook = beforeReplaceHook())
            hook();

        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            outcome.error = out.errorString();
            return outcome;
        }
        const QByteArray bytes = outcome.text.toUtf8();
        // Flushing brings out buffered write errors before the stamp is compared.
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            outcome.error = out.errorString();
            out.cancelWriting();
            return outcome;
        }
        // Kept directly before the commit, so that changes made during the write are noticed too.
        if (platform::Files::stamp(path) != std::optional(contents->stamp)) {
            out.cancelWriting();
            continue;
        }
        if (!out.commit()) {
            outcome.error = out.errorString();
            return outcome;
        }
        outcome.changed = true;
        return outcome;
    }
    outcome.error = L("The note kept changing while it was being written.");
    return outcome;
}

} // namespace mirvo

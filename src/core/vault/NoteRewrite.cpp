#include "core/vault/NoteRewrite.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "platform/files/Files.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace mirvo {

namespace {

std::function<void()> &beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

// What was read: the text and the stamp that belongs to exactly those bytes, or nothing when the
// note does not exist yet.
struct ReadNote
{
    std::optional<QString> text;
    std::optional<platform::FileStamp> stamp;
};

ReadNote readNote(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    QString error;
    const auto contents = platform::Files::read(file, &error);
    if (!contents) {
        // Only a note that is really absent may be started afresh; anything else that keeps us
        // from reading it must not lead to replacing it.
        if (!platform::Files::stamp(file) && !QFileInfo(file).isSymLink())
            return {};
        throw QuorvelError(L("The file “%1$@” couldn’t be read: %2$@", name, error));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(contents->bytes);
    if (decoder.hasError())
        throw QuorvelError(L("The file “%@” couldn’t be opened because it isn’t valid UTF-8 text.", name));
    return { std::move(text), contents->stamp };
}

} // namespace

void NoteRewrite::setBeforeReplaceHookForTesting(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

void NoteRewrite::apply(
    const QString &file, const std::function<QString(const std::optional<QString> &)> &change)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const ReadNote before = readNote(file);
        const QByteArray bytes = change(before.text).toUtf8();

        if (const auto &hook = beforeReplaceHook())
            hook();

        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw QuorvelError(out.errorString());
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            const QString why = out.errorString();
            out.cancelWriting();
            throw QuorvelError(why);
        }
        if (platform::Files::stamp(file) != before.stamp) {
            out.cancelWriting();
            continue;
        }
        if (!out.commit())
            throw QuorvelError(out.errorString());
        return;
    }
    throw QuorvelError(L("The file “%@” kept changing while it was being saved — nothing was written.",
        QFileInfo(file).fileName()));
}

} // namespace mirvo

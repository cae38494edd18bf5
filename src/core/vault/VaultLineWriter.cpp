// The one writer of single task lines.
#include "core/vault/Vault.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "platform/files/Files.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace mirvo {

namespace {

// Another program saving the note between our read and our replace makes us start over; a file
// that keeps changing under us is given up on after this many reads.
constexpr int kAttempts = 5;

std::function<void()> &beforeReplaceHook()
{
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void throwChanged(const VaultTask &task)
{
    throw QuorvelError(
        L("Line %1$lld in %2$@ was changed in the meantime — skipped. Please run `mirvo sync` again.",
            qint64(task.lineIndex) + 1, QFileInfo(task.file).fileName()));
}

QString decodeStrict(const QByteArray &bytes, const QString &file)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw QuorvelError(L("The file “%@” couldn’t be opened because it isn’t valid UTF-8 text.",
            QFileInfo(file).fileName()));
    return text;
}

} // namespace

void Vault::setBeforeReplaceHookForTesting(std::function<void()> hook)
{
    beforeReplaceHook() = std::move(hook);
}

void Vault::updateLine(const VaultTask &task, const QString &newLine)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QString error;
        const auto contents = platform::Files::read(task.file, &error);
        if (!contents)
            throw QuorvelError(
                L("The file “%1$@” couldn’t be read: %2$@", QFileInfo(task.file).fileName(), error));
        const QString text = decodeStrict(contents->bytes, task.file);

        // Split at line feeds only: carriage returns stay inside their lines and the final line
        // feed becomes an empty last piece, so joining gives back every other byte unchanged.
        QList<QStringView> lines = QStringView(text).split(u'\n');
        if (task.lineIndex < 0 || task.lineIndex >= lines.size())
            throwChanged(task);
        const QStringView old = lines[task.lineIndex];
        if (old != task.rawLine
            && old.toString().normalized(QString::NormalizationForm_C)
                != task.rawLine.normalized(QString::NormalizationForm_C))
            throwChanged(task);

        QString updated;
        updated.reserve(text.size() + newLine.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                updated += u'\n';
            if (i == task.lineIndex)
                updated += newLine;
            else
                updated += lines[i];
        }

        if (const auto &hook = beforeReplaceHook())
            hook();

        QSaveFile out(task.file);
        if (!out.open(QIODevice::WriteOnly))
            throw QuorvelError(out.errorString());
        const QByteArray bytes = updated.toUtf8();
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            const QString why = out.errorString();
            out.cancelWriting();
            throw QuorvelError(why);
        }
        // Another editor or a sync client may have saved the note since we read it: its save wins,
        // and our change is made again on top of it.
        if (platform::Files::stamp(task.file) != std::optional(contents->stamp)) {
            out.cancelWriting();
            continue;
        }
        if (!out.commit())
            throw QuorvelError(out.errorString());
        return;
    }
    throwChanged(task);
}

} // namespace mirvo

#include "core/vault/TaskLineWriter.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/text/Text.h"

#include <QFileInfo>

namespace mirvo {

namespace {

[[noreturn]] void throwChanged(const VaultTask &task, TaskLineWriter::Reader reader)
{
    const qint64 line = qint64(task.lineIndex) + 1;
    const QString name = QFileInfo(task.file).fileName();
    if (reader == TaskLineWriter::Reader::window)
        throw QuorvelError(
            L("Line %1$lld in %2$@ was changed in the meantime — skipped. Please try again.", line, name));
    throw QuorvelError(
        L("Line %1$lld in %2$@ was changed in the meantime — skipped. Please run `mirvo sync` again.", line,
            name));
}

} // namespace

void TaskLineWriter::setBeforeReplaceHookForTesting(std::function<void()> hook)
{
    NoteRewrite::setBeforeReplaceHookForTesting(std::move(hook));
}

void TaskLineWriter::updateLine(const VaultTask &task, const QString &newLine, Reader reader)
{
    const auto replaced = [&](const std::optional<QString> &current) {
        const QString &text = *current; // a missing note is an error of the rewrite
        // Split at line feeds only: carriage returns stay inside their lines and the final line
        // feed becomes an empty last piece, so joining gives back every other byte unchanged.
        QList<QStringView> lines = QStringView(text).split(u'\n');
        if (task.lineIndex < 0 || task.lineIndex >= lines.size())
            throwChanged(task, reader);
        const QStringView old = lines[task.lineIndex];
        if (old != task.rawLine
            && old.toString().normalized(QString::NormalizationForm_C)
                != task.rawLine.normalized(QString::NormalizationForm_C))
            throwChanged(task, reader);

        QString updated;
        updated.reserve(text.size() + newLine.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                updated += u'\n';
            if (i == task.lineIndex)
                updated += withLineEndingOf(old, newLine);
            else
                updated += lines[i];
        }
        return std::optional<QString>(std::move(updated));
    };
    // A line that another program's save moved or changed makes the redone change fail above.
    const NoteRewrite::Result result = NoteRewrite::apply(task.file, replaced, NoteRewrite::Missing::Error);
    if (result.keptChanging)
        throwChanged(task, reader);
    if (result.error)
        throw QuorvelError(*result.error);
}

} // namespace mirvo

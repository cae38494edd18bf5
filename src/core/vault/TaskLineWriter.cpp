#include "core/vault/TaskLineWriter.h"

#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/text/Text.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace mirvo {

namespace {

QString changedText(const VaultTask &task, TaskLineWriter::Reader reader)
{
    const qint64 line = qint64(task.lineIndex) + 1;
    const QString name = QFileInfo(task.file).fileName();
    if (reader == TaskLineWriter::Reader::window)
        return L("Line %1$lld in %2$@ was changed in the meantime — skipped. Please try again.", line, name);
    return L("Line %1$lld in %2$@ was changed in the meantime — skipped. Please run `mirvo sync` again.",
        line, name);
}

// The line at the task's index still reads as its raw line (also when one of the two is composed
// and the other decomposed).
bool stillAt(QStringView line, const QString &raw)
{
    return line == raw
        || line.toString().normalized(QString::NormalizationForm_C)
        == raw.normalized(QString::NormalizationForm_C);
}

// A line elsewhere that reads as the raw line, with or without the carriage return of its ending.
bool readsAs(QStringView line, const QString &raw)
{
    return line == raw || (line.endsWith(u'\r') && line.chopped(1) == raw)
        || (raw.endsWith(u'\r') && line == QStringView(raw).chopped(1));
}

// One note's part of a batch: which edit goes to which line, found anew for every text the rewrite
// reads.
class NoteEdits
{
public:
    NoteEdits(const QList<TaskLineWriter::Edit> &edits, QList<qsizetype> mine, TaskLineWriter::Find find)
        : m_edits(edits)
        , m_mine(std::move(mine))
        , m_find(find)
    { }

    const QList<qsizetype> &mine() const { return m_mine; }
    // The line each of this note's edits went to in the last text, -1 for none.
    const QList<int> &placed() const { return m_placed; }

    std::optional<QString> apply(const QString &text)
    {
        // Split at line feeds only: carriage returns stay inside their lines and the final line
        // feed becomes an empty last piece, so joining gives back every other byte unchanged.
        const QList<QStringView> lines = QStringView(text).split(u'\n');
        m_placed.fill(-1, m_mine.size());
        QList<bool> claimed(lines.size(), false);
        for (qsizetype i = 0; i < m_mine.size(); ++i) {
            const VaultTask &task = m_edits.at(m_mine.at(i)).task;
            const int at = task.lineIndex;
            if (at >= 0 && at < lines.size() && !claimed.at(at) && stillAt(lines.at(at), task.rawLine)) {
                claimed[at] = true;
                m_placed[i] = at;
            }
        }
        if (m_find == TaskLineWriter::Find::orByText) {
            for (qsizetype i = 0; i < m_mine.size(); ++i) {
                if (m_placed.at(i) >= 0)
                    continue;
                const QString &raw = m_edits.at(m_mine.at(i)).task.rawLine;
                for (qsizetype l = 0; l < lines.size(); ++l) {
                    if (!claimed.at(l) && readsAs(lines.at(l), raw)) {
                        claimed[l] = true;
                        m_placed[i] = int(l);
                        break;
                    }
                }
            }
        }

        QList<std::pair<int, qsizetype>> order; // (line, edit of this note)
        for (qsizetype i = 0; i < m_mine.size(); ++i)
            if (m_placed.at(i) >= 0)
                order.append({ m_placed.at(i), i });
        if (order.isEmpty())
            return std::nullopt;
        std::sort(order.begin(), order.end());

        QString updated;
        qsizetype grow = 0;
        for (const auto &[line, i] : order)
            grow += m_edits.at(m_mine.at(i)).newLine.size() + 1;
        updated.reserve(text.size() + grow);
        qsizetype from = 0; // the first character not yet copied
        for (const auto &[line, i] : order) {
            const QStringView old = lines.at(line);
            const qsizetype start = old.data() - text.data();
            updated.append(QStringView(text).mid(from, start - from));
            updated.append(withLineEndingOf(old, m_edits.at(m_mine.at(i)).newLine));
            from = start + old.size();
        }
        updated.append(QStringView(text).mid(from));
        return updated;
    }

private:
    const QList<TaskLineWriter::Edit> &m_edits;
    QList<qsizetype> m_mine;
    TaskLineWriter::Find m_find;
    QList<int> m_placed;
};

} // namespace

void TaskLineWriter::setBeforeReplaceHookForTesting(std::function<void()> hook)
{
    NoteRewrite::setBeforeReplaceHookForTesting(std::move(hook));
}

TaskLineWriter::Result TaskLineWriter::updateLines(const QList<Edit> &edits, Reader reader, Find find)
{
    Result result;
    result.lines.resize(edits.size());
    QStringList files;
    QHash<QString, QList<qsizetype>> byFile;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const QString &file = edits.at(i).task.file;
        auto it = byFile.find(file);
        if (it == byFile.end()) {
            files.append(file);
            it = byFile.insert(file, {});
        }
        it->append(i);
    }

    for (const QString &file : files) {
        NoteEdits note(edits, byFile.value(file), find);
        // A missing note is an error of the rewrite.
        const NoteRewrite::Result rewrite = NoteRewrite::apply(
            file, [&](const std::optional<QString> &current) { return note.apply(*current); },
            NoteRewrite::Missing::Error);
        const QList<qsizetype> &mine = note.mine();
        if (rewrite.error) {
            // A note that kept changing moved or changed its lines again and again.
            for (const qsizetype i : mine)
                result.lines[i] = { Outcome::writeFailed,
                    rewrite.keptChanging ? changedText(edits.at(i).task, reader) : *rewrite.error, -1 };
            continue;
        }
        NoteWritten written { file, rewrite.text, {} };
        for (qsizetype n = 0; n < mine.size(); ++n) {
            const qsizetype i = mine.at(n);
            const int at = note.placed().value(n, -1);
            if (at < 0) {
                result.lines[i] = { Outcome::lineNotFound, changedText(edits.at(i).task, reader), -1 };
                continue;
            }
            result.lines[i] = { Outcome::written, {}, at };
            written.edits.append(i);
        }
        if (rewrite.written)
            result.notes.append(std::move(written));
    }
    return result;
}

Done TaskLineWriter::updateLine(const VaultTask &task, const QString &newLine, Reader reader)
{
    const LineResult line = updateLines({ Edit { task, newLine } }, reader, Find::atIndex).lines.first();
    if (!line.ok())
        return Failure { line.message };
    return {};
}

} // namespace mirvo

#include "mcp/tools/TasksListTool.h"

#include "core/config/QuorvelError.h"
#include "core/vault/Vault.h"
#include "mcp/JSONStreamWriter.h"
#include "mcp/MCPIndexCache.h"
#include "mcp/MCPVault.h"
#include "mcp/ParallelPieces.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <compare>
#include <deque>
#include <tuple>
#include <vector>

namespace mirvo {

namespace {

JSONValue filterSchema()
{
    JSONValue::Array names;
    for (const QString &name : TasksListTool::filters())
        names.append(name);
    return JSONValue::Object {
        { QStringLiteral("type"), "string" },
        { QStringLiteral("enum"), names },
        { QStringLiteral("description"), QStringLiteral("Welche Aufgaben (Standard „open“).") },
    };
}

// In the order of TasksListTool::filters().
enum class Filter { today, overdue, inbox, open, all };

bool admitted(const VaultTask &task, Filter filter, const QString &today)
{
    if (filter == Filter::all)
        return true;
    if (!task.isOpen())
        return false;
    switch (filter) {
    case Filter::today:
        return task.date && *task.date == today;
    case Filter::overdue:
        return task.date && *task.date < today;
    case Filter::inbox:
        return !task.date;
    case Filter::open:
    case Filter::all:
        break;
    }
    return true;
}

// Longer lists of tasks are picked from the index, sorted and written by several threads.
constexpr qsizetype kAloneUpTo = 2000;
// Working out a note's path cleans it, which for more notes than this is shared among threads.
constexpr qsizetype kPathsAloneUpTo = 500;

// The tasks of one note in the index, with the note's path below the vault worked out once, for
// the notes with a task in the list.
struct NoteRun
{
    const QString *file;
    const RelativePaths *paths;
    const TaskObjectTexts *texts;
    bool kept = false;
    QByteArray path; // as a JSON string
};

struct Kept
{
    const VaultTask *task;
    NoteRun *note;
};

// What decides which tasks of one vault stand in the list, and what their objects are written with.
struct Admission
{
    Filter filter;
    QString today;
    QSet<QString> silenced; // the notes that switch their tasks off
    const RelativePaths *paths;
    const TaskObjectTexts *texts;
};

// The tasks of a stretch of a vault's index that stand in the list, with their notes' runs.
struct Picked
{
    std::deque<NoteRun> runs; // never moved: the tasks point into it
    std::vector<Kept> tasks;
    std::vector<NoteRun *> keptRuns; // those with a task in the list
};

// The index holds each note's tasks together: the note is looked at once per run. A note whose
// tasks a cut between stretches divides has a run in each, with the same path.
void pick(const std::vector<const VaultTask *> &index, qsizetype begin, qsizetype end,
    const Admission &admission, Picked &out)
{
    NoteRun *run = nullptr;
    bool runSilenced = false;
    for (qsizetype i = begin; i < end; ++i) {
        const VaultTask &task = *index[size_t(i)];
        if (!run || (run->file->constData() != task.file.constData() && *run->file != task.file)) {
            run = &out.runs.emplace_back(NoteRun { &task.file, admission.paths, admission.texts, false, {} });
            runSilenced = !admission.silenced.isEmpty() && admission.silenced.contains(task.file);
        }
        if (!runSilenced && admitted(task, admission.filter, admission.today)) {
            out.tasks.push_back(Kept { &task, run });
            if (!run->kept)
                out.keptRuns.push_back(run);
            run->kept = true;
        }
    }
}

// Written in date order, the tasks and their texts lie scattered in memory. Asking for a task a
// few places ahead, and for its texts once the task itself has arrived, overlaps the waits.
constexpr qsizetype kFetchTaskAhead = 8;
constexpr qsizetype kFetchTextsAhead = 4;

void prefetchTask(const VaultTask *task)
{
    const auto *bytes = reinterpret_cast<const char *>(task);
    for (size_t line = 0; line < sizeof(VaultTask); line += 64)
        __builtin_prefetch(bytes + line);
}

void prefetchTexts(const VaultTask &task)
{
    __builtin_prefetch(task.title.constData());
    for (const std::optional<QString> *text : { &task.date, &task.start, &task.end }) {
        if (*text)
            __builtin_prefetch((*text)->constData());
    }
}

// A text of at most N UTF-16 code units as N units padded with zeros plus its length, packed four
// units to a word: comparing keys compares the texts by code units, as QString's operator< does.
template<int Words> struct PackedText
{
    std::array<quint64, Words> units {};
    quint8 length = 0;

    static constexpr qsizetype kMaxLength = 4 * Words;

    PackedText() = default;
    explicit PackedText(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            units[size_t(i / 4)] |= quint64(text[i].unicode()) << (16 * (3 - i % 4));
        length = quint8(text.size());
    }
    friend auto operator<=>(const PackedText &, const PackedText &) = default;
};

// Undated tasks after every dated one; within a day those without a start come first.
void sortByDateAndStart(std::vector<Kept> &tasks)
{
    static const QString undated = QStringLiteral("9999");
    static const QString noStart;
    const auto dateOf = [](const VaultTask *t) -> const QString & { return t->date ? *t->date : undated; };
    const auto startOf = [](const VaultTask *t) -> const QString & { return t->start ? *t->start : noStart; };
    using Date = PackedText<3>;
    using Start = PackedText<2>;

    // Dates and times as written are short; the sort then compares keys held beside each other
    // instead of following two pointers to the texts for each of its many comparisons.
    const bool packable = std::all_of(tasks.begin(), tasks.end(), [&](const Kept &k) {
        return dateOf(k.task).size() <= Date::kMaxLength && startOf(k.task).size() <= Start::kMaxLength;
    });
    if (!packable) {
        std::stable_sort(tasks.begin(), tasks.end(), [&](const Kept &a, const Kept &b) {
            if (const int byDate = dateOf(a.task).compare(dateOf(b.task)); byDate != 0)
                return byDate < 0;
            return startOf(a.task) < startOf(b.task);
        });
        return;
    }
    struct Keyed
    {
        Date date;
        Start start;
        Kept kept {};
    };
    // Reading the dates waits on memory as writing does: each piece is keyed and sorted by a
    // thread of its own, the sorted pieces then merged, which keeps the order of equal keys.
    const auto less = [](const Keyed &a, const Keyed &b) {
        return std::tie(a.date, a.start) < std::tie(b.date, b.start);
    };
    const auto n = qsizetype(tasks.size());
    std::vector<Keyed> keyed(tasks.size());
    const qsizetype pieces = ParallelPieces::count(n, kAloneUpTo);
    const auto bound
        = [&](qsizetype piece) { return keyed.begin() + ParallelPieces::begin(n, pieces, piece); };
    ParallelPieces::run(pieces, [&](qsizetype piece) {
        const qsizetype end = ParallelPieces::begin(n, pieces, piece + 1);
        for (qsizetype i = ParallelPieces::begin(n, pieces, piece); i < end; ++i) {
            const VaultTask *task = tasks[size_t(i)].task;
            keyed[size_t(i)] = Keyed { Date(dateOf(task)), Start(startOf(task)), tasks[size_t(i)] };
        }
        std::stable_sort(bound(piece), bound(piece + 1), less);
    });
    for (qsizetype width = 1; width < pieces; width *= 2) {
        ParallelPieces::run((pieces + 2 * width - 1) / (2 * width), [&](qsizetype merge) {
            const qsizetype first = merge * 2 * width;
            std::inplace_merge(bound(first), bound(std::min(first + width, pieces)),
                bound(std::min(first + 2 * width, pieces)), less);
        });
    }
    for (size_t i = 0; i < keyed.size(); ++i)
        tasks[i] = keyed[i].kept;
}

// A vault's tasks that stand in the list in their order, picked into new pieces of `picked`; the
// runs of their notes are added to `keptRuns`.
std::vector<Kept> keptTasks(const VaultIndex &index, const Admission &admission, std::deque<Picked> &picked,
    std::vector<NoteRun *> &keptRuns, std::vector<VaultTask> &read)
{
    // The index keeps each note's tasks packed; they are read out once, note by note, into `read`
    // (their texts stay shared with the index), and kept ones point there.
    read.reserve(size_t(index.taskCount()));
    for (const NoteEntryPtr &entry : index.entries) {
        for (const VaultTask &task : entry->tasks)
            read.push_back(task);
    }
    std::vector<const VaultTask *> flat;
    flat.reserve(read.size());
    for (const VaultTask &task : read)
        flat.push_back(&task);
    const auto all = qsizetype(flat.size());
    const qsizetype pieces = ParallelPieces::count(all, kAloneUpTo);
    const auto first = picked.size();
    picked.resize(first + size_t(pieces));
    ParallelPieces::run(pieces, [&](qsizetype piece) {
        pick(flat, ParallelPieces::begin(all, pieces, piece), ParallelPieces::begin(all, pieces, piece + 1),
            admission, picked[first + size_t(piece)]);
    });
    std::vector<Kept> tasks;
    for (auto p = first; p < picked.size(); ++p) {
        tasks.insert(tasks.end(), picked[p].tasks.begin(), picked[p].tasks.end());
        keptRuns.insert(keptRuns.end(), picked[p].keptRuns.begin(), picked[p].keptRuns.end());
    }
    sortByDateAndStart(tasks);
    return tasks;
}

} // namespace

TasksListTool::TasksListTool(const Config &config, std::function<QDate()> today)
    : MCPToolRecord(config, QStringLiteral("tasks_list"),
        QStringLiteral("Listet die Aufgaben aus den Notizen. Filter: „today\" (heute fällig), „overdue\" "
                       "(überfällig), „inbox\" (offen ohne Datum), „open\" (alle offenen), „all\" (auch "
                       "erledigte und abgebrochene). Ohne Angabe „open\". Gezählt wird wie in der App: offen "
                       "heißt weder erledigt noch abgebrochen, und Notizen mit „aufgaben: nein\" im "
                       "Frontmatter liefern nichts."),
        objectSchema({ { QStringLiteral("filter"), filterSchema() },
            { QStringLiteral("vault"),
                property(
                    "string", QStringLiteral("Name eines Vaults aus `vault_info`. Ohne Angabe alle.")) } }))
    , m_today(std::move(today))
{ }

const QStringList &TasksListTool::filters()
{
    static const QStringList names { QStringLiteral("today"), QStringLiteral("overdue"),
        QStringLiteral("inbox"), QStringLiteral("open"), QStringLiteral("all") };
    return names;
}

QString TasksListTool::call(const JSONValue::Object &arguments)
{
    return QString::fromUtf8(callUtf8(arguments));
}

QByteArray TasksListTool::callUtf8(const JSONValue::Object &arguments)
{
    ReplyChunks text;
    for (const QByteArray &chunk : write(arguments, JSONStreamWriter::Form::text))
        text.add(chunk);
    return text.joined();
}

void TasksListTool::appendAnswer(const JSONValue::Object &arguments, ReplyChunks &out)
{
    // The opening and the end are a few bytes; the tasks between go in as they were written.
    const std::vector<QByteArray> answer = write(arguments, JSONStreamWriter::Form::stringContent);
    out.back() += answer.front();
    for (size_t i = 1; i + 1 < answer.size(); ++i)
        out.add(answer[i]);
    out.back() += answer.back();
}

std::vector<QByteArray> TasksListTool::write(const JSONValue::Object &arguments, JSONStreamWriter::Form form)
{
    const QString *given = stringArgument(arguments, "filter");
    const QString filter = given ? *given : QStringLiteral("open");
    const qsizetype filterIndex = filters().indexOf(filter);
    if (filterIndex < 0)
        throw QuorvelError(QStringLiteral("Unbekannter Filter „") + filter + QStringLiteral("“. Erlaubt: ")
            + filters().join(QStringLiteral(", ")));

    const QList<MCPVault> vaults = mcpVaults(config(), argument(arguments, "vault"));
    const QString today = m_today().toString(QStringLiteral("yyyy-MM-dd"));

    // The reply is written as it goes, in the layout of a pretty-printed value with sorted keys
    // ("count", "filter", "tasks", "today"); every vault's index is kept until the count is known.
    QList<VaultIndex> indexes;
    indexes.reserve(vaults.size());
    QStringList vaultKeys;
    std::vector<quint64> builds;
    for (const MCPVault &vault : vaults) {
        indexes.append(MCPIndexCache::shared().index(vault.root));
        builds.push_back(MCPIndexCache::shared().lastBuild());
        vaultKeys << vault.name << vault.root;
    }
    const bool asText = form == JSONStreamWriter::Form::text;
    if (m_last && m_last->builds == builds && m_last->filter == filter && m_last->today == today
        && m_last->vaults == vaultKeys) {
        const std::vector<QByteArray> &last = asText ? m_last->text : m_last->answer;
        if (!last.empty())
            return last;
    } else {
        m_last = LastReply { filter, today, vaultKeys, std::move(builds), {}, {} };
    }

    // Never moved: the runs point into them.
    std::vector<TaskObjectTexts> texts;
    std::vector<RelativePaths> paths;
    texts.reserve(size_t(vaults.size()));
    paths.reserve(size_t(vaults.size()));
    std::deque<Picked> picked; // never moved: the kept tasks point into its runs
    std::deque<std::vector<VaultTask>> read; // each vault's tasks; never moved: kept tasks point there
    std::vector<Kept> kept;
    std::vector<NoteRun *> keptRuns;
    for (qsizetype v = 0; v < vaults.size(); ++v) {
        const VaultIndex &index = indexes[v];
        Admission admission { Filter(filterIndex), today, {}, &paths.emplace_back(vaults[v]),
            &texts.emplace_back(vaults[v], form) };
        for (const NoteEntryPtr &entry : index.entries) {
            if (!entry->note.tasksEnabled)
                admission.silenced.insert(entry->note.url);
        }
        const std::vector<Kept> tasks = keptTasks(index, admission, picked, keptRuns, read.emplace_back());
        kept.insert(kept.end(), tasks.begin(), tasks.end());
    }
    const auto count = qsizetype(kept.size());

    ParallelPieces::ranges(qsizetype(keptRuns.size()), kPathsAloneUpTo, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            NoteRun &run = *keptRuns[size_t(i)];
            run.path = JSONStreamWriter::jsonString((*run.paths)(*run.file), form);
        }
    });

    // The opening of the object up to its list of tasks, the tasks in as many blocks as threads
    // wrote them, and the rest of the object: kept as they are for the same question again.
    QByteArray head;
    if (!asText)
        head += '"';
    std::vector<QByteArray> chunks;
    {
        JSONStreamWriter out(2, head, form);
        out.beginObject();
        out.key(QLatin1StringView("count"));
        out.integer(count);
        out.key(QLatin1StringView("filter"));
        out.string(filter);
        out.key(QLatin1StringView("tasks"));
        out.beginArray();
        out.finish();
        chunks.push_back(head);
        // In date order the tasks lie scattered in memory: the time goes into waiting for it, which
        // several threads do at once. About what a task object takes, so that a long list is not
        // copied as it grows; as a string, a line break and each quote take a byte more.
        const std::vector<QByteArray> tasks
            = out.elementsApart(count, ParallelPieces::count(count, kAloneUpTo), asText ? 300 : 340,
                [&](JSONStreamWriter &piece, qsizetype begin, qsizetype end) {
                    for (qsizetype i = begin; i < end; ++i) {
                        if (i + kFetchTaskAhead < end)
                            prefetchTask(kept[size_t(i + kFetchTaskAhead)].task);
                        if (i + kFetchTextsAhead < end)
                            prefetchTexts(*kept[size_t(i + kFetchTextsAhead)].task);
                        const Kept &k = kept[size_t(i)];
                        writeTask(piece, *k.task, *k.note->texts, k.note->path);
                    }
                });
        chunks.insert(chunks.end(), tasks.begin(), tasks.end());
        out.endArray();
        out.key(QLatin1StringView("today"));
        out.string(today);
        out.endObject();
    }
    if (!asText)
        head += '"';
    chunks.push_back(head.sliced(chunks.front().size()));
    (asText ? m_last->text : m_last->answer) = chunks;
    return chunks;
}

} // namespace mirvo

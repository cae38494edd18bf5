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
#include <deque>
#include <memory>
#include <optional>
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
    QString file;
    const NoteTasks *tasks;
    const RelativePaths *paths;
    const TaskObjectTexts *texts;
    bool kept = false;
    QByteArray path; // as a JSON string
};

// A task of the list as its place in the index: the position among its note's tasks. The task is
// built from there when it is written; a copy of every task of the index would cost far more
// (tens of thousands of tasks, each a few hundred bytes of fresh memory) than building it twice.
struct Kept
{
    const NoteRun *note;
    qint32 task;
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

// Undated tasks after every dated one; within a day those without a start come first.
const QString &dateOf(const VaultTask &task)
{
    static const QString undated = QStringLiteral("9999");
    return task.date ? *task.date : undated;
}

const QString &startOf(const VaultTask &task)
{
    static const QString noStart;
    return task.start ? *task.start : noStart;
}

// A date and a start as they are mostly written ("2026-07-13", "9:30") as one number that sorts as
// the two texts do, the date first: each character of '-', '0'…'9' and ':' in four bits, in their
// order, after a zero for the characters a shorter text lacks. Other texts have no such key.
class SortKey
{
public:
    static constexpr qsizetype kDateLength = 10;
    static constexpr qsizetype kStartLength = 5;

    static std::optional<quint64> of(const QString &date, const QString &start)
    {
        quint64 key = 0;
        if (!append(key, date, kDateLength) || !append(key, start, kStartLength))
            return std::nullopt;
        return key;
    }

private:
    static bool append(quint64 &key, const QString &text, qsizetype length)
    {
        if (text.size() > length)
            return false;
        for (qsizetype i = 0; i < length; ++i) {
            quint64 digit = 0;
            if (i < text.size()) {
                const char16_t c = text[i].unicode();
                if (c == u'-')
                    digit = 1;
                else if (c >= u'0' && c <= u':')
                    digit = 2 + (c - u'0');
                else
                    return false;
            }
            key = key << 4 | digit;
        }
        return true;
    }
};

struct Keyed
{
    quint64 key;
    Kept kept;
};

// The tasks of a stretch of a vault's index that stand in the list, in the index's order, with
// their notes' runs; their keys mean nothing when a date or start has none (`unkeyed`).
struct Picked
{
    std::deque<NoteRun> runs; // never moved: the tasks point into it
    std::vector<Keyed> keyed;
    bool unkeyed = false;
    std::vector<NoteRun *> keptRuns; // those with a task in the list
};

// The index holds each note's tasks together: the note is looked at once per run. A note whose
// tasks name another file than the one before starts a run of its own.
void pick(const QList<NoteEntryPtr> &entries, qsizetype begin, qsizetype end, const Admission &admission,
    Picked &out)
{
    qsizetype most = 0;
    for (qsizetype e = begin; e < end; ++e)
        most += entries[e]->tasks.size();
    out.keyed.reserve(size_t(most));
    NoteRun *run = nullptr;
    bool runSilenced = false;
    for (qsizetype e = begin; e < end; ++e) {
        const NoteTasks &tasks = entries[e]->tasks;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            const VaultTask task = tasks.at(i);
            if (!run || run->tasks != &tasks
                || (run->file.constData() != task.file.constData() && run->file != task.file)) {
                run = &out.runs.emplace_back(
                    NoteRun { task.file, &tasks, admission.paths, admission.texts, false, {} });
                runSilenced = !admission.silenced.isEmpty() && admission.silenced.contains(task.file);
            }
            if (runSilenced || !admitted(task, admission.filter, admission.today))
                continue;
            const std::optional<quint64> key
                = out.unkeyed ? std::nullopt : SortKey::of(dateOf(task), startOf(task));
            out.unkeyed = !key;
            out.keyed.push_back(Keyed { key.value_or(0), Kept { run, qint32(i) } });
            if (!run->kept)
                out.keptRuns.push_back(run);
            run->kept = true;
        }
    }
}

bool byKey(const Keyed &a, const Keyed &b)
{
    return a.key < b.key;
}

// The pieces sorted by their keys and merged into one list, keeping the order of equal keys: each
// piece sorted by a thread of its own, then pairs of neighbours merged by a thread each, back and
// forth between two buffers taken once.
std::vector<Keyed> sortedByKeys(std::deque<Picked> &picked, size_t first)
{
    const auto pieces = qsizetype(picked.size() - first);
    if (pieces == 1) {
        std::vector<Keyed> &keyed = picked[first].keyed;
        std::stable_sort(keyed.begin(), keyed.end(), byKey);
        return std::move(keyed);
    }
    std::vector<size_t> bounds { 0 };
    for (auto p = first; p < picked.size(); ++p)
        bounds.push_back(bounds.back() + picked[p].keyed.size());
    std::vector<Keyed> from(bounds.back());
    std::vector<Keyed> to(bounds.back());
    ParallelPieces::run(pieces, [&](qsizetype piece) {
        const std::vector<Keyed> &keyed = picked[first + size_t(piece)].keyed;
        const auto begin = from.begin() + qsizetype(bounds[size_t(piece)]);
        std::copy(keyed.begin(), keyed.end(), begin);
        std::stable_sort(begin, begin + qsizetype(keyed.size()), byKey);
    });
    const auto at = [&](std::vector<Keyed> &v, qsizetype piece) {
        return v.begin() + qsizetype(bounds[size_t(std::min(piece, pieces))]);
    };
    for (qsizetype width = 1; width < pieces; width *= 2) {
        ParallelPieces::run((pieces + 2 * width - 1) / (2 * width), [&](qsizetype merge) {
            const qsizetype lo = merge * 2 * width;
            std::merge(at(from, lo), at(from, lo + width), at(from, lo + width), at(from, lo + 2 * width),
                at(to, lo), byKey);
        });
        std::swap(from, to);
    }
    return from;
}

// For dates or starts written otherwise: the texts compared as QString compares them.
std::vector<Keyed> sortedByTexts(std::deque<Picked> &picked, size_t first)
{
    struct Texts
    {
        QString date;
        QString start;
        Kept kept;
    };
    std::vector<Texts> all;
    for (auto p = first; p < picked.size(); ++p) {
        for (const Keyed &k : picked[p].keyed) {
            const VaultTask task = k.kept.note->tasks->at(k.kept.task);
            all.push_back(Texts { dateOf(task), startOf(task), k.kept });
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Texts &a, const Texts &b) {
        if (const int byDate = a.date.compare(b.date); byDate != 0)
            return byDate < 0;
        return a.start < b.start;
    });
    std::vector<Keyed> out;
    out.reserve(all.size());
    for (const Texts &t : all)
        out.push_back(Keyed { 0, t.kept });
    return out;
}

// Written in date order, the tasks and their texts lie scattered in memory. Building a task a few
// places ahead, and asking for its texts then, overlaps the waits.
constexpr qsizetype kBuildAhead = 4;
constexpr qsizetype kFetchNoteAhead = 8;

void prefetchTexts(const VaultTask &task)
{
    __builtin_prefetch(task.title.constData());
    for (const std::optional<QString> *text : { &task.date, &task.start, &task.end }) {
        if (*text)
            __builtin_prefetch((*text)->constData());
    }
}

// A vault's tasks that stand in the list in their order, picked and sorted by new pieces of
// `picked`; the runs of their notes are added to `keptRuns`.
std::vector<Keyed> keptTasks(const VaultIndex &index, const Admission &admission, std::deque<Picked> &picked,
    std::vector<NoteRun *> &keptRuns)
{
    const auto entries = qsizetype(index.entries.size());
    const qsizetype pieces = ParallelPieces::count(index.taskCount(), kAloneUpTo);
    const auto first = picked.size();
    picked.resize(first + size_t(pieces));
    ParallelPieces::run(pieces, [&](qsizetype piece) {
        pick(index.entries, ParallelPieces::begin(entries, pieces, piece),
            ParallelPieces::begin(entries, pieces, piece + 1), admission, picked[first + size_t(piece)]);
    });
    bool unkeyed = false;
    for (auto p = first; p < picked.size(); ++p) {
        keptRuns.insert(keptRuns.end(), picked[p].keptRuns.begin(), picked[p].keptRuns.end());
        unkeyed = unkeyed || picked[p].unkeyed;
    }
    return unkeyed ? sortedByTexts(picked, first) : sortedByKeys(picked, first);
}

// What a list's tasks are written from: the tasks that stand in it, in their order, and the texts
// their objects repeat. Kept by a reply that writes the tasks only as it goes out.
struct TaskList
{
    QList<VaultIndex> indexes; // the tasks and their notes are theirs
    // Never moved: the runs point into them.
    std::vector<TaskObjectTexts> texts;
    std::vector<RelativePaths> paths;
    std::deque<Picked> picked; // never moved: the kept tasks point into its runs
    std::vector<Keyed> kept;

    qsizetype count() const { return qsizetype(kept.size()); }

    // The tasks in [begin, end) of the list.
    void write(JSONStreamWriter &out, qsizetype begin, qsizetype end) const
    {
        // Each task is built a few places before it is written, and its texts asked for then; its
        // note's tasks a few places before that.
        std::array<VaultTask, kBuildAhead> ahead;
        const auto build = [&](qsizetype i) {
            const Kept &k = kept[size_t(i)].kept;
            VaultTask &task = ahead[size_t(i % kBuildAhead)];
            task = k.note->tasks->at(k.task);
            prefetchTexts(task);
        };
        for (qsizetype i = begin; i < std::min(end, begin + kBuildAhead); ++i)
            build(i);
        for (qsizetype i = begin; i < end; ++i) {
            if (i + kFetchNoteAhead < end)
                __builtin_prefetch(kept[size_t(i + kFetchNoteAhead)].kept.note->tasks);
            const Kept &k = kept[size_t(i)].kept;
            writeTask(out, ahead[size_t(i % kBuildAhead)], *k.note->texts, k.note->path);
            if (i + kBuildAhead < end)
                build(i + kBuildAhead);
        }
    }
};

// About what a task object takes, so that a long list is not copied as it grows; as a string, a
// line break and each quote take a byte more.
qsizetype bytesPerTask(JSONStreamWriter::Form form)
{
    return form == JSONStreamWriter::Form::text ? 300 : 340;
}

// A list that goes out as it is written passes in blocks of about this size: small enough that
// the few buffers they are written in stay warm in the caches, large enough that a block is
// written out with one system call and a thread takes a block at a time without waiting on others.
constexpr qsizetype kStreamBlockBytes = 128 * 1024;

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
    write(arguments, JSONStreamWriter::Form::text, text);
    return text.joined();
}

void TasksListTool::appendAnswer(const JSONValue::Object &arguments, ReplyChunks &out)
{
    write(arguments, JSONStreamWriter::Form::stringContent, out);
}

void TasksListTool::write(const JSONValue::Object &arguments, JSONStreamWriter::Form form, ReplyChunks &out)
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
    const auto list = std::make_shared<TaskList>();
    list->indexes.reserve(vaults.size());
    QStringList vaultKeys;
    std::vector<quint64> builds;
    for (const MCPVault &vault : vaults) {
        list->indexes.append(MCPIndexCache::shared().index(vault.root));
        builds.push_back(MCPIndexCache::shared().lastBuild());
        vaultKeys << vault.name << vault.root;
    }
    const bool asText = form == JSONStreamWriter::Form::text;
    if (m_last && m_last->builds == builds && m_last->filter == filter && m_last->today == today
        && m_last->vaults == vaultKeys) {
        if (const std::vector<QByteArray> &last = asText ? m_last->text : m_last->answer; !last.empty()) {
            for (const QByteArray &chunk : last)
                out.add(chunk);
            return;
        }
    } else {
        m_last = LastReply { filter, today, vaultKeys, std::move(builds), {}, {}, false };
    }
    // The answer goes out as it is written the first time it is asked for; asked for again, it is
    // kept whole for the times after.
    const bool streamed = !asText && !m_last->answerStreamed;

    list->texts.reserve(size_t(vaults.size()));
    list->paths.reserve(size_t(vaults.size()));
    std::vector<NoteRun *> keptRuns;
    for (qsizetype v = 0; v < vaults.size(); ++v) {
        const VaultIndex &index = list->indexes[v];
        Admission admission { Filter(filterIndex), today, {}, &list->paths.emplace_back(vaults[v]),
            &list->texts.emplace_back(vaults[v], form) };
        for (const NoteEntryPtr &entry : index.entries) {
            if (!entry->note.tasksEnabled)
                admission.silenced.insert(entry->note.url);
        }
        std::vector<Keyed> tasks = keptTasks(index, admission, list->picked, keptRuns);
        if (list->kept.empty())
            list->kept = std::move(tasks);
        else
            list->kept.insert(list->kept.end(), tasks.begin(), tasks.end());
    }
    const qsizetype count = list->count();

    ParallelPieces::ranges(qsizetype(keptRuns.size()), kPathsAloneUpTo, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            NoteRun &run = *keptRuns[size_t(i)];
            run.path = JSONStreamWriter::jsonString((*run.paths)(run.file), form);
        }
    });

    // The opening of the object up to its list of tasks, the tasks in as many blocks as threads
    // wrote them or as a stream, and the rest of the object.
    QByteArray head;
    if (!asText)
        head += '"';
    std::vector<QByteArray> chunks;
    {
        JSONStreamWriter writer(2, head, form);
        writer.beginObject();
        writer.key(QLatin1StringView("count"));
        writer.integer(count);
        writer.key(QLatin1StringView("filter"));
        writer.string(filter);
        writer.key(QLatin1StringView("tasks"));
        writer.beginArray();
        writer.finish();
        out.back() += head;
        chunks.push_back(head);
        // In date order the tasks lie scattered in memory: the time goes into waiting for it, which
        // several threads do at once.
        const qsizetype threads = ParallelPieces::count(count, kAloneUpTo);
        const auto writeTasks = [&list = *list](JSONStreamWriter &piece, qsizetype begin, qsizetype end) {
            list.write(piece, begin, end);
        };
        if (streamed) {
            // Nothing of it can fail any more: the tasks are picked, sorted and their notes' paths
            // written. A few buffers the size of a block take the text in turns.
            const qsizetype perTask = bytesPerTask(form);
            const qsizetype perBlock = std::max<qsizetype>(kStreamBlockBytes / perTask, 1);
            out.add([list, writeTasks, place = writer.placeOf(count), count, threads, perBlock, perTask](
                        const BlockStream::Take &take) {
                return JSONStreamWriter::streamElements(
                    place, count, perBlock, threads, perBlock * perTask * 5 / 4, writeTasks, take);
            });
        } else {
            const std::vector<QByteArray> tasks
                = writer.elementsApart(count, threads, bytesPerTask(form), writeTasks);
            for (const QByteArray &chunk : tasks)
                out.add(chunk);
            chunks.insert(chunks.end(), tasks.begin(), tasks.end());
        }
        writer.endArray();
        writer.key(QLatin1StringView("today"));
        writer.string(today);
        writer.endObject();
    }
    if (!asText)
        head += '"';
    const QByteArray tail = head.sliced(chunks.front().size());
    out.back() += tail;
    chunks.push_back(tail);
    if (streamed)
        m_last->answerStreamed = true;
    else
        (asText ? m_last->text : m_last->answer) = std::move(chunks);
}

} // namespace mirvo

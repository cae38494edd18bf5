// Speed of the vault index: a full build, a rebuild with nothing changed, a one-file update and the
// whole way of a keystroke from the saved note to the published results, on generated vaults of
// 1,000, 10,000 and 50,000 notes.
//
//   vault_index                      the Google Benchmark runs (vaults kept in $MIRVO_BENCH_VAULTS,
//                                    default /tmp/mirvo-bench-vaults, generated on first use)
//   vault_index --generate DIR N     writes a vault of N notes into DIR
//   vault_index --build-once DIR     one full build in this fresh process; prints the time and
//                                    the memory it took
//   vault_index --rebuild-once DIR   a full build, then the time of a second one with nothing
//                                    changed, under the window's watch of the vault, and of a third
//                                    once the watch is gone (every note's date looked at); and the
//                                    time the watch took to start
//   vault_index --dump DIR           one full build written out as text, every field of every note
//                                    and task and the tag tables sorted: two builds of the same
//                                    vault by different versions compare with cmp
#include "VaultGenerator.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/TaskModel.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"
#include "core/vault/VaultWatcher.h"
#include "core/work/QtScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace mirvo;

namespace {

// The vault of `notes` notes, generated once and then reused across runs: its root, then its notes.
const QStringList &vaultOf(int notes)
{
    static std::map<int, QStringList> made;
    auto it = made.find(notes);
    if (it != made.end())
        return it->second;
    const QString root = bench::generatedVaultRoot(notes);
    QStringList paths { root };
    const auto listed = Vault::files(root, { QStringLiteral("md") });
    for (const auto &f : listed.value_or(QList<Vault::ListedFile> {}))
        paths.append(f.path);
    return made.emplace(notes, paths).first->second;
}

long currentRssKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (getpagesize() / 1024) : 0;
}

void BM_FullBuild(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    const Vault vault(v.front());
    qsizetype tasks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VaultFileCache::clearForTesting();
        state.ResumeTiming();
        const VaultIndex index = vault.buildIndex();
        tasks = index.taskCount();
        benchmark::DoNotOptimize(tasks);
    }
    state.counters["tasks"] = double(tasks);
    state.counters["notes/s"]
        = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// With no watch on the vault: every note's date is compared with its cached entry's.
void BM_RebuildUnchanged(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    const Vault vault(v.front());
    VaultFileCache::clearForTesting();
    vault.buildIndex();
    for (auto _ : state) {
        const VaultIndex index = vault.buildIndex();
        benchmark::DoNotOptimize(index.taskCount());
    }
}

// Under the watch the window keeps on the vault: only what the watch reported is looked at.
void BM_RebuildUnchangedWatched(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    const Vault vault(v.front());
    const VaultWatcher watch(v.front(), [](const QList<VaultWatcher::Change> &) {});
    VaultFileCache::clearForTesting();
    vault.buildIndex();
    for (auto _ : state) {
        const VaultIndex index = vault.buildIndex();
        benchmark::DoNotOptimize(index.taskCount());
    }
}

// The floor of an unchanged rebuild: one walk of the folders with a date per note.
void BM_Listing(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    const QSet<QString> md { QStringLiteral("md") };
    for (auto _ : state) {
        const auto listed = Vault::files(v.front(), md);
        benchmark::DoNotOptimize(listed->size());
    }
}

// What the readers of the index pay per refresh: every task of the vault built as a value, as the
// task lists, the task overview and the snapshot's lists read them.
void BM_ReadEveryTask(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    VaultFileCache::clearForTesting();
    const VaultIndex index = Vault(v.front()).buildIndex();
    qsizetype tasks = 0;
    for (auto _ : state) {
        qsizetype chars = 0;
        tasks = 0;
        for (const NoteEntryPtr &e : index.entries) {
            for (const VaultTask &t : e->tasks) {
                chars += t.title.size() + (t.date ? t.date->size() : 0);
                ++tasks;
            }
        }
        benchmark::DoNotOptimize(chars);
    }
    state.counters["tasks"] = double(tasks);
    state.counters["tasks/s"]
        = benchmark::Counter(double(tasks), benchmark::Counter::kIsIterationInvariantRate);
}

// A note of the benchmark vault that the rounds append to; its text is put back afterwards.
class AppendedNote
{
public:
    explicit AppendedNote(QString path)
        : m_path(std::move(path))
    {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly))
            m_original = f.readAll();
    }
    ~AppendedNote() { write(m_original); }
    AppendedNote(const AppendedNote &) = delete;
    AppendedNote &operator=(const AppendedNote &) = delete;

    const QString &path() const { return m_path; }
    void append(const QByteArray &tail) const { write(m_original + tail); }

private:
    void write(const QByteArray &text) const
    {
        QFile w(m_path);
        if (w.open(QIODevice::WriteOnly))
            w.write(text);
    }

    QString m_path;
    QByteArray m_original;
};

void BM_UpdateOneFile(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    const Vault vault(v.front());
    VaultFileCache::clearForTesting();
    vault.buildIndex();
    const AppendedNote note(v.at(1 + v.size() / 2));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        note.append("- [ ] Neu " + QByteArray::number(++round) + " #bench\n");
        state.ResumeTiming();
        const auto index = vault.buildIndex(QSet<QString> { note.path() });
        // Not taskCount(): it visits every note's entry, which the update itself never does, and
        // at 50,000 notes that walk alone took a third of the measured time.
        benchmark::DoNotOptimize(index->entries.size());
    }
}

// A new "#tag" typed into a note, as the window sees it: the saved file handed to the index queue,
// the one-file update and snapshot there, and the publication on this (the main) thread.
void BM_TagKeystroke(benchmark::State &state)
{
    const QStringList &v = vaultOf(int(state.range(0)));
    VaultFileCache::clearForTesting();
    QtScheduler clock;
    TaskModel tasks;
    IndexResults results;
    PlanningRefresh refresh(clock, tasks, results);
    refresh.setHooks({ [root = v.front()] { return QList<Vault> { Vault(root) }; }, {}, {} });
    auto runAndWait = [&](PlanningRefresh::Files files) {
        QEventLoop loop;
        QObject::connect(&refresh, &PlanningRefresh::published, &loop, &QEventLoop::quit);
        refresh.reindexVault({}, std::move(files));
        loop.exec();
    };
    runAndWait(std::nullopt);
    const AppendedNote note(v.at(1 + v.size() / 2));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        note.append("Neu #tipp" + QByteArray::number(++round) + "\n");
        state.ResumeTiming();
        runAndWait(QSet<QString> { note.path() });
    }
    benchmark::DoNotOptimize(results.hashTags().size());
}

BENCHMARK(BM_FullBuild)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildUnchanged)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildUnchangedWatched)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listing)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryTask)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOneFile)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagKeystroke)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

int buildOnce(const QString &root)
{
    const long before = currentRssKb();
    QElapsedTimer timer;
    timer.start();
    const VaultIndex index = Vault(root).buildIndex();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("build_ms=%.2f notes=%lld tasks=%lld rss_before_kb=%ld rss_after_kb=%ld peak_rss_kb=%ld\n",
        ms, qlonglong(index.entries.size()), qlonglong(index.taskCount()), before, currentRssKb(),
        usage.ru_maxrss);
    return 0;
}

// User and system time of this process so far, in milliseconds.
double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Wall and CPU milliseconds of `work`.
template<typename Fn> std::pair<double, double> timed(Fn &&work)
{
    const double cpuBefore = cpuMs();
    QElapsedTimer timer;
    timer.start();
    work();
    return { double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpuBefore };
}

int rebuildOnce(const QString &root)
{
    const Vault vault(root);
    std::optional<VaultWatcher> watch;
    const auto [watchMs, watchCpu]
        = timed([&] { watch.emplace(root, [](const QList<VaultWatcher::Change> &) {}); });
    vault.buildIndex();
    qsizetype notes = 0;
    const auto [ms, cpu] = timed([&] { notes = vault.buildIndex().entries.size(); });
    watch.reset();
    const auto [statMs, statCpu] = timed([&] { notes = vault.buildIndex().entries.size(); });
    std::printf("rebuild_ms=%.2f rebuild_cpu_ms=%.2f stat_rebuild_ms=%.2f stat_rebuild_cpu_ms=%.2f "
                "watch_ms=%.2f watch_cpu_ms=%.2f notes=%lld\n",
        ms, cpu, statMs, statCpu, watchMs, watchCpu, qlonglong(notes));
    return 0;
}

// A text that may be absent, told apart from an empty one.
QString orNone(const std::optional<QString> &s)
{
    return s ? u'"' + *s + u'"' : QStringLiteral("-");
}

template<typename Map, typename Fn>
void dumpSorted(QTextStream &out, const char *title, const Map &map, Fn &&value)
{
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end());
    out << title << ' ' << keys.size() << '\n';
    for (const QString &key : keys)
        out << "  " << key << " = " << value(map.value(key)) << '\n';
}

int dump(const QString &root)
{
    const VaultIndex index = Vault(root).buildIndex();
    QFile file;
    if (!file.open(stdout, QIODevice::WriteOnly))
        return 1;
    QTextStream out(&file);
    for (const NoteEntryPtr &e : index.entries) {
        const NoteMeta &n = e->note;
        out << "note " << n.url << '\n'
            << "  name " << n.name << " modified " << e->modified << ' '
            << n.modified.toString(Qt::ISODateWithMs) << " emoji " << orNone(n.emoji) << " tasks "
            << (n.tasksEnabled ? "on" : "off") << '\n'
            << "  links " << n.wikilinks.join(u'|') << '\n'
            << "  eventKeys "
            << QStringList(e->marks.eventKeys().begin(), e->marks.eventKeys().end()).join(u'|') << '\n';
        for (const auto tags : { e->marks.mentions(), e->marks.hashtags() }) {
            out << "  tags";
            for (const auto &[tag, count] : tags)
                out << ' ' << tag << '*' << count;
            out << '\n';
        }
        for (const VaultTask &t : e->tasks) {
            out << "  task " << t.lineIndex << " source " << int(t.source) << " status "
                << int(TaskStatus::Value(t.status)) << " priority " << int(TaskPriority::Value(t.priority))
                << '\n'
                << "    file " << t.file << "\n    line \"" << t.rawLine << "\"\n    indent \"" << t.indent
                << "\" title \"" << t.title << "\" date " << orNone(t.date) << " start " << orNone(t.start)
                << " end " << orNone(t.end) << " event " << orNone(t.eventID) << '\n';
        }
    }
    dumpSorted(out, "eventNotes", index.eventNotes, [](const QString &url) { return url; });
    dumpSorted(out, "mentions", index.mentions, [](int count) { return QString::number(count); });
    dumpSorted(out, "hashtags", index.hashtags, [](int count) { return QString::number(count); });
    dumpSorted(out, "tagFiles", index.tagFiles, [](const QSet<QString> &files) {
        QStringList sorted = files.values();
        std::sort(sorted.begin(), sorted.end());
        return sorted.join(u'|');
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) {
        bench::generateVault(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--build-once") == 0)
        return buildOnce(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--rebuild-once") == 0)
        return rebuildOnce(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0)
        return dump(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Speed of the vault search on the generated vault of 10,000 notes, for a word found in about one
// line in a hundred: the time to the first 150 hits (where the search stops for the sidebar) and
// the time to read every hit.
//
//   vault_search                          the Google Benchmark runs (vault in $MIRVO_BENCH_VAULTS,
//                                         default /tmp/mirvo-bench-vaults, generated on first use)
//   vault_search --once DIR WORD [all]    one search in this fresh process; prints the hit count
//   vault_search --line-share DIR WORD    the share of lines that hold the word (case and
//                                         diacritics ignored)
#include "VaultGenerator.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/SearchFold.h"
#include "core/appstate/VaultSearch.h"
#include "core/vault/Vault.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <limits>

using namespace mirvo;

namespace {

// Found in roughly 1% of the generated vault's lines (bench/README.md has the measured share).
constexpr const char *kWord = "person-1";
constexpr int kNotes = 10000;

QString vaultRoot()
{
    return bench::generatedVaultRoot(kNotes);
}

void BM_SearchFirst150(benchmark::State &state)
{
    const QStringList roots { vaultRoot() };
    const QString word = QString::fromLatin1(kWord);
    qsizetype hits = 0;
    for (auto _ : state) {
        VaultSearch::Token token;
        hits = VaultSearch::searchSync(word, roots, token).value_or(QList<VaultSearch::Hit>()).size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchFirst150)->Unit(benchmark::kMillisecond);

void BM_SearchComplete(benchmark::State &state)
{
    const QStringList roots { vaultRoot() };
    const QString word = QString::fromLatin1(kWord);
    qsizetype hits = 0;
    for (auto _ : state) {
        VaultSearch::Token token;
        hits = VaultSearch::searchSync(word, roots, token, std::numeric_limits<qsizetype>::max())
                   .value_or(QList<VaultSearch::Hit>())
                   .size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchComplete)->Unit(benchmark::kMillisecond);

// The part of a full search that is only folding: every note's text folded once.
void BM_FoldEveryNote(benchmark::State &state)
{
    const auto files
        = Vault::files(vaultRoot(), { QStringLiteral("md") }).value_or(QList<Vault::ListedFile>());
    QStringList texts;
    for (const auto &f : files)
        texts.append(NoteFile::read(f.path).value_or(QString()));
    qint64 chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (const QString &t : texts)
            chars += SearchFold::fold(t).size();
    }
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_FoldEveryNote)->Unit(benchmark::kMillisecond);

int once(const QString &root, const QString &word, bool all)
{
    VaultSearch::Token token;
    const auto hits = VaultSearch::searchSync(word, { root }, token,
        all ? std::numeric_limits<qsizetype>::max() : qsizetype(VaultSearch::kHitLimit));
    std::printf("%lld\n", static_cast<long long>(hits ? hits->size() : 0));
    return 0;
}

int lineShare(const QString &root, const QString &word)
{
    const QString needle = SearchFold::fold(word);
    qint64 lines = 0;
    qint64 matching = 0;
    for (const auto &f : Vault::files(root, { QStringLiteral("md") }).value_or(QList<Vault::ListedFile>())) {
        const QString text = NoteFile::read(f.path).value_or(QString());
        for (const QStringView line : QStringView(text).split(u'\n')) {
            ++lines;
            if (SearchFold::fold(line).contains(needle))
                ++matching;
        }
    }
    std::printf("%lld of %lld lines (%.2f%%)\n", static_cast<long long>(matching),
        static_cast<long long>(lines), lines ? 100.0 * double(matching) / double(lines) : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--once") == 0)
        return once(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
            argc >= 5 && std::strcmp(argv[4], "all") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "--line-share") == 0)
        return lineShare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

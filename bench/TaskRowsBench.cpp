// The drawn task rows over the generated 10,000-note vault: 12,000 of its tasks (the size of its
// Today tab), overdue ones first, as the planning pane's list shows them at the pane's width.
// Measured: rows made anew and measured (what a list does after the task lists were republished),
// then drawn; all of them drawn once measured; and a new width, where every row is laid out again.
// Drawing goes to an image of one row's size; a list draws only the rows on screen, so one
// screenful of rows drawn is measured too.
#include "BenchMain.h"
#include "BenchState.h"
#include "VaultGenerator.h"
#include "core/appstate/AppState.h"
#include "core/calendar/CalendarService.h"
#include "core/tasks/TaskParser.h"
#include "core/vault/Vault.h"
#include "ui/tasks/rows/TaskRow.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace mirvo;

namespace {

constexpr int kRows = 12000;
constexpr int kWidth = 280; // the pane's 300 less the list's padding

struct Rows
{
    bench::BenchState bench;
    AppState *state = bench.state.get();
    QWidget view;
    QList<VaultTask> tasks = vaultTasks();

    // The vault's tasks, overdue ones first, then the rest, up to kRows.
    static QList<VaultTask> vaultTasks()
    {
        const QString vault = bench::generatedVaultRoot(10000);
        QList<VaultTask> all;
        for (const auto &file :
            Vault::files(vault, { QStringLiteral("md") }).value_or(QList<Vault::ListedFile> {})) {
            QFile f(file.path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (int i = 0; i < lines.size(); ++i)
                if (auto t = TaskParser::parse(lines[i], file.path, i))
                    all.append(*t);
        }
        const QString today = CalendarService::formatDate(QDate::currentDate());
        std::stable_partition(all.begin(), all.end(),
            [&today](const VaultTask &t) { return t.isOpen() && t.date && *t.date < today; });
        return all.mid(0, kRows);
    }

    std::vector<TaskRow> make() const
    {
        std::vector<TaskRow> rows;
        rows.reserve(size_t(tasks.size()));
        for (const VaultTask &t : tasks)
            rows.emplace_back(state->laneStyles(), t, false);
        return rows;
    }

    int measure(const std::vector<TaskRow> &rows, int width) const
    {
        int total = 0;
        for (const TaskRow &row : rows)
            total += row.heightForWidth(width, view);
        return total;
    }

    void paint(const std::vector<TaskRow> &rows, QImage &canvas) const
    {
        QPainter p(&canvas);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int h = rows[i].heightForWidth(kWidth, view);
            rows[i].paint(p, QRect(0, 0, kWidth, h), view, i % 50 == 0);
        }
    }
};

// Made on first use and dropped before the application object, since it holds a widget.
std::unique_ptr<Rows> &made()
{
    static std::unique_ptr<Rows> r;
    return r;
}

Rows &rows()
{
    if (!made())
        made() = std::make_unique<Rows>();
    return *made();
}

QImage canvas()
{
    QImage image(kWidth, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void MakeAndMeasure(benchmark::State &s)
{
    Rows &r = rows();
    for (auto _ : s) {
        const std::vector<TaskRow> fresh = r.make();
        benchmark::DoNotOptimize(r.measure(fresh, kWidth));
    }
    s.counters["rows"] = double(r.tasks.size());
}
BENCHMARK(MakeAndMeasure)->Unit(benchmark::kMillisecond);

void MakeMeasureAndPaint(benchmark::State &s)
{
    Rows &r = rows();
    QImage image = canvas();
    for (auto _ : s) {
        const std::vector<TaskRow> fresh = r.make();
        benchmark::DoNotOptimize(r.measure(fresh, kWidth));
        r.paint(fresh, image);
    }
    s.counters["rows"] = double(r.tasks.size());
}
BENCHMARK(MakeMeasureAndPaint)->Unit(benchmark::kMillisecond);

void PaintMeasured(benchmark::State &s)
{
    Rows &r = rows();
    const std::vector<TaskRow> kept = r.make();
    r.measure(kept, kWidth);
    QImage image = canvas();
    for (auto _ : s)
        r.paint(kept, image);
    s.counters["rows"] = double(r.tasks.size());
}
BENCHMARK(PaintMeasured)->Unit(benchmark::kMillisecond);

// What a list paints per frame: the rows of one screenful (900 pixels) of the pane.
void PaintOneScreen(benchmark::State &s)
{
    Rows &r = rows();
    const std::vector<TaskRow> all = r.make();
    std::vector<TaskRow> visible;
    for (int y = 0; y < 900 && visible.size() < all.size();
         y += visible.back().heightForWidth(kWidth, r.view) + 10)
        visible.push_back(all[visible.size()]);
    QImage image = canvas();
    for (auto _ : s)
        r.paint(visible, image);
    s.counters["rows"] = double(visible.size());
}
BENCHMARK(PaintOneScreen)->Unit(benchmark::kMicrosecond);

void MeasureAtANewWidth(benchmark::State &s)
{
    Rows &r = rows();
    const std::vector<TaskRow> kept = r.make();
    int width = kWidth;
    for (auto _ : s) {
        width = width == kWidth ? kWidth + 40 : kWidth;
        benchmark::DoNotOptimize(r.measure(kept, width));
    }
    s.counters["rows"] = double(r.tasks.size());
    s.counters["wrapped"] = double(std::count_if(kept.begin(), kept.end(),
        [](const TaskRow &row) { return row.layout(kWidth).titleLines.size() > 1; }));
}
BENCHMARK(MeasureAtANewWidth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv, [] { made().reset(); });
}

/*
 * Mirrors the current job of TranscriptionProgress in a sidebar card. The jobChanged signal drives
 * refresh(), which shows or hides the card, sets stage and bar, and ends in refreshDetail().
 * Between signals a timer calls refreshDetail() alone, so only the text that depends on the clock
 * is recomputed. The card keeps references to the progress and the clock, so both must outlive it.
 */
#include "ui/recording/TranscriptionProgressCard.h"

#include "core/appstate/TranscriptionProgress.h"
#include "core/work/Scheduler.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/style/SidebarCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kDetailRefreshMs = 5000;

} // namespace

TranscriptionProgressCard::TranscriptionProgressCard(
    TranscriptionProgress &progress, const Scheduler &clock, QWidget *parent)
    : QFrame(parent)
    , m_progress(progress)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("transcriptionProgressCard"));
    QVBoxLayout *outer = SidebarCard::layout(this);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_symbol = PlainText::label(this);
    m_stage = SidebarCard::title(this, "transcriptionStage");
    header->addWidget(m_symbol, 0, Qt::AlignVCenter);
    header->addWidget(m_stage, 0, Qt::AlignVCenter);
    header->addStretch(1);
    outer->addLayout(header);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("transcriptionBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                        " QProgressBar::chunk { border-radius: 3px; background: %2; }")
                             .arg(Brand::hairline(palette()).name(QColor::HexArgb), Brand::coral().name()));
    outer->addWidget(m_bar);

    m_detail = SidebarCard::detail(this, "transcriptionDetail", 2);
    outer->addWidget(m_detail);

    m_detailTimer = new QTimer(this);
    m_detailTimer->setInterval(kDetailRefreshMs);
    connect(m_detailTimer, &QTimer::timeout, this, &TranscriptionProgressCard::refreshDetail);
    connect(&m_progress, &TranscriptionProgress::jobChanged, this, &TranscriptionProgressCard::refresh);
    // A job may already be running when the card is built, and no signal would announce it;
    // without one, this call hides the card.
    refresh();
}

void TranscriptionProgressCard::refresh()
{
    const auto &job = m_progress.job();
    setVisible(job.has_value());
    if (!job) {
        m_detailTimer->stop();
        return;
    }
    // Starting an active timer would begin its interval again, so frequent reports would keep
    // pushing the next tick back.
    if (!m_detailTimer->isActive())
        m_detailTimer->start();
    // Drawn anew on each refresh, so the pixmap takes the pixel ratio the card has at that moment.
    m_symbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("waveform"), 16, Brand::coral(), devicePixelRatioF()));
    m_stage->setText(TranscriptionProgress::label(job->stage));
    if (job->stage.hasPercent()) {
        // The range is set each time because an earlier stage may have left it at 0 to 0, which Qt
        // draws as busy. A stage at 40 percent then fills two fifths of the bar.
        m_bar->setRange(0, 100);
        m_bar->setValue(job->stage.percent);
    } else {
        // A busy bar: the stage has no percentage to show.
        m_bar->setRange(0, 0);
    }
    refreshDetail();
}

void TranscriptionProgressCard::refreshDetail()
{
    // Without a job the old text stays; refresh() has hidden the card by then.
    if (const auto &job = m_progress.job())
        m_detail->setText(TranscriptionProgress::detail(*job, m_clock.now()));
}

void TranscriptionProgressCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    SidebarCard::paint(this, Brand::hairline(palette()));
}

} // namespace mirvo

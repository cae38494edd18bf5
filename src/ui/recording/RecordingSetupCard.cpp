/*
 * Offers a speech model for download and mirrors what the model store reports about it. The
 * constructor builds the parts for each look once, then connects three signals of the store to
 * follow(), which picks the parts to show. A click only asks the store for the download; the
 * progress bar, the error and the hiding after success come back through those signals. The card
 * keeps no state beyond its widgets, so a new look belongs in follow(), where it is worked out
 * afresh from the store each time.
 */
#include "ui/recording/RecordingSetupCard.h"

#include "core/i18n/Localization.h"
#include "recording/models/WhisperModelStore.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// The outer margin stays unpainted around the panel and the inner one is padding within it, so the
// content starts 16 + 16 = 32 pixels from the widget's edge.
constexpr int kMaxWidth = 460;
constexpr int kOuter = 16;
constexpr int kInner = 16;

// Picks the last entry of the catalogue. An empty catalogue gives none, which keeps the card
// hidden through wanted().
std::optional<WhisperModelStore::Model> suggestion()
{
    const std::vector<WhisperModelStore::Model> &catalog = WhisperModelStore::catalog();
    if (catalog.empty())
        return std::nullopt;
    return catalog.back();
}

// Font and palette start as copies of the label's own, so only the pixel size and the text colour
// differ from the desktop's look.
QLabel *slateLabel(const QString &text, int pixels, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    QPalette slate = label->palette();
    slate.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(slate);
    return label;
}

} // namespace

RecordingSetupCard::RecordingSetupCard(WhisperModelStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("recordingSetupCard"));
    // The limit is for the widget with its unpainted margin: 460 + 2 * 16 = 492, which leaves the
    // painted panel at most 460 wide.
    setMaximumWidth(kMaxWidth + 2 * kOuter);
    // As tall as its wrapped texts need, whatever the list below asks for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kOuter + kInner, kOuter + kInner, kOuter + kInner, kOuter + kInner);
    column->setSpacing(10);

    auto *title = PlainText::label(L("Recording needs a model once."), this);
    QFont bold = title->font();
    bold.setPixelSize(15);
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto *about = slateLabel(L("Mirvo records microphone and system audio together — so a video call is "
                               "complete even with headphones. Afterwards it transcribes on this device; "
                               "the recording never leaves this computer."),
        12, this);
    about->setWordWrap(true);
    column->addWidget(about);

    const std::optional<WhisperModelStore::Model> model = suggestion();
    // The model's name is put in once here; follow() only shows or hides this label.
    m_progressLabel = PlainText::label(model ? L("Downloading %@ …", model->name) : QString(), this);
    QFont small = m_progressLabel->font();
    small.setPixelSize(12);
    m_progressLabel->setFont(small);
    column->addWidget(m_progressLabel);
    m_progress = new QProgressBar(this);
    // Counted in thousandths, because follow() multiplies the store's fraction by 1000: 0.425
    // becomes 425.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);

    m_downloadRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_downloadRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_download = new QPushButton(
        model ? L("Download %1$@ (%2$@)", model->name, model->size) : QString(), m_downloadRow);
    m_download->setDefault(true);
    QPalette accent = m_download->palette();
    accent.setColor(QPalette::Button, Brand::blue());
    accent.setColor(QPalette::ButtonText, Qt::white);
    m_download->setPalette(accent);
    row->addWidget(m_download);
    auto *more = slateLabel(L("More models under Settings → Transcription."), 11, m_downloadRow);
    more->setWordWrap(true);
    row->addWidget(more, 1);
    column->addWidget(m_downloadRow);

    m_errorRow = new QWidget(this);
    auto *errorRow = new QHBoxLayout(m_errorRow);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(6);
    const QColor orange(0xFF, 0x95, 0x00);
    auto *warning = PlainText::label(m_errorRow);
    warning->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), 12, orange, devicePixelRatioF()));
    errorRow->addWidget(warning, 0, Qt::AlignTop);
    m_error = PlainText::label(m_errorRow);
    m_error->setWordWrap(true);
    QFont errorFont = m_error->font();
    errorFont.setPixelSize(12);
    m_error->setFont(errorFont);
    QPalette ink = m_error->palette();
    ink.setColor(QPalette::WindowText, orange);
    m_error->setPalette(ink);
    errorRow->addWidget(m_error, 1);
    column->addWidget(m_errorRow);

    connect(m_download, &QPushButton::clicked, this, [this] {
        if (const std::optional<WhisperModelStore::Model> m = suggestion())
            m_store.download(*m);
    });
    // One slot serves all three signals, since follow() reads the whole state and does not care
    // which part of it changed.
    connect(&m_store, &ModelStore::installedChanged, this, &RecordingSetupCard::follow);
    connect(&m_store, &ModelStore::progressChanged, this, &RecordingSetupCard::follow);
    connect(&m_store, &ModelStore::lastErrorChanged, this, &RecordingSetupCard::follow);
    // The store is refreshed before the first look is chosen. The direct call of follow() sets
    // that look even if the refresh announces no change.
    m_store.refresh();
    follow();
}

// Any installed model ends the need for the card, not just the suggested one.
bool RecordingSetupCard::wanted() const
{
    return m_store.installed().isEmpty() && suggestion().has_value();
}

void RecordingSetupCard::follow()
{
    // Shown only inside a view: a card without a parent would open as a window of its own.
    if (!wanted())
        hide();
    else if (isHidden() && parentWidget())
        show();
    // Without a suggestion the card was already hidden above, so its inner parts can stay as they
    // are.
    const std::optional<WhisperModelStore::Model> model = suggestion();
    if (!model)
        return;
    // Progress is looked up by file name, and the mere presence of an entry means that the
    // download runs, even at 0. The download of a different model leaves this card's button in
    // place.
    const auto running = m_store.progress().constFind(model->fileName());
    const bool downloading = running != m_store.progress().constEnd();
    m_progressLabel->setVisible(downloading);
    m_progress->setVisible(downloading);
    if (downloading)
        m_progress->setValue(int(*running * 1000));
    // The button row and the progress parts exclude each other. The error row depends on neither,
    // so it can stand below whichever is shown.
    m_downloadRow->setVisible(!downloading);
    m_error->setText(m_store.lastError());
    m_errorRow->setVisible(!m_store.lastError().isEmpty());
}

void RecordingSetupCard::showEvent(QShowEvent *event)
{
    // If the refresh leads to installedChanged, follow() may hide the card again right after it
    // was shown.
    QWidget::showEvent(event);
    // A model downloaded elsewhere (the settings, another window) counts at once.
    m_store.refresh();
}

void RecordingSetupCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The panel is drawn inside the outer margin: a card 400 pixels wide gets a panel from 16 to
    // 384. The same constant is part of the layout's margins, so the two must change together.
    shape.addRoundedRect(QRectF(rect()).adjusted(kOuter, kOuter, -kOuter, -kOuter), 14, 14);
    p.fillPath(shape, Brand::surfaceSubtle(palette()));
}

} // namespace mirvo

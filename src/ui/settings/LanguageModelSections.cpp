/*
 * Lays out three sections, for the switch, the model rows and the helper, and derives what they
 * show from the settings copy, the store, the log and the runtime. Changes in these sources lead
 * to follow(), which reads the current state again instead of tracking single changes, so it may
 * be called at any moment, even during a trial run. A trial run goes from runProbe() through the
 * runtime's generate() to probeDone(), with `m_probeRunning` guarding against a second start and
 * keeping follow() away from the busy button. The spinner is a timer that draws a new button icon
 * on each tick.
 */
#include "ui/settings/LanguageModelSections.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"
#include "recording/language/LanguageModelClient.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/models/LlamaModelStore.h"
#include "recording/models/ModelsFolder.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/FileReveal.h"
#include "ui/settings/LanguageModelProbe.h"
#include "ui/settings/LanguageModelRows.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsSection.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kMarkSize = 14;
constexpr int kSpinnerSteps = 12;

// Built once: the paths in them do not change while the program runs.
const QString &modelFooter()
{
    static const QString text
        = L("Only the model file is downloaded — notes never leave the device. Drop your "
            "own GGUF files straight into the folder: %@",
            ModelsFolder::whisperModelsDirectory());
    return text;
}

const QString &helperFooter()
{
    static const QString text = L(
        "The trial run sends a short German test task to the model and measures the response time. The first "
        "request also loads the model into memory and therefore takes longer. Runs and errors are recorded "
        "in %@ — local only, like everything here.",
        LanguageModelLog::filePath());
    return text;
}

void setMark(QLabel *mark, const QString &symbol, const QColor &colour)
{
    // The pixmap is requested at the label's own pixel ratio, so the symbol stays sharp on scaled
    // displays.
    mark->setPixmap(SymbolIcons::pixmap(symbol, kMarkSize, colour, mark->devicePixelRatioF()));
}

} // namespace

LanguageModelSections::LanguageModelSections(SettingsWorkingCopy &copy, LanguageModelClient &runtime,
    LlamaModelStore &store, LanguageModelLog &log, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_runtime(runtime)
    , m_store(store)
    , m_log(log)
    , m_helperLookup([] { return platform::Paths::findHelper(QStringLiteral("llama-server")); })
    , m_reveal([](const QString &path) { FileReveal::reveal(path); })
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto *model = new SettingsSection(L("Language model"),
        L("Summaries of transcripts and notes. Runs entirely on this device; the model is loaded into memory "
          "only on the first request."),
        this);
    m_switch = SettingsForm::addSwitch(L("Use local language model"), m_copy.lmEnabled, *model->rows());
    column->addWidget(model);

    auto *choice = new SettingsSection(L("Language model · Model"), modelFooter(), this);
    // The rows work on the same copy and store as this widget, so a choice made there needs no
    // handing over.
    m_rows = new LanguageModelRows(m_copy, m_store, choice);
    choice->rows()->addWidget(m_rows);
    column->addWidget(choice);

    auto *helper = new SettingsSection(L("Language model · Helper"), helperFooter(), this);
    auto *helperRow = new QWidget(helper);
    auto *helperLine = SettingsSection::line(helperRow, 6);
    m_helperMark
        = SettingsForm::symbolLabel(QStringLiteral("checkmark.circle.fill"), Brand::mint(), helperRow);
    helperLine->addWidget(m_helperMark, 0, Qt::AlignTop);
    m_helper = PlainText::label(helperRow);
    m_helper->setWordWrap(true);
    helperLine->addWidget(m_helper, 1);
    helper->rows()->addWidget(helperRow);

    m_disabled = SettingsForm::warningLine(helper, SettingsForm::TextSize::Body);
    helper->rows()->addWidget(m_disabled);

    // The failure text and its two buttons share one container, so follow() can show or hide them
    // together.
    m_failureBlock = new QWidget(helper);
    auto *failureColumn = new QVBoxLayout(m_failureBlock);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    failureColumn->setSpacing(6);
    m_failure = SettingsForm::warningLine(m_failureBlock, SettingsForm::TextSize::Body);
    failureColumn->addWidget(m_failure);
    auto *failureButtons = new QHBoxLayout;
    failureButtons->setSpacing(8);
    m_showLog = new QPushButton(L("Show log"), m_failureBlock);
    m_dismiss = new QPushButton(L("Dismiss"), m_failureBlock);
    failureButtons->addWidget(m_showLog);
    failureButtons->addWidget(m_dismiss);
    failureButtons->addStretch(1);
    failureColumn->addLayout(failureButtons);
    helper->rows()->addWidget(m_failureBlock);

    auto *probeRow = new QWidget(helper);
    auto *probeLine = SettingsSection::line(probeRow, 8);
    m_probe = new QPushButton(probeRow);
    probeLine->addWidget(m_probe);
    probeLine->addStretch(1);
    helper->rows()->addWidget(probeRow);
    m_probeResult = PlainText::label(helper);
    m_probeResult->setWordWrap(true);
    m_probeResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_probeResult->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_probeResult->font();
    small.setPixelSize(11);
    m_probeResult->setFont(small);
    helper->rows()->addWidget(m_probeResult);
    column->addWidget(helper);
    column->addStretch(1);

    m_spinner = new QTimer(this);
    // With 12 steps of 80 ms, one full turn takes 960 ms.
    m_spinner->setInterval(80);

    // Besides storing the value, the switch must refresh the page, because the trial run button
    // depends on it.
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
        m_copy.lmEnabled = on;
        follow();
    });
    // `m_reveal` is looked up at the click, so a function set later through setRevealer() takes
    // effect without reconnecting.
    connect(m_showLog, &QPushButton::clicked, this, [this] { m_reveal(LanguageModelLog::filePath()); });
    connect(m_dismiss, &QPushButton::clicked, this, [this] { m_log.dismissFailure(); });
    connect(m_probe, &QPushButton::clicked, this, [this] { runProbe(); });
    connect(m_spinner, &QTimer::timeout, this, [this] { turnSpinner(); });
    // The model rows listen to the store themselves; this connection is needed for the trial run
    // button, which requires an installed model.
    connect(&m_store, &ModelStore::installedChanged, this, [this] { follow(); });
    connect(&m_log, &LanguageModelLog::changed, this, [this] { follow(); });
    connect(&m_runtime, &LanguageModelClient::disabledReasonChanged, this, [this] { follow(); });
    follow();
}

void LanguageModelSections::setHelperLookup(std::function<QString()> lookup)
{
    m_helperLookup = std::move(lookup);
    // The helper line and the trial run button both depend on the lookup, so they are refreshed at
    // once.
    follow();
}

void LanguageModelSections::setRevealer(std::function<void(const QString &)> reveal)
{
    m_reveal = std::move(reveal);
}

QLabel *LanguageModelSections::disabledLabel() const
{
    return SettingsForm::symbolLineLabel(m_disabled);
}

QLabel *LanguageModelSections::failureLabel() const
{
    return SettingsForm::symbolLineLabel(m_failure);
}

bool LanguageModelSections::helperPresent() const
{
    // Calling an empty std::function would throw, so a cleared lookup counts as a missing helper.
    const QString path = m_helperLookup ? m_helperLookup() : QString();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A directory or a file without execute permission counts as missing too. The check runs anew
    // on each call, so a helper installed meanwhile is noticed at the next follow().
    return info.isFile() && info.isExecutable();
}

bool LanguageModelSections::probeSelectable() const
{
    // The conditions are tested from left to right, so the file system is consulted only when the
    // switch is on and a model is installed.
    return m_copy.lmEnabled && !m_store.installed().isEmpty() && helperPresent()
        && !m_runtime.disabledReason();
}

void LanguageModelSections::follow()
{
    if (m_switch->isChecked() != m_copy.lmEnabled) {
        // Without the blocker, setChecked() would emit toggled(), whose handler writes the copy
        // and calls follow() again from within this one.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(m_copy.lmEnabled);
    }
    m_rows->follow();

    const bool present = helperPresent();
    if (present) {
        setMark(m_helperMark, QStringLiteral("checkmark.circle.fill"), Brand::mint());
        m_helper->setText(L("llama-server is installed"));
    } else {
        setMark(m_helperMark, QStringLiteral("exclamationmark.triangle"), SettingsForm::orange());
        m_helper->setText(
            L("llama-server is missing — install it into libexec/mirvo beside the program or on PATH."));
    }

    const std::optional<QString> reason = m_runtime.disabledReason();
    // No reason is passed on as empty text, and the same goes for the failure below.
    SettingsForm::showError(m_disabled, reason.value_or(QString()));

    const std::optional<QString> &failure = m_log.lastFailure();
    SettingsForm::showError(m_failure, failure.value_or(QString()));
    m_failureBlock->setVisible(failure.has_value());

    // During a run the caption and icon belong to runProbe() and turnSpinner(). A store or log
    // signal can bring us here in the middle of it and must not reset them.
    if (!m_probeRunning) {
        m_probe->setText(L("Trial run"));
        m_probe->setIcon(QIcon());
    }
    m_probe->setEnabled(!m_probeRunning && probeSelectable());
    // The outcome of the last run stays visible until the next run clears it.
    m_probeResult->setText(m_probeOutcome.value_or(QString()));
    m_probeResult->setVisible(m_probeOutcome.has_value());
}

void LanguageModelSections::runProbe()
{
    // The flag stays set until probeDone(), so a second request cannot overlap the first.
    if (m_probeRunning)
        return;
    m_probeRunning = true;
    m_probeOutcome.reset();
    const std::optional<Config> config = LanguageModelProbe::configuration(m_copy.lmModel);
    if (!config) {
        // The flag must be cleared before follow(), or the button would stay disabled with no
        // result on its way to release it.
        m_probeRunning = false;
        m_probeOutcome = L("Failed: no configuration found");
        follow();
        return;
    }
    m_probe->setText(L("Trial run in progress…"));
    m_spinnerStep = 0;
    // The first frame is drawn by hand, since the timer fires for the first time only after its
    // interval.
    turnSpinner();
    m_spinner->start();
    // With the flag set, this disables the button and hides the previous outcome but leaves the
    // busy caption alone. It comes before generate(), so even a callback made at once would have
    // the last word through probeDone().
    follow();
    m_runtime.generate(*config, std::nullopt, LanguageModelProbe::prompt(), LanguageModelProbe::kMaxTokens,
        this, [this](const LanguageModelResult &result) { probeDone(result); });
}

void LanguageModelSections::probeDone(const LanguageModelResult &result)
{
    // The timer stops before follow() removes the icon; a later tick would put a spinner back on
    // the idle button.
    m_spinner->stop();
    m_probeRunning = false;
    m_probeOutcome = LanguageModelProbe::outcome(result);
    follow();
}

void LanguageModelSections::turnSpinner()
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 28 by 28 pixels, while the drawing below still uses 14 by 14.
    QPixmap frame(QSize(kMarkSize, kMarkSize) * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 2, Qt::SolidLine, Qt::RoundCap));
    // The inset leaves room for the pen: the ring spans 2 to 12, and a stroke 2 wide reaches from
    // 1 to 13 within the 14 available.
    const QRectF ring(2, 2, kMarkSize - 4, kMarkSize - 4);
    // Qt measures arcs in sixteenths of a degree, counterclockwise when positive, so the minus
    // sign makes the spinner turn clockwise. Step 3 starts at -3 * 30 * 16 = -1440, a quarter
    // turn, and the arc always covers 270 degrees.
    p.drawArc(ring, -m_spinnerStep * (360 / kSpinnerSteps) * 16, 270 * 16);
    // Painting must end before the pixmap is handed to the icon.
    p.end();
    m_probe->setIcon(QIcon(frame));
    m_spinnerStep = (m_spinnerStep + 1) % kSpinnerSteps;
}

void LanguageModelSections::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Files dropped into the models folder meanwhile are listed; the window system's own shows
    // (a window brought back from its icon) change nothing.
    if (!event->spontaneous())
        m_store.refresh();
    // This runs after both kinds of show, so a copy edited elsewhere or a helper installed
    // meanwhile is picked up as well.
    follow();
}

} // namespace mirvo

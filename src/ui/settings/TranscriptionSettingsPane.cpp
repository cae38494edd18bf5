/*
 * Builds one scrolling column of form sections whose controls write into the shared
 * SettingsWorkingCopy as soon as they change. The constructor adds the sections from top to
 * bottom; fields are given their stored value before their change signal is connected, so that
 * opening the pane does not edit the copy. The microphone list, the failure block and the helper
 * line show outside state instead, and each has its own function that can run again at any time
 * after the build. Store signals drive the first two, and showing the pane drives the helper
 * check.
 */
#include "ui/settings/TranscriptionSettingsPane.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"
#include "recording/capture/AudioInputStore.h"
#include "recording/models/WhisperModelStore.h"
#include "recording/transcription/TranscriptionLog.h"
#include "ui/kit/FileReveal.h"
#include "ui/recording/MediaPlayerChoice.h"
#include "ui/settings/DiarizationModelsSection.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/WhisperModelSection.h"
#include "ui/style/Brand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Shows the item whose value is `value`; adds one showing `label` (the value itself when empty)
// where none has it, so that a stored value is never shown as another.
void selectValue(QComboBox *box, const QString &value, const QString &label = {})
{
    // findData() gives -1 for an unknown value. With the language list, a stored "fr" is not among
    // the three entries, so it is appended at index 3, shown as "fr" and selected, and the copy
    // keeps it.
    int at = box->findData(value);
    if (at < 0) {
        box->addItem(label.isEmpty() ? value : label, value);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

} // namespace

TranscriptionSettingsPane::TranscriptionSettingsPane(
    SettingsWorkingCopy &copy, Stores stores, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("transcriptionSettingsPane"));
    const SettingsForm::Column pane = SettingsForm::paneColumn(this);
    m_scroll = pane.scroll;
    QWidget *content = pane.content;
    QVBoxLayout *column = pane.layout;
    // Sections append themselves to the content's layout, so the order of these calls is the order
    // on screen.
    m_models = new WhisperModelSection(m_copy, m_stores.whisper, content);
    column->addWidget(m_models);
    buildLanguage(content);
    buildRecordings(content);
    buildDictionary(content);
    m_diarization = new DiarizationModelsSection(m_copy, m_stores.diarization, content);
    column->addWidget(m_diarization);
    buildHelper(content);
    // Takes up the spare height, so that the sections stay at the top of a tall window.
    column->addStretch(1);
}

void TranscriptionSettingsPane::buildLanguage(QWidget *content)
{
    // The cast relies on the content widget having the box layout that paneColumn() returned;
    // another kind of layout here would make it invalid.
    const SettingsForm::Section section
        = SettingsForm::section(L("Language"), static_cast<QBoxLayout *>(content->layout()), content);
    SettingsForm::setFooter(
        section, L("With \"German\" selected, occasional English still comes through usable."));
    QWidget *box = section.rows->parentWidget();
    QFormLayout *form = SettingsForm::formRows();
    m_language = new QComboBox(box);
    m_language->addItem(L("German"), QStringLiteral("de"));
    m_language->addItem(L("English"), QStringLiteral("en"));
    m_language->addItem(L("Detect automatically"), QStringLiteral("auto"));
    // Must come before the connect. A combo box selects its first item by itself when it is
    // filled, so a handler connected earlier would write "de" into the copy before the stored
    // value was read.
    selectValue(m_language, m_copy.trLanguage);
    connect(m_language, &QComboBox::currentIndexChanged, this,
        [this] { m_copy.trLanguage = m_language->currentData().toString(); });
    form->addRow(L("Recording language"), m_language);
    section.rows->addLayout(form);
}

void TranscriptionSettingsPane::buildRecordings(QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Recordings"), static_cast<QBoxLayout *>(content->layout()), content);
    QWidget *box = section.rows->parentWidget();
    QFormLayout *form = SettingsForm::formRows();
    m_microphone = new QComboBox(box);
    m_microphone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(L("Microphone"), m_microphone);
    section.rows->addLayout(form);
    m_microphoneWarning = SettingsForm::symbolLine(QStringLiteral("exclamationmark.triangle"),
        SettingsForm::orange(),
        L("This device is not currently connected — recording will use the system default in the meantime."),
        box);
    section.rows->addWidget(m_microphoneWarning);
    // Needs the picker and the warning line to exist already, since it fills the one and shows or
    // hides the other.
    fillMicrophones();
    connect(m_microphone, &QComboBox::currentIndexChanged, this, [this] {
        // The pick is stored first because fillMicrophones() rebuilds the list from the copy. The
        // second call drops the "Not connected" entry and its warning once another device has been
        // picked.
        m_copy.trInputDevice = m_microphone->currentData().toString();
        fillMicrophones();
    });
    // The input store is optional. With one, the list is filled again whenever the store reports a
    // change, and the stored choice is selected anew.
    if (m_stores.inputs)
        connect(
            m_stores.inputs, &AudioInputStore::changed, this, &TranscriptionSettingsPane::fillMicrophones);

    m_systemAudio = new QCheckBox(L("Record system audio"), box);
    m_systemAudio->setChecked(m_copy.trSystemAudio);
    section.rows->addWidget(m_systemAudio);
    m_keepAudio = new QCheckBox(L("Keep recording after transcription"), box);
    m_keepAudio->setChecked(m_copy.trKeepAudio);
    connect(m_keepAudio, &QCheckBox::toggled, this, [this](bool on) { m_copy.trKeepAudio = on; });
    section.rows->addWidget(m_keepAudio);

    QFormLayout *playerForm = SettingsForm::formRows();
    m_player = new QComboBox(box);
    // An empty id stands for asking, so an empty trPlayer selects this entry.
    m_player->addItem(L("Ask every time"), QString());
    for (const MediaPlayerChoice::MediaPlayer &player : MediaPlayerChoice::mediaPlayers())
        m_player->addItem(player.name, player.id);
    selectValue(m_player, m_copy.trPlayer);
    connect(m_player, &QComboBox::currentIndexChanged, this,
        [this] { m_copy.trPlayer = m_player->currentData().toString(); });
    playerForm->addRow(L("Play recordings with"), m_player);
    section.rows->addLayout(playerForm);

    // Kept as a member because the system audio handler below replaces the text later.
    m_recordingsFooter = section.footer;
    SettingsForm::setFooter(section, recordingsFooterText());
    // The first paragraph says what the switch does now, before anything is saved.
    connect(m_systemAudio, &QCheckBox::toggled, this, [this](bool on) {
        // Written before the text is rebuilt, because recordingsFooterText() reads the copy and
        // not the check box.
        m_copy.trSystemAudio = on;
        m_recordingsFooter->setText(recordingsFooterText());
    });
}

// Joins a first paragraph chosen by the copy's trSystemAudio with a second one that stays the
// same, leaving a blank line between them.
QString TranscriptionSettingsPane::recordingsFooterText() const
{
    const QString first = m_copy.trSystemAudio
        ? L("Microphone + computer audio — the other side of a call is included in the recording.")
        : L("Microphone only. Only what comes out of the speakers is picked up from the other person.");
    const QString second
        = L("The .m4a sits next to the note. With \"Keep recording after transcription\" turned off, "
            "it is deleted after a SUCCESSFUL transcription; if it fails, the recording always "
            "stays. The selected microphone applies only to Mirvo; the rest of the system is "
            "untouched. If a recording has no audio, turn off system audio first: it is taken from "
            "the sound server's monitor of the output, which not every audio device offers.");
    return first + QStringLiteral("\n\n") + second;
}

// Rebuilds the picker from nothing: the system default first, then the connected devices, then the
// stored device if it is not among them. It reads the copy but leaves it unchanged, so it can run
// at any time.
void TranscriptionSettingsPane::fillMicrophones()
{
    // Clearing and filling move the current index. Without the blocker the handler in
    // buildRecordings() would store an empty device in the copy, losing the user's choice, and
    // call this function again from inside itself.
    const QSignalBlocker quiet(m_microphone);
    m_microphone->clear();
    const std::optional<AudioInputDevices::Device> systemDefault
        = m_stores.inputs ? m_stores.inputs->systemDefault() : std::nullopt;
    // The empty data matches an empty trInputDevice, so following the default is found like any
    // other entry.
    m_microphone->addItem(
        systemDefault ? L("Follow system default — %@", systemDefault->name) : L("Follow system default"),
        QString());
    bool connected = true;
    if (m_stores.inputs) {
        for (const AudioInputDevices::Device &device : m_stores.inputs->devices())
            m_microphone->addItem(device.name, device.uid);
        // An empty choice means the system default and cannot be missing. A stored device that is
        // not listed gets an entry carrying its own uid, so the choice is kept while the device is
        // unplugged and matches again when it comes back.
        if (!m_copy.trInputDevice.isEmpty() && m_microphone->findData(m_copy.trInputDevice) < 0) {
            m_microphone->addItem(L("Not connected"), m_copy.trInputDevice);
            connected = false;
        }
    }
    // Without the device list nothing is known about the stored device: it is shown by its
    // identifier, and no warning is given.
    selectValue(m_microphone, m_copy.trInputDevice);
    m_microphoneWarning->setVisible(!connected);
}

void TranscriptionSettingsPane::buildDictionary(QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Dictionary"), static_cast<QBoxLayout *>(content->layout()), content);
    SettingsForm::setFooter(section,
        L("Terms Whisper would otherwise mishear (product names, colleagues, jargon). They are passed to the "
          "transcription as context."));
    QWidget *box = section.rows->parentWidget();
    m_prompt = new QPlainTextEdit(box);
    m_prompt->setPlaceholderText(L("Names, terms, abbreviations…"));
    m_prompt->setAccessibleName(L("Dictionary"));
    // Set before the connect below, so loading the text does not count as an edit; fitPrompt() is
    // therefore called once by hand at the end.
    m_prompt->setPlainText(m_copy.trPrompt);
    // Tab moves on to the next control instead of typing a tab character, so keyboard users can
    // leave the field.
    m_prompt->setTabChangesFocus(true);
    connect(m_prompt, &QPlainTextEdit::textChanged, this, [this] {
        m_copy.trPrompt = m_prompt->toPlainText();
        fitPrompt();
    });
    section.rows->addWidget(m_prompt);
    fitPrompt();
}

void TranscriptionSettingsPane::fitPrompt()
{
    // Two lines at least, growing up to four, then it scrolls.
    const int lines = std::clamp(m_prompt->document()->lineCount(), 2, 4);
    // The line count is clamped first: 1 line gives the height of 2, and 7 lines give the height
    // of 4. The document margin and the frame are counted twice, for top and bottom, because a
    // fixed height covers the whole widget and not just its text.
    const int lineHeight = m_prompt->fontMetrics().lineSpacing();
    const QMargins margins = m_prompt->contentsMargins();
    m_prompt->setFixedHeight(lines * lineHeight + int(2 * m_prompt->document()->documentMargin())
        + margins.top() + margins.bottom() + 2 * m_prompt->frameWidth());
}

void TranscriptionSettingsPane::buildHelper(QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(
        L("Transcription helper"), static_cast<QBoxLayout *>(content->layout()), content);
    SettingsForm::setFooter(section,
        L("If a transcription fails, the full run including error output ends up in %@ — local only, like "
          "everything here.",
            TranscriptionLog::filePath()));
    QWidget *box = section.rows->parentWidget();
    // Created without text; followHelper() sets the symbol, colour and words at the end of this
    // function.
    m_helper
        = SettingsForm::symbolLine(QStringLiteral("checkmark.circle.fill"), Brand::mint(), QString(), box);
    section.rows->addWidget(m_helper);

    // One widget holds the message and both buttons, so followFailure() shows or hides them
    // together.
    m_failure = new QWidget(box);
    auto *block = new QVBoxLayout(m_failure);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(6);
    m_failureLine = SettingsForm::symbolLine(
        QStringLiteral("exclamationmark.triangle"), SettingsForm::orange(), QString(), m_failure, true);
    block->addWidget(m_failureLine);
    auto *buttons = new QHBoxLayout;
    m_showLog = new QPushButton(L("Show log"), m_failure);
    m_dismiss = new QPushButton(L("Dismiss"), m_failure);
    buttons->addWidget(m_showLog);
    buttons->addWidget(m_dismiss);
    buttons->addStretch(1);
    block->addLayout(buttons);
    section.rows->addWidget(m_failure);
    connect(m_showLog, &QPushButton::clicked, this, [] { FileReveal::reveal(TranscriptionLog::filePath()); });
    // Dismissing only tells the log. The block itself is updated by followFailure(), which runs
    // when the log reports lastFailureChanged.
    connect(m_dismiss, &QPushButton::clicked, this, [this] { m_stores.log.dismissFailure(); });
    connect(&m_stores.log, &TranscriptionLog::lastFailureChanged, this,
        &TranscriptionSettingsPane::followFailure);
    // The signal reports later changes only, so a failure from before the pane was built has to be
    // picked up here.
    followFailure();
    followHelper();
}

// Shows the block exactly while the log holds a failure. Without one the line's text is emptied as
// well, so no old message stays behind in the hidden widget.
void TranscriptionSettingsPane::followFailure()
{
    const std::optional<QString> &failure = m_stores.log.lastFailure();
    m_failure->setVisible(failure.has_value());
    SettingsForm::setSymbolLine(m_failureLine, QStringLiteral("exclamationmark.triangle"),
        SettingsForm::orange(), failure.value_or(QString()));
}

void TranscriptionSettingsPane::followHelper()
{
    // An empty path means that the helper was not found. The search runs on each call, so a helper
    // installed while the program runs is noticed the next time the pane is shown.
    if (!platform::Paths::findHelper(QStringLiteral("whisper-cli")).isEmpty())
        SettingsForm::setSymbolLine(
            m_helper, QStringLiteral("checkmark.circle.fill"), Brand::mint(), L("whisper-cli is installed"));
    else
        SettingsForm::setSymbolLine(m_helper, QStringLiteral("exclamationmark.triangle"),
            SettingsForm::orange(),
            L("whisper-cli is missing — install it into libexec/mirvo beside the program or on PATH"));
}

void TranscriptionSettingsPane::refresh()
{
    // No call to the model section is needed: it listens to this store's installedChanged and
    // updates its own rows.
    m_stores.whisper.refresh();
    followHelper();
}

void TranscriptionSettingsPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

} // namespace mirvo

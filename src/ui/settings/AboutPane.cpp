/*
 * Builds the settings pane for language, updates, configuration, privacy and support, one section
 * per build method. Choices of language and update channel are written to m_language and m_copy at
 * once, while saving and restarting is left to the callback passed in. Update checks run through
 * the shared UpdateCheck: checkNow() starts one, and its lastResultChanged signal brings the
 * outcome back to followLastResult(). The diagnostics export reports a failure directly in its own
 * section. The follow methods derive what is visible from the current state, so they can be called
 * at any time once their widgets exist.
 */
#include "ui/settings/AboutPane.h"

#include "core/appstate/ConfigPort.h"
#include "core/config/Config.h"
#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/AppLanguage.h"
#include "core/i18n/Localization.h"
#include "ui/settings/PathLabel.h"
#include "ui/settings/SettingsForm.h"
#include "ui/style/PlainText.h"
#include "ui/support/DiagnosticsExport.h"
#include "ui/support/UpdateCheck.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Gives the forms the same look: no margins of their own, so that rows line up with the other
// contents of a section, and fields that take up the spare width.
QFormLayout *formRows()
{
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    return form;
}

// A wrapped text a little larger than a caption, in the secondary colour.
QLabel *callout(const QString &text, QWidget *parent)
{
    QLabel *label = SettingsForm::caption(text, parent);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    return label;
}

// One half of a two-way switch. It is merely checkable here; that one half excludes the other
// comes from the button group in buildUpdates().
QToolButton *segment(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

AboutPane::AboutPane(SettingsWorkingCopy &copy, AppLanguage &language, const DiagnosticsPorts &diagnostics,
    std::function<void()> saveAndRestart, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_language(language)
    , m_diagnosticsPorts(diagnostics)
    , m_saveAndRestart(std::move(saveAndRestart))
{
    setObjectName(QStringLiteral("aboutPane"));
    const SettingsForm::Column pane = SettingsForm::paneColumn(this);
    // The order of these calls is the order of the sections from top to bottom, as each one
    // appends to the same content layout.
    buildLanguage(pane.content);
    buildUpdates(pane.content);
    buildConfiguration(pane.content);
    buildPrivacy(pane.content);
    buildSupport(pane.content);
    // Takes up the spare height, so that the sections stay together at the top in a tall window.
    pane.layout->addStretch(1);
}

void AboutPane::buildLanguage(QWidget *content)
{
    // The cast is unchecked: content must already have a layout, and it must be a QBoxLayout. The
    // other build methods rely on the same.
    const SettingsForm::Section section
        = SettingsForm::section(L("Language"), static_cast<QBoxLayout *>(content->layout()), content);
    SettingsForm::setFooter(section,
        L("\"System language\" follows the language of your desktop. Your notes are never translated — only "
          "the interface. Folder names stay as they were created."));
    QWidget *box = section.rows->parentWidget();
    QFormLayout *form = formRows();
    m_languageBox = new QComboBox(box);
    for (const AppLanguage choice : AppLanguage::allCases()) {
        // The language names are not passed through L(), so that readers can find their own
        // language whatever the interface shows at the moment.
        const QString title = choice == AppLanguage::system ? L("System language")
            : choice == AppLanguage::de                     ? QStringLiteral("Deutsch")
                                                            : QStringLiteral("English");
        // The raw value travels as item data. Selecting the current entry and reading the choice
        // back both go by it, so neither depends on the order of the entries or on the translated
        // title.
        m_languageBox->addItem(title, choice.rawValue());
    }
    // Selected before the signal is connected, so that filling the box does not count as a choice
    // by the user.
    m_languageBox->setCurrentIndex(m_languageBox->findData(m_language.rawValue()));
    connect(m_languageBox, &QComboBox::currentIndexChanged, this, [this] {
        // A value that fromRaw() does not recognise leaves the language as it was.
        if (const auto chosen = AppLanguage::fromRaw(m_languageBox->currentData().toString()))
            m_language = *chosen;
        followLanguage();
    });
    form->addRow(L("Language"), m_languageBox);
    section.rows->addLayout(form);

    m_restartRow = new QWidget(box);
    auto *row = new QHBoxLayout(m_restartRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(callout(L("Takes effect after a restart."), m_restartRow), 1);
    m_restart = new QPushButton(L("Save and restart"), m_restartRow);
    m_restart->setAutoDefault(false);
    row->addWidget(m_restart);
    section.rows->addWidget(m_restartRow);
    // The callback is called without a check, so the pane must be given one that is not empty:
    // calling an empty std::function throws.
    connect(m_restart, &QPushButton::clicked, this, [this] { m_saveAndRestart(); });
    // Sets the first visibility of the restart row, so it has to come after the row is created.
    followLanguage();
}

void AboutPane::buildUpdates(QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Updates"), static_cast<QBoxLayout *>(content->layout()), content);
    SettingsForm::setFooter(section,
        L("Mirvo checks once a day for a new version and then shows a bar with a download button. Nothing "
          "installs itself. Beta delivers pre-release versions."));
    QWidget *box = section.rows->parentWidget();
    QFormLayout *form = formRows();
    m_version = PlainText::label(UpdateCheck::currentVersion(), box);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(L("Version"), m_version);

    auto *channel = new QWidget(box);
    auto *segments = new QHBoxLayout(channel);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_stable = segment(L("Stable"), channel);
    m_beta = segment(L("Beta"), channel);
    segments->addWidget(m_stable);
    segments->addWidget(m_beta);
    segments->addStretch(1);
    // A QButtonGroup is exclusive by default: checking one segment unchecks the other, and a click
    // on the checked one does not clear it.
    auto *group = new QButtonGroup(channel);
    group->addButton(m_stable);
    group->addButton(m_beta);
    (m_copy.betaChannel ? m_beta : m_stable)->setChecked(true);
    // One connection covers both segments. Choosing "Stable" unchecks "Beta", which emits
    // toggled(false) and sets betaChannel to false. It is made after the initial check, so
    // building the pane writes nothing to the working copy.
    connect(m_beta, &QToolButton::toggled, this, [this](bool on) { m_copy.betaChannel = on; });
    form->addRow(L("Channel"), channel);
    section.rows->addLayout(form);

    auto *checkRow = new QHBoxLayout;
    m_check = new QPushButton(L("Check now"), box);
    m_check->setAutoDefault(false);
    m_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    checkRow->addWidget(m_check, 0, Qt::AlignLeft);
    m_lastResult = callout(QString(), box);
    checkRow->addWidget(m_lastResult, 1);
    section.rows->addLayout(checkRow);
    connect(m_check, &QPushButton::clicked, this, &AboutPane::checkNow);
    // The checker is shared, so a result from a check started elsewhere appears here too.
    connect(&UpdateCheck::shared(), &UpdateCheck::lastResultChanged, this, &AboutPane::followLastResult);
    // Shows a result that was already there before the pane was built, for which no further signal
    // would come.
    followLastResult();
}

// Both values are read once, while the pane is built; the labels do not follow a later change of
// the configuration.
void AboutPane::buildConfiguration(QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Configuration"), static_cast<QBoxLayout *>(content->layout()), content);
    QWidget *box = section.rows->parentWidget();
    QFormLayout *form = formRows();
    m_configPath = new PathLabel(Config::path(), 3, box);
    m_configPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(L("Config file"), m_configPath);
    // As stored: the value in the file, not the folder it resolves to.
    m_vault = PlainText::label(m_diagnosticsPorts.config.config().vaultPath, box);
    m_vault->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_vault->setWordWrap(true);
    form->addRow(L("Vault"), m_vault);
    section.rows->addLayout(form);
}

void AboutPane::buildPrivacy(QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Privacy"), static_cast<QBoxLayout *>(content->layout()), content);
    QWidget *box = section.rows->parentWidget();
    section.rows->addWidget(callout(
        L("No server, no account, no telemetry. Mirvo checks once a day whether a new version exists — "
          "everything else is a click you made: downloading a model, searching a cover, turning on "
          "Git auto-commit."),
        box));
    section.rows->addWidget(callout(L("Recordings and transcripts stay in your notes folder. Time blocks go "
                                      "into the calendar account you chose, and your sync tool keeps that "
                                      "folder in step as usual."),
        box));
}

void AboutPane::buildSupport(QWidget *content)
{
    const SettingsForm::Section section
        = SettingsForm::section(L("Support"), static_cast<QBoxLayout *>(content->layout()), content);
    SettingsForm::setFooter(section,
        L("Creates a ZIP that you send yourself: versions, calendar accounts and their types, vault sizes, "
          "model status, the last 200 lines of the logs, performance report, and recent crash reports. No "
          "notes, no events, no Unsplash key. Nothing is sent automatically."));
    QWidget *box = section.rows->parentWidget();
    auto *row = new QHBoxLayout;
    m_diagnostics = new QPushButton(L("Save diagnostics…"), box);
    m_diagnostics->setAutoDefault(false);
    row->addWidget(m_diagnostics);
    row->addStretch(1);
    section.rows->addLayout(row);
    // A failed save is told here, where it was asked for, and not only on the main window's status
    // line.
    m_diagnosticsError = SettingsForm::addErrorLine(*section.rows);
    m_diagnosticsError->setObjectName(QStringLiteral("diagnosticsError"));
    connect(m_diagnostics, &QPushButton::clicked, this, [this] {
        // The returned optional holds a message only on failure. The error line is set after every
        // attempt, so a success replaces the message of an earlier failure with an empty text.
        // window() is asked at the click, when the pane sits in its final top-level window.
        const std::optional<QString> failed
            = DiagnosticsExport::exportDiagnostics(m_diagnosticsPorts, window());
        SettingsForm::showError(m_diagnosticsError, failed.value_or(QString()));
    });
}

void AboutPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Judged again at each showing, since the chosen or the active language may have changed while
    // the pane was hidden.
    followLanguage();
}

void AboutPane::followLanguage()
{
    // A restart only for a choice that changes the language shown: "Deutsch" on a German desktop
    // that shows German now needs none.
    m_restartRow->setVisible(AppLanguage::tablesFor(m_language) != Localization::activeLanguage());
}

void AboutPane::followLastResult()
{
    // Before there is any result the label is hidden instead of standing empty beside the button.
    const std::optional<QString> &result = UpdateCheck::shared().lastResult();
    m_lastResult->setText(result.value_or(QString()));
    m_lastResult->setVisible(result.has_value());
}

void AboutPane::checkNow()
{
    // The channel chosen here counts even before Save; the configuration itself stays as it is.
    Config config = m_diagnosticsPorts.config.config();
    // Beta is passed as the text "beta", stable as no value at all rather than a name of its own.
    // Only the local copy of the configuration is changed.
    config.updateChannel
        = m_copy.betaChannel ? std::optional<QString>(QStringLiteral("beta")) : std::optional<QString>();
    // Nothing is returned here; the outcome reaches the label through lastResultChanged.
    UpdateCheck::shared().check(config, true);
}

} // namespace mirvo

/*
 * Stacks the pane's sections in one scrollable column, in the order the constructor adds them, and
 * ties their controls to the working copy. Plain on/off options share addSwitchSection(), which
 * writes each toggle to the bool it was given. The cover key is written at every edit, after which
 * followKey() reads the working copy to show or hide the remove button. The working copy is held
 * by reference and written to from signal handlers, so it must outlive the pane.
 */
#include "ui/settings/LabPane.h"

#include "core/assistant/MCPClientConfig.h"
#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "core/text/Text.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/language/LocalLanguageModel.h"
#include "recording/models/LlamaModelStore.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/LanguageModelSections.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsSection.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirvo {

LabPane::LabPane(SettingsWorkingCopy &copy, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
{
    const SettingsForm::Column column = SettingsForm::paneColumn(this);
    column.scroll->setObjectName(QStringLiteral("labPane"));
    // The shared() instances are passed in from here, so this section works with the same model,
    // store and log as other users of those instances.
    m_languageModel = new LanguageModelSections(copy, LocalLanguageModel::shared(), LlamaModelStore::shared(),
        LanguageModelLog::shared(), column.content);
    column.layout->addWidget(m_languageModel);

    // These calls hand over the settings' bools by reference, because addSwitchSection() keeps the
    // address for later toggles. The order of the calls is the order on screen.
    m_taskCreate = addSwitchSection(L("AI assistants"),
        L("Adds the MCP tool task_create: new tasks only, written to the note “Assistant Inbox”. Assistants "
          "cannot change or delete anything. Restart the assistant after switching."),
        L("AI assistants may create tasks"), m_copy.mcpTaskCreateOn, column);
    // Support reads this footer with the user, whatever language the window speaks: never translated.
    m_developerMenu = addSwitchSection(L("Development"),
        QStringLiteral(
            "Performance report, measurement, and pointer diagnostics — for troubleshooting together "
            "with support."),
        L("Show the Development menu"), m_copy.devMenuOn, column, &m_developmentFooter);
    m_graph = addSwitchSection(L("Link graph"), L("Diagram built from notes, wikilinks, and tags."),
        L("Show links in the sidebar"), m_copy.graphOn, column);
    m_git = addSwitchSection(L("Git auto-commit"),
        L("Only when the vault is a Git repo. Pull and push go to your own remote."),
        L("Commit, pull, and push after every change"), m_copy.gitOn, column);
    buildCoverSearch(column);
    buildCommandLine(column);
    // The stretch takes up spare height, so the sections stay together at the top when the pane is
    // taller than they are.
    column.layout->addStretch(1);
}

ToggleSwitch *LabPane::addSwitchSection(const QString &header, const QString &footer, const QString &label,
    bool &field, const SettingsForm::Column &column, QLabel **footerLabel)
{
    const SettingsForm::Section section = SettingsForm::section(header, footer, column);
    // Callers that do not need the footer leave the pointer null, and nothing is handed out.
    if (footerLabel)
        *footerLabel = section.footer;
    ToggleSwitch *toggle = SettingsForm::addSwitch(label, field, *section.rows);
    // The handler runs long after this call has returned, so it captures the field's address.
    // Capturing `field` by value would hold a copy of the bool instead of the setting.
    bool *target = &field;
    connect(toggle, &ToggleSwitch::toggled, this, [target](bool on) { *target = on; });
    return toggle;
}

void LabPane::buildCoverSearch(const SettingsForm::Column &column)
{
    const SettingsForm::Section section = SettingsForm::section(L("Cover search"),
        L("Solid colors and your own images need no key. "
          "With your own key (https://unsplash.com/developers), the cover picker gets a photo search; "
          "the chosen photo is copied next to the note, with the photographer and Unsplash credited."),
        column);
    m_coverFooter = section.footer;
    QWidget *box = section.box;

    QFormLayout *rows = SettingsForm::formRows();
    // The stored key is filled in before textChanged is connected, so this first text does not
    // reach the handler below.
    m_key = new QLineEdit(m_copy.unsplashKey, box);
    // The key is the user's secret: never shown, never copied out of the field.
    m_key->setEchoMode(QLineEdit::Password);
    // Set after the echo mode, because setEchoMode() adjusts these hints itself. They ask input
    // methods not to store the key or offer it as a prediction.
    m_key->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_key->setAccessibleName(L("Unsplash Access Key"));
    rows->addRow(L("Unsplash Access Key"), m_key);
    section.rows->addLayout(rows);

    m_removeKey
        = new QPushButton(SymbolIcons::icon(QStringLiteral("trash"), Brand::coral()), L("Remove key"), box);
    // Starting from the button's current palette changes the text colour alone, to match the coral
    // icon.
    QPalette ink = m_removeKey->palette();
    ink.setColor(QPalette::ButtonText, Brand::coral());
    m_removeKey->setPalette(ink);
    SettingsForm::addButton(m_removeKey, *section.rows);

    // The working copy must be updated before followKey() runs, since that reads the key from
    // there and not from the field. The text is stored as typed, blanks included.
    connect(m_key, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_copy.unsplashKey = text;
        followKey();
    });
    // Clears the field only; the stored key goes with Save.
    connect(m_removeKey, &QPushButton::clicked, this, [this] { m_key->clear(); });
    // Sets the button's first state, as no textChanged has arrived yet for the key the field
    // started with.
    followKey();
}

void LabPane::buildCommandLine(const SettingsForm::Column &column)
{
    const SettingsForm::Section section = SettingsForm::section(L("Command line"),
        L("Same configuration as the app, without support. Usage: path, then the command."), column);
    QWidget *box = section.box;
    auto *commands = PlainText::label(L("today · block · sync · setup · config"), box);
    commands->setFont(FixedFont::pixels(12));
    commands->setTextInteractionFlags(Qt::TextSelectableByMouse);
    section.rows->addWidget(commands);

    m_copyPath = new QPushButton(L("Copy program path"), box);
    // The program path is asked for at the click, not when the pane is built.
    connect(m_copyPath, &QPushButton::clicked, this, [] {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(MCPClientConfig::executable());
    });
    SettingsForm::addButton(m_copyPath, *section.rows);
}

void LabPane::followKey()
{
    // Trimming serves this test only: three blanks stay in the working copy as typed but trim to
    // nothing, so the button is hidden, while " k " shows it.
    m_removeKey->setVisible(!trimBlanks(m_copy.unsplashKey).isEmpty());
}

} // namespace mirvo

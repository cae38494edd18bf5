/*
 * Builds a settings pane that shows how to launch the MCP server, whether two Claude clients have
 * it registered, the result of a self-test and the list of tools. The constructor reads the
 * registration states and builds the four sections in display order, and the show methods later
 * refill the widgets kept as members. A self-test runs on its own thread, and its outcome returns
 * to the pane in finishTest(), which stores it in `m_test` before showTest() and showTools() read
 * it. From then on a non-empty tool list reported by the server takes precedence over the one
 * computed from the configuration.
 */
#include "ui/settings/MCPSettingsPane.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/StatusModel.h"
#include "core/assistant/AssistantTools.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsSection.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace mirvo {

namespace {

// Passed to the default self-test only; one given to the constructor has to limit itself.
constexpr double kSelfTestSeconds = 90;

QFormLayout *formRows()
{
    // The form has no parent yet, so the caller must put it into a layout or a widget, which then
    // takes ownership.
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return form;
}

// Texts from outside (paths, tool texts, the server's complaints) are shown as they are, never
// read as markup.
void plain(QWidget *symbolLine)
{
    // Works only on symbol lines that contain a label named "text", because the result of the
    // lookup is used without a check.
    symbolLine->findChild<QLabel *>(QStringLiteral("text"))->setTextFormat(Qt::PlainText);
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// An empty `selfTest` is replaced by the real one, so runTest() can call `m_selfTest` without
// asking. Both registration states are read here, before buildClients() shows them. The desktop
// state is read again after a successful registration, while the Claude Code state stays as it was
// when the pane was created.
MCPSettingsPane::MCPSettingsPane(ConfigPort &config, StatusModel &status, QWidget *parent, SelfTest selfTest)
    : QWidget(parent)
    , m_config(config)
    , m_status(status)
    , m_selfTest(selfTest ? std::move(selfTest) : SelfTest([] { return MCPSelfTest::run(kSelfTestSeconds); }))
    , m_desktop(MCPClientConfig::status(MCPClientConfig::Client::desktop))
    , m_code(MCPClientConfig::status(MCPClientConfig::Client::code))
{
    setObjectName(QStringLiteral("mcpSettingsPane"));
    const SettingsForm::Column pane = SettingsForm::paneColumn(this);
    QWidget *content = pane.content;
    QVBoxLayout *column = pane.layout;
    buildServer(column, content);
    buildClients(column, content);
    buildSelfTest(column, content);
    // This sets `m_toolRows`, which showTools() needs, so it has to come before the connection
    // below can deliver a configuration change.
    buildTools(column, content);
    column->addStretch(1);

    // The local list follows the configuration, e.g. task creation switched on.
    connect(&m_config, &ConfigPort::configChanged, this, [this] { showTools(); });
}

void MCPSettingsPane::buildServer(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Server"), column, content);
    SettingsForm::setFooter(section,
        L("The server talks only over stdin/stdout with the client that started it. No port, no network "
          "surface; notes stay on this device."));
    // The widget that carries the section's layout becomes the parent of the controls.
    QWidget *box = section.rows->parentWidget();

    auto *command = new QPlainTextEdit(MCPClientConfig::launchCommand(), box);
    command->setObjectName(QStringLiteral("launchCommand"));
    command->setReadOnly(true);
    command->setFrameShape(QFrame::NoFrame);
    // A path may offer no spaces to break at, so lines may break at any character.
    command->setWordWrapMode(QTextOption::WrapAnywhere);
    command->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    command->viewport()->setAutoFillBackground(false);
    // The same font is used for display and for measuring, so the height fits the text. With a
    // line spacing of 15 pixels the field is 15 * 3 + 8 = 53 pixels high.
    const QFont mono = FixedFont::points(11);
    command->setFont(mono);
    // At most three lines; a longer path scrolls.
    command->setFixedHeight(QFontMetrics(mono).lineSpacing() * 3 + 8);
    QFormLayout *form = formRows();
    form->addRow(L("Command"), command);
    section.rows->addLayout(form);

    QHBoxLayout *buttons = SettingsSection::line(nullptr, 8);
    QPushButton *copyCommand = button(L("Copy command"), "copyCommand", box);
    QPushButton *copyJson = button(L("Copy configuration (JSON)"), "copyConfiguration", box);
    buttons->addWidget(copyCommand);
    buttons->addWidget(copyJson);
    buttons->addStretch(1);
    section.rows->addLayout(buttons);
    connect(copyCommand, &QPushButton::clicked, this, [this] { copy(MCPClientConfig::launchCommand()); });
    connect(copyJson, &QPushButton::clicked, this, [this] { copy(MCPClientConfig::configurationSnippet()); });
}

void MCPSettingsPane::buildClients(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Registered in"), column, content);
    QWidget *box = section.rows->parentWidget();
    QFormLayout *form = formRows();

    // Builds one client's row and hands the status line and the button back through the reference
    // parameters, which are members of the pane. The name serves both: "registerDesktop" names the
    // button, and the status line becomes "registerDesktopStatus". The line starts out empty and
    // gets its text from showStatus().
    auto clientRow = [&](const QString &label, QWidget *&line, QPushButton *&action, const QString &text,
                         const char *name) {
        auto *row = new QWidget(box);
        QHBoxLayout *layout = SettingsSection::line(row, 10);
        line = SettingsForm::symbolLine(
            QStringLiteral("circle"), SettingsForm::secondary(box), QString(), row);
        line->setObjectName(QString::fromLatin1(name) + QStringLiteral("Status"));
        plain(line);
        action = button(text, name, row);
        layout->addWidget(line, 0, Qt::AlignVCenter);
        layout->addWidget(action, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        form->addRow(label, row);
    };
    clientRow(L("Claude Desktop"), m_desktopLine, m_register, L("Register…"), "registerDesktop");
    // Unlike the desktop row, this button changes no file; it copies a command that the user runs
    // in a terminal, as the tooltip explains.
    clientRow(L("Claude Code"), m_codeLine, m_copyCode, L("Copy command"), "copyClaudeCode");
    m_copyCode->setToolTip(L("Run in Terminal: %@", MCPClientConfig::claudeCodeCommand()));
    section.rows->addLayout(form);

    // A failed registration is told here, where it was asked for, and not only on the main
    // window's status line.
    m_registerError = SettingsForm::addErrorLine(*section.rows);
    m_registerError->setObjectName(QStringLiteral("registerError"));
    plain(m_registerError);

    connect(m_register, &QPushButton::clicked, this, [this] { registerInDesktop(); });
    connect(m_copyCode, &QPushButton::clicked, this, [this] { copy(MCPClientConfig::claudeCodeCommand()); });
    // Both rows must exist by now, since showStatus() works on the pointers that clientRow filled
    // in.
    showStatus(m_desktopLine, m_register, m_desktop);
    showStatus(m_codeLine, m_copyCode, m_code);
}

void MCPSettingsPane::buildSelfTest(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Self-test"), column, content);
    SettingsForm::setFooter(section,
        L("Briefly starts the server itself and asks for the tool list and today's events. If a calendar "
          "dialog appears, the answer also applies to calls from Claude."));
    QWidget *box = section.rows->parentWidget();

    QHBoxLayout *line = SettingsSection::line(nullptr, 10);
    m_testButton = button(L("Test server"), "testServer", box);
    m_spinner = new QProgressBar(box);
    m_spinner->setObjectName(QStringLiteral("testSpinner"));
    // A range from 0 to 0 turns the bar into a busy indicator without a percentage, as the test
    // reports no progress.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(48, 8);
    m_spinner->hide();
    m_result
        = SettingsForm::symbolLine(QStringLiteral("circle"), SettingsForm::secondary(box), QString(), box);
    m_result->setObjectName(QStringLiteral("testResult"));
    // One line beside the button, never squeezed into two.
    m_result->findChild<QLabel *>(QStringLiteral("text"))->setWordWrap(false);
    // Nothing is shown before the first result; showTest() reveals this line and the calendar row.
    m_result->hide();
    line->addWidget(m_testButton, 0, Qt::AlignVCenter);
    line->addWidget(m_spinner, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_result, 0, Qt::AlignVCenter);
    section.rows->addLayout(line);
    connect(m_testButton, &QPushButton::clicked, this, [this] { runTest(); });

    // The form sits in a widget of its own, so the label and its value can be hidden together.
    m_calendarRow = new QWidget(box);
    m_calendarRow->setObjectName(QStringLiteral("calendarRow"));
    QFormLayout *form = formRows();
    m_calendarRow->setLayout(form);
    auto *calendar = new QWidget(m_calendarRow);
    auto *stack = new QVBoxLayout(calendar);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_calendarLine = SettingsForm::symbolLine(
        QStringLiteral("circle"), SettingsForm::secondary(box), QString(), calendar);
    m_calendarLine->setObjectName(QStringLiteral("calendarResult"));
    m_calendarReason = SettingsForm::caption(QString(), calendar);
    m_calendarReason->setObjectName(QStringLiteral("calendarReason"));
    // The reason is text taken from the test's outcome, so it is not interpreted as markup either.
    m_calendarReason->setTextFormat(Qt::PlainText);
    m_calendarReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(m_calendarLine);
    stack->addWidget(m_calendarReason);
    form->addRow(L("Calendar access"), calendar);
    m_calendarRow->hide();
    section.rows->addWidget(m_calendarRow);

    m_testError = SettingsForm::addErrorLine(*section.rows);
    m_testError->setObjectName(QStringLiteral("testError"));
    plain(m_testError);
}

void MCPSettingsPane::buildTools(QVBoxLayout *column, QWidget *content)
{
    const SettingsForm::Section section = SettingsForm::section(L("Tools"), column, content);
    // The layout is kept because showTools() empties it completely on each refresh, so nothing but
    // tool rows may be added to it.
    m_toolRows = section.rows;
    showTools();
}

void MCPSettingsPane::showStatus(QWidget *line, QPushButton *action, const MCPClientConfig::Status &status)
{
    using Kind = MCPClientConfig::Status::Kind;
    switch (status.kind) {
    case Kind::registered:
        SettingsForm::setSymbolLine(line, QStringLiteral("checkmark.circle"), Brand::mint(), L("yes"));
        // The same line is reused for each state, so the tooltip left by an earlier stale state
        // has to be cleared.
        line->setToolTip(QString());
        break;
    case Kind::missing:
        SettingsForm::setSymbolLine(line, QStringLiteral("circle"), SettingsForm::secondary(line), L("no"));
        line->setToolTip(QString());
        break;
    case Kind::stale:
        SettingsForm::setSymbolLine(
            line, QStringLiteral("exclamationmark.triangle"), SettingsForm::orange(), L("different path"));
        // The tooltip names the command found in the client's configuration, so the user can see
        // what the entry points to.
        line->setToolTip(PlainText::tip(status.command));
        break;
    }
    // A stale entry keeps the button as a missing one does, so that registering can be repeated.
    action->setVisible(status.kind != Kind::registered);
}

void MCPSettingsPane::copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    m_status.setText(L("Copied to clipboard."));
}

void MCPSettingsPane::registerInDesktop()
{
    QMessageBox alert(this);
    alert.setObjectName(QStringLiteral("registerAlert"));
    alert.setIcon(QMessageBox::Question);
    alert.setText(L("Register Mirvo in Claude Desktop?"));
    alert.setInformativeText(L("Writes the server \"mirvo\" into\n%@\n\nA backup copy of the file is created "
                               "first. Claude Desktop picks up the entry the next time it starts.",
        MCPClientConfig::configPath(MCPClientConfig::Client::desktop)));
    PlainText::plain(alert);
    QPushButton *confirm = alert.addButton(L("Register"), QMessageBox::AcceptRole);
    alert.addButton(L("Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(confirm);
    // exec() blocks this method until the dialog closes, while other events are still processed.
    alert.exec();
    // Cancel and closing the dialog both end here, before anything is written; an earlier error
    // message stays in place.
    if (alert.clickedButton() != confirm)
        return;
    if (const Done registered = MCPClientConfig::registerInClaudeDesktop(); !registered.ok()) {
        const QString failed = L("Registration failed: %@", registered.error());
        SettingsForm::showError(m_registerError, failed);
        m_status.setText(failed);
        return;
    }
    // A success clears the message of an earlier failed attempt.
    SettingsForm::showError(m_registerError, QString());
    // The state is read back from the client's configuration rather than assumed, so the row shows
    // what is really found there, and the button disappears only if that counts as registered.
    m_desktop = MCPClientConfig::status(MCPClientConfig::Client::desktop);
    showStatus(m_desktopLine, m_register, m_desktop);
    m_status.setText(L("Registered in Claude Desktop — restart Claude Desktop."));
}

void MCPSettingsPane::runTest()
{
    // The flag is held until finishTest(), so only one test runs at a time for this pane.
    if (m_testing)
        return;
    m_testing = true;
    m_testButton->setEnabled(false);
    m_spinner->show();
    // The outcome crosses to the main thread with the thread's finished signal; a pane closed in
    // the meantime is no longer connected and the result is dropped with the thread.
    auto outcome = std::make_shared<MCPSelfTest::Outcome>();
    // The worker captures the shared outcome and a copy of the self-test but not `this`, so
    // closing the pane does not pull data from under it.
    QThread *thread = QThread::create([outcome, run = m_selfTest] { *outcome = run(); });
    // With the pane as context, the lambda runs on the pane's thread. The finished signal comes
    // after the worker function has returned, so the outcome is complete and can be read without a
    // lock.
    connect(thread, &QThread::finished, this, [this, outcome] { finishTest(*outcome); });
    // The thread has no parent, so it must arrange its own deletion; this works even when the pane
    // is already gone.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void MCPSettingsPane::finishTest(const MCPSelfTest::Outcome &outcome)
{
    // The outcome is stored first because showTest() and tools() read it from `m_test`.
    m_test = outcome;
    m_testing = false;
    m_testButton->setEnabled(true);
    m_spinner->hide();
    showTest();
    showTools();
    // Emitted last, so a listener finds the button enabled again and the new result on display.
    emit testFinished();
}

void MCPSettingsPane::showTest()
{
    // Before the first test there is nothing to show, and the result widgets stay hidden.
    if (!m_test)
        return;
    const MCPSelfTest::Outcome &t = *m_test;
    // The count selects the wording: one tool gives "1 tool", three give "3 tools" in the English
    // text.
    if (t.serverOK)
        SettingsForm::setSymbolLine(m_result, QStringLiteral("checkmark.circle"), Brand::mint(),
            Lcount(t.tools.size(), "Server responding, %lld tool", "Server responding, %lld tools"));
    else
        SettingsForm::setSymbolLine(
            m_result, QStringLiteral("xmark.octagon"), SettingsForm::orange(), L("Server not responding"));
    m_result->show();

    using Kind = MCPSelfTest::Calendar::Kind;
    // The calendar's state is shown separately from the server's, so a responding server can still
    // appear with denied access.
    switch (t.calendar.kind) {
    case Kind::ok:
        SettingsForm::setSymbolLine(m_calendarLine, QStringLiteral("checkmark.circle"), Brand::mint(),
            Lcount(t.calendar.count, "yes — %lld event today", "yes — %lld events today"));
        break;
    case Kind::denied:
        SettingsForm::setSymbolLine(m_calendarLine, QStringLiteral("exclamationmark.triangle"),
            SettingsForm::orange(), L("denied or not yet asked"));
        break;
    case Kind::unknown:
        SettingsForm::setSymbolLine(
            m_calendarLine, QString(), SettingsForm::secondary(m_calendarLine), L("not checked"));
        break;
    }
    // The reason belongs to the denied state alone; otherwise it is emptied and hidden, so the
    // text of an earlier run does not linger.
    m_calendarReason->setText(t.calendar.kind == Kind::denied ? t.calendar.text : QString());
    m_calendarReason->setVisible(t.calendar.kind == Kind::denied);
    m_calendarRow->show();
    // The error line does not depend on `serverOK`: it shows whatever error the outcome carries,
    // and empty text when there is none.
    SettingsForm::showError(m_testError, t.error.value_or(QString()));
}

QList<MCPSelfTest::Tool> MCPSettingsPane::tools() const
{
    // Once a test has delivered tools, a changed configuration no longer alters the list until
    // another test replaces the outcome. A test without tools falls back to the local list.
    if (m_test && !m_test->tools.isEmpty())
        return m_test->tools;
    return AssistantTools::list(m_config.config());
}

void MCPSettingsPane::showTools()
{
    while (QLayoutItem *item = m_toolRows->takeAt(0)) {
        // The rows can be deleted at once, since they hold only labels and none of them has a
        // signal connected that leads here. The layout item does not own its widget, so both need
        // deleting.
        delete item->widget();
        delete item;
    }
    QWidget *box = m_toolRows->parentWidget();
    for (const MCPSelfTest::Tool &tool : tools()) {
        auto *row = new QWidget(box);
        row->setObjectName(QStringLiteral("tool:") + tool.name);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        auto *name = PlainText::label(tool.name, row);
        name->setTextFormat(Qt::PlainText);
        // Each row has its own layout, so the common minimum width is what lines the summaries up.
        // A name wider than 120 pixels pushes just its own summary to the right.
        name->setMinimumWidth(120);
        QLabel *summary = SettingsForm::caption(tool.summary, row);
        summary->setTextFormat(Qt::PlainText);
        summary->setObjectName(QStringLiteral("summary"));
        layout->addWidget(name, 0, Qt::AlignTop);
        // The stretch gives the summary all the width that the name leaves over.
        layout->addWidget(summary, 1);
        m_toolRows->addWidget(row);
    }
}

} // namespace mirvo

#pragma once

#include "core/assistant/MCPClientConfig.h"
#include "core/assistant/MCPSelfTest.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace mirvo {

class ConfigPort;
class StatusModel;

// "AI Connection": how an assistant client starts our MCP server, the texts to copy for that,
// whether Claude Desktop and Claude Code name it, the registration in Claude Desktop, the
// server's self-test and the tools it offers. It edits nothing of the configuration: every
// button acts at once.
class MCPSettingsPane : public QWidget
{
    Q_OBJECT
public:
    // The self-test to run off the main thread; the real one with its 90-second limit when empty.
    using SelfTest = std::function<MCPSelfTest::Outcome()>;

    MCPSettingsPane(
        ConfigPort &config, StatusModel &status, QWidget *parent = nullptr, SelfTest selfTest = {});

    // Puts the text on the clipboard and says so in the status line.
    void copy(const QString &text);
    // Asks first; then writes the entry into Claude Desktop's file and reports the outcome on the
    // status line; a failure also below the Claude Desktop row.
    void registerInDesktop();
    // Starts the self-test on a thread of its own; the pane stays usable meanwhile.
    void runTest();

    bool testing() const { return m_testing; }
    const std::optional<MCPSelfTest::Outcome> &test() const { return m_test; }
    // What the "Tools" section lists: the server's answer to the last test when it named tools,
    // else the tools the current configuration gives.
    QList<MCPSelfTest::Tool> tools() const;

signals:
    void testFinished();

private:
    void buildServer(QVBoxLayout *column, QWidget *content);
    void buildClients(QVBoxLayout *column, QWidget *content);
    void buildSelfTest(QVBoxLayout *column, QWidget *content);
    void buildTools(QVBoxLayout *column, QWidget *content);
    void showStatus(QWidget *line, QPushButton *button, const MCPClientConfig::Status &status);
    void showTest();
    void showTools();
    void finishTest(const MCPSelfTest::Outcome &outcome);

    ConfigPort &m_config;
    StatusModel &m_status;
    SelfTest m_selfTest;
    MCPClientConfig::Status m_desktop;
    MCPClientConfig::Status m_code;
    bool m_testing = false;
    std::optional<MCPSelfTest::Outcome> m_test;

    QWidget *m_desktopLine = nullptr;
    QPushButton *m_register = nullptr;
    QWidget *m_registerError = nullptr;
    QWidget *m_codeLine = nullptr;
    QPushButton *m_copyCode = nullptr;
    QPushButton *m_testButton = nullptr;
    QProgressBar *m_spinner = nullptr;
    QWidget *m_result = nullptr;
    QWidget *m_calendarRow = nullptr;
    QWidget *m_calendarLine = nullptr;
    QLabel *m_calendarReason = nullptr;
    QWidget *m_testError = nullptr;
    QVBoxLayout *m_toolRows = nullptr;
};

} // namespace mirvo

// The language model's settings: which rows can be chosen and when the trial run can start, the
// own files beside the catalogue, deleting the chosen file, a download's progress over loopback,
// the trial run's request and the line it shows, and the failure block.
#include "../UiRig.h"
#include "ScriptedLanguageModel.h"

#include "core/config/SettingsWorkingCopy.h"
#include "recording/language/LanguageModelLog.h"
#include "recording/models/LlamaModelStore.h"
#include "ui/settings/LanguageModelRows.h"
#include "ui/settings/LanguageModelSections.h"
#include "ui/settings/ModelChoiceButton.h"
#include "ui/settings/ToggleSwitch.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;

namespace {

// The first catalogue model stands for "the installed one" throughout; its file name is also the
// tag of its row.
const QString kCatalogFile = LlamaModelStore::catalog().front().file;

// The settings window's copy, a scripted model, a store of its own and a stand-in helper program,
// over a temporary HOME.
struct Pane
{
    // Declared first, so the temporary HOME exists before the members below are built, the helper
    // script among them, and is destroyed after them.
    test::UiRig rig;
    test::ScriptedLanguageModel model;
    LlamaModelStore store;
    SettingsWorkingCopy copy;
    QString helper = rig.home.write(QStringLiteral("libexec/mirvo/llama-server"), "#!/bin/sh\n");
    // Has to be declared before sections. Members die in reverse order, so the sections go first
    // and leave their parent; the other way round the host would delete its child and the
    // unique_ptr would delete it a second time.
    QWidget host;
    std::unique_ptr<LanguageModelSections> sections;

    Pane()
    {
        // Writing the script alone does not make it a program; the owner's execute bit does.
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The log is shared by the whole process, so a failure recorded by an earlier test would
        // otherwise show in this one.
        LanguageModelLog::shared().dismissFailure();
        copy.lmEnabled = true;
    }

    // Puts down files that hold just the four letters "GGUF". Call it before open(), or hide and
    // show the host afterwards, since the folder is read anew on showing.
    void install(const QStringList &files) const
    {
        for (const QString &file : files)
            rig.home.write(QStringLiteral(".local/share/mirvo/models/") + file, "GGUF");
    }

    // Builds the sections over the copy, model and store as they stand, so a test sets those up
    // first.
    LanguageModelSections &open(bool withHelper = true)
    {
        sections
            = std::make_unique<LanguageModelSections>(copy, model, store, LanguageModelLog::shared(), &host);
        const QString program = withHelper ? helper : QString();
        // The lookup is replaced before the host is shown, which keeps a helper installed on the
        // machine out of the result. The path is captured by value because the local is gone once
        // open() returns; an empty path stands for a missing helper.
        sections->setHelperLookup([program] { return program; });
        host.show();
        return *sections;
    }

    // The tag is the model's file name; the empty tag is the row for the automatic choice.
    ModelChoiceButton *choice(const QString &tag) const { return sections->modelRows()->choice(tag); }
    // Looks up a part of a row by object name, such as "download", "trash" or "percent".
    // findChild() gives null for an unknown name, and callers cast the result without a check, so
    // name and type have to match the row.
    QWidget *control(const QString &tag, const char *name) const
    {
        return sections->modelRows()->row(tag)->findChild<QWidget *>(QString::fromLatin1(name));
    }
};

struct StateCase
{
    const char *name;
    bool installed; // the first catalogue model lies in the models folder
    bool enabled;
    bool helper;
    // Null when the model has not been disabled; otherwise the reason, which must appear word for
    // word.
    const char *disabledReason;
    bool probeEnabled;
};

class LanguageModelStates : public ::testing::TestWithParam<StateCase>
{
};

// Builds each combination before opening, compares the whole view with it, then flips the switch
// and compares again. The rows depend on an installed model alone, whereas the trial button needs
// model, switch and helper, and no reason against it.
TEST_P(LanguageModelStates, RowsAndTrialFollowTheModelSwitchHelperAndReason)
{
    const StateCase &c = GetParam();
    Pane pane;
    if (c.installed)
        pane.install({ kCatalogFile });
    pane.copy.lmEnabled = c.enabled;
    if (c.disabledReason)
        pane.model.setDisabledReason(QString::fromUtf8(c.disabledReason));
    LanguageModelSections &sections = pane.open(c.helper);

    EXPECT_EQ(sections.enabledSwitch()->isChecked(), c.enabled);
    // Without a model nothing can be chosen; the switch never locks the rows.
    for (const QString &tag : { QString(), kCatalogFile }) {
        // Checks the automatic row together with the model's own: the automatic choice has nothing
        // to pick from while no model is installed.
        EXPECT_EQ(pane.choice(tag)->isEnabled(), c.installed) << tag.toStdString();
        EXPECT_EQ(pane.choice(tag)->drawnOpacity(), c.installed ? 1.0 : 0.5) << tag.toStdString();
    }
    // The last catalogue model is never installed here, so its row must offer the download in each
    // case. This relies on the catalogue holding more than one model.
    const QString unsold = LlamaModelStore::catalog().back().file;
    EXPECT_FALSE(pane.choice(unsold)->isEnabled());
    EXPECT_TRUE(pane.control(unsold, "download")->isVisibleTo(&sections));
    EXPECT_TRUE(sections.modelRows()->ownFiles().isEmpty());

    EXPECT_EQ(sections.probeButton()->isEnabled(), c.probeEnabled);
    EXPECT_EQ(sections.probeButton()->text(), "Trial run");
    EXPECT_EQ(sections.helperLabel()->text(),
        c.helper
            ? QStringLiteral("llama-server is installed")
            : QStringLiteral("llama-server is missing — install it into libexec/mirvo beside the program "
                             "or on PATH."));
    EXPECT_EQ(sections.disabledLabel()->isVisibleTo(&sections), c.disabledReason != nullptr);
    if (c.disabledReason) {
        EXPECT_EQ(sections.disabledLabel()->text(), QString::fromUtf8(c.disabledReason));
    }

    // The switch follows into the copy and the trial button at once.
    sections.enabledSwitch()->click();
    EXPECT_EQ(pane.copy.lmEnabled, !c.enabled);
    // What the button must be after the flip, worked out from the row. SwitchedOff has model and
    // helper and no reason, so switching on enables it; Ready is switched off and loses it;
    // HelperMissing stays disabled either way.
    EXPECT_EQ(
        sections.probeButton()->isEnabled(), !c.enabled && c.installed && c.helper && !c.disabledReason);
}

// Each of the first four rows lacks a single condition and the last lacks none, so a failing row
// points at the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(Rows, LanguageModelStates,
    ::testing::Values(StateCase { "NoModel", false, true, true, nullptr, false },
        StateCase { "SwitchedOff", true, false, true, nullptr, false },
        StateCase { "HelperMissing", true, true, false, nullptr, false },
        StateCase { "DisabledAfterCrashes", true, true, true,
            "Helper crashed twice (status 134) — feature off until the app restarts", false },
        StateCase { "Ready", true, true, true, nullptr, true }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LanguageModelSections, CatalogueFileIsOnlyItsCatalogueRowAndOwnFilesAreSorted)
{
    Pane pane;
    LanguageModelSections &sections = pane.open();
    EXPECT_TRUE(sections.modelRows()->ownFiles().isEmpty());

    // Dropped into the folder while the view was hidden: the next showing lists them.
    pane.install({ kCatalogFile, "b.gguf", "a.gguf", "B.GGUF", "notes.txt" });
    // Hiding and showing gives the view a new showing, on which it reads the folder again.
    pane.host.hide();
    pane.host.show();

    // The ending counts in any case, so "B.GGUF" is listed, and capitals sort before small
    // letters. The text file and the catalogue's file are left out.
    EXPECT_EQ(sections.modelRows()->ownFiles(), (QStringList { "B.GGUF", "a.gguf", "b.gguf" }));
    EXPECT_EQ(pane.choice("a.gguf")->subtitle(), "own file");
    EXPECT_TRUE(pane.choice("a.gguf")->isEnabled());
    EXPECT_TRUE(pane.control(kCatalogFile, "installed")->isVisibleTo(&sections));
    EXPECT_TRUE(pane.control(kCatalogFile, "trash")->isVisibleTo(&sections));
    EXPECT_FALSE(pane.control(kCatalogFile, "download")->isVisibleTo(&sections));
    // The size comes from the catalogue: the file on disk has four bytes, the tooltip still says
    // 2.4 GB.
    EXPECT_EQ(pane.control(kCatalogFile, "trash")->toolTip(), "Delete model file (frees up 2.4 GB)");
    EXPECT_EQ(pane.choice(kCatalogFile)->title(), "Qwen3 4B · 2.4 GB");
    EXPECT_TRUE(pane.choice(kCatalogFile)->isEnabled());
}

TEST(LanguageModelSections, RowsChooseAndDeletingTheChosenFileFallsBackToAutomatic)
{
    Pane pane;
    pane.install({ kCatalogFile, "a.gguf", "b.gguf" });
    // A saved choice that no row shows: no mark at all until a row is pressed.
    pane.copy.lmModel = QStringLiteral("gone.gguf");
    LanguageModelSections &sections = pane.open();
    for (const QString &tag : { QString(), kCatalogFile, QStringLiteral("a.gguf"), QStringLiteral("b.gguf") })
        EXPECT_FALSE(pane.choice(tag)->isChosen()) << tag.toStdString();

    // A press writes the file name into the copy and marks the row, which also replaces the saved
    // choice that matched no row.
    pane.choice("b.gguf")->click();
    EXPECT_EQ(pane.copy.lmModel, "b.gguf");
    EXPECT_TRUE(pane.choice("b.gguf")->isChosen());

    // Another file goes: the choice stays.
    static_cast<QAbstractButton *>(pane.control("a.gguf", "trash"))->click();
    EXPECT_EQ(sections.modelRows()->ownFiles(), QStringList { "b.gguf" });
    EXPECT_EQ(pane.copy.lmModel, "b.gguf");

    // The chosen file goes: back to the automatic choice.
    static_cast<QAbstractButton *>(pane.control("b.gguf", "trash"))->click();
    EXPECT_TRUE(sections.modelRows()->ownFiles().isEmpty());
    EXPECT_EQ(pane.copy.lmModel, "");
    // The copy's empty string is the tag of the automatic row, so that row now carries the mark.
    EXPECT_TRUE(pane.choice(QString())->isChosen());

    pane.choice(kCatalogFile)->click();
    EXPECT_EQ(pane.copy.lmModel, kCatalogFile);
    static_cast<QAbstractButton *>(pane.control(kCatalogFile, "trash"))->click();
    // The file itself has to go, not just its mark; the row stays and offers the download again.
    EXPECT_FALSE(QFile::exists(pane.rig.home.filePath(".local/share/mirvo/models/" + kCatalogFile)));
    EXPECT_EQ(pane.copy.lmModel, "");
    EXPECT_TRUE(pane.control(kCatalogFile, "download")->isVisibleTo(&sections));
    // With no model left nothing can be chosen or tried.
    EXPECT_FALSE(pane.choice(QString())->isEnabled());
    // The switch is still on and the helper still there, so the missing model alone disables the
    // trial.
    EXPECT_FALSE(sections.probeButton()->isEnabled());
}

// Announces 100 bytes, sends the first 42 of a language model and falls silent, so that the
// download stands at 42 %.
class HalfServer : public QObject
{
public:
    HalfServer()
    {
        // No port is given, so the system picks a free one and url() has to ask for it.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [socket] {
                    // The blank line ends an HTTP request head; a chunk without it gets no answer.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // Four letters "GGUF" and 38 filler bytes are 42 of the 100 announced. The
                    // socket is left open, so the client goes on waiting for the remaining 58
                    // instead of seeing an early end.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nGGUF" + QByteArray(38, 'g'));
                });
            }
        });
    }
    // Valid once the constructor has run, since the port is known only after listen().
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/model.gguf").arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
};

TEST(LanguageModelSections, DownloadShowsItsProgressAndCancels)
{
    Pane pane;
    HalfServer server;
    LanguageModelSections &sections = pane.open();
    pane.store.setLoopbackHttpAllowed(true);
    LlamaModelStore::Model served = LlamaModelStore::catalog().front();
    served.url = server.url();
    // The catalogue's size and checksum belong to the real model and would not fit the 100 bytes
    // announced here. The file name is kept, so the progress shows in the catalogue row.
    served.bytes = 0;
    served.sha256.clear();
    pane.store.download(served);

    auto *percent = static_cast<QLabel *>(pane.control(kCatalogFile, "percent"));
    ASSERT_TRUE(test::waitFor([&] { return percent->text() == "42 %"; })) << percent->text().toStdString();
    // The bar counts in thousandths: 42 of 100 bytes give 420.
    EXPECT_EQ(static_cast<QProgressBar *>(pane.control(kCatalogFile, "bar"))->value(), 420);
    EXPECT_TRUE(pane.control(kCatalogFile, "cancel")->isVisibleTo(&sections));
    EXPECT_FALSE(pane.control(kCatalogFile, "download")->isVisibleTo(&sections));

    static_cast<QPushButton *>(pane.control(kCatalogFile, "cancel"))->click();
    // Cancelling finishes through the event loop, so the row is looked at only after the store has
    // dropped the download.
    ASSERT_TRUE(test::waitFor([&] { return pane.store.progress().isEmpty(); }));
    EXPECT_TRUE(pane.control(kCatalogFile, "download")->isVisibleTo(&sections));
    EXPECT_FALSE(pane.control(kCatalogFile, "bar")->isVisibleTo(&sections));
    // A cancelled download is no failure.
    EXPECT_FALSE(sections.modelRows()->errorLabel()->isVisibleTo(&sections));
    // The 42 bytes received must not be left under the model's name, where they would pass for an
    // installed model.
    EXPECT_FALSE(QFile::exists(pane.rig.home.filePath(".local/share/mirvo/models/" + kCatalogFile)));
}

struct ProbeCase
{
    const char *name;
    const char *language;
    QString chosen; // the unsaved model choice of the settings window
    // What the scripted model hands back: a reply with its token count and seconds, or an error
    // text.
    LanguageModelResult answer;
    QString line;
};

// The interface and its numbers in a language for one test; English again afterwards.
class SpokenLanguage
{
public:
    // Sets both the default locale, which governs how numbers are written, and the language of the
    // texts; the trial's line depends on the two together.
    explicit SpokenLanguage(const QString &language)
    {
        QLocale::setDefault(QLocale(language));
        Localization::setActiveLanguage(language);
    }
    ~SpokenLanguage()
    {
        QLocale::setDefault(m_before);
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
    // A copy would put the old locale back a second time, and possibly while the original is still
    // in use.
    SpokenLanguage(const SpokenLanguage &) = delete;
    SpokenLanguage &operator=(const SpokenLanguage &) = delete;

private:
    // A default-built QLocale is a copy of the current default. Members are initialised before the
    // constructor's body runs, so this holds the locale from before the change.
    QLocale m_before;
};

class TrialRun : public ::testing::TestWithParam<ProbeCase>
{
};

// Follows one trial from click to result: the texts while it runs, the line afterwards, the one
// request that was sent, and the configuration on disk before and after.
TEST_P(TrialRun, SendsTheFixedRequestWithTheUnsavedChoiceAndShowsItsOutcome)
{
    const ProbeCase &c = GetParam();
    Pane pane;
    const QString language = QString::fromLatin1(c.language);
    const SpokenLanguage speaking(language);
    pane.install({ "mine.gguf" });
    Config saved = pane.rig.config();
    // Differs from the choice in each row, so a request built from the saved file instead of the
    // window's copy would be noticed.
    saved.localModelFile = QStringLiteral("saved.gguf");
    EXPECT_TRUE(saved.save().ok());
    pane.copy.lmModel = c.chosen;
    pane.model.answer = c.answer;
    LanguageModelSections &sections = pane.open();

    sections.probeButton()->click();
    // The scripted answer is not delivered within the click, so the running state can be seen
    // before the wait below.
    EXPECT_TRUE(sections.probeRunning());
    EXPECT_FALSE(sections.probeButton()->isEnabled());
    EXPECT_EQ(
        sections.probeButton()->text(), language == u"de" ? "Probelauf läuft…" : "Trial run in progress…");
    EXPECT_FALSE(sections.probeResultLabel()->isVisibleTo(&sections));
    ASSERT_TRUE(test::waitFor([&] { return !sections.probeRunning(); }));

    EXPECT_EQ(sections.probeResultLabel()->text(), c.line);
    EXPECT_TRUE(sections.probeResultLabel()->isVisibleTo(&sections));
    EXPECT_TRUE(sections.probeButton()->isEnabled());
    // Exactly one request: the disabled button and the single click must not lead to a second.
    ASSERT_EQ(pane.model.requests.size(), 1u);
    const test::ScriptedLanguageModel::Request &request = pane.model.requests.front();
    EXPECT_FALSE(request.system.has_value());
    EXPECT_EQ(request.maxTokens, 256);
    // The prompt is the same German text whichever language the interface has.
    EXPECT_EQ(request.user,
        "Fasse den folgenden Besprechungsabschnitt in einem Satz zusammen. Gib NUR die Zusammenfassung "
        "zurück, ohne Erklärungen:\n\nDas Meeting gestern war sehr produktiv, wir haben über die neue "
        "Preisliste gesprochen und Herr Lorvek wird die Unterlagen bis Freitag an alle Teilnehmer "
        "verschicken.");
    // An empty choice is sent as no value; neither the empty string nor the saved "saved.gguf" may
    // appear.
    EXPECT_EQ(
        request.config.localModelFile, c.chosen.isEmpty() ? std::nullopt : std::optional<QString>(c.chosen));
    EXPECT_EQ(request.config.localModelEnabled, true);
    EXPECT_EQ(request.config.vaultPath, pane.rig.vault);
    // The trial changes no setting.
    EXPECT_EQ(Config::read(), saved);
}

// A successful result: the reply is filled and the error part stays empty. The ClientError row is
// built the other way round.
LanguageModelResult reply(const QString &text, qint64 tokens, double seconds)
{
    return { LanguageModelReply { text, tokens, seconds }, {} };
}

const QString kAnswer
    = QStringLiteral("Herr Lorvek verschickt die Unterlagen zur neuen Preisliste bis Freitag.");
// 139 letters, then a thumb with its skin tone (one character of four UTF-16 units), then more.
const QString kLong = QString(139, u'a') + QStringLiteral("👍🏽 und noch viel mehr");

INSTANTIATE_TEST_SUITE_P(Outcomes, TrialRun,
    ::testing::Values(ProbeCase { "Answer", "en", "mine.gguf", reply(kAnswer, 42, 1.5),
                          "1.50 s · 42 tokens · 28.0 tokens/s — \"" + kAnswer + "\"" },
        ProbeCase { "GermanKeepsFullStops", "de", "", reply(kAnswer, 7, 2.5),
            "2.50 s · 7 Tokens · 2.8 Tokens/s — „" + kAnswer + "“" },
        ProbeCase {
            "ZeroSeconds", "en", "", reply("Ok.", 12, 0), "0.00 s · 12 tokens · 0.0 tokens/s — \"Ok.\"" },
        ProbeCase { "LongAnswerCutAt140Characters", "en", "mine.gguf", reply(kLong, 5, 1),
            "1.00 s · 5 tokens · 5.0 tokens/s — \"" + QString(139, u'a') + "👍🏽\"" },
        ProbeCase { "ClientError", "en", "",
            { std::nullopt, "Language model: request failed (details in the log)" },
            "Failed: Language model: request failed (details in the log)" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LanguageModelSections, TrialWithoutConfigurationFailsWithoutARequest)
{
    Pane pane;
    pane.install({ "mine.gguf" });
    LanguageModelSections &sections = pane.open();
    // The button does not look at the configuration, so the missing one is found only when the
    // trial is started.
    ASSERT_TRUE(sections.probeButton()->isEnabled());

    sections.probeButton()->click();
    // Checked without waiting: the trial fails inside the click and never enters the running
    // state.
    EXPECT_FALSE(sections.probeRunning());
    EXPECT_EQ(sections.probeResultLabel()->text(), "Failed: no configuration found");
    EXPECT_TRUE(sections.probeResultLabel()->isVisibleTo(&sections));
    EXPECT_TRUE(sections.probeButton()->isEnabled());
    // The failure comes before the model is asked.
    EXPECT_TRUE(pane.model.requests.empty());
}

TEST(LanguageModelSections, FailureBlockShowsTheLogAndIsDismissed)
{
    Pane pane;
    LanguageModelSections &sections = pane.open();
    QStringList revealed;
    // Takes the path the button wants to reveal, so no file manager is opened.
    sections.setRevealer([&revealed](const QString &path) { revealed.append(path); });
    EXPECT_FALSE(sections.failureLabel()->isVisibleTo(&sections));

    // Recorded while the view is open, which must show the block without being reopened. The label
    // joins the first two arguments with a colon; the third, "boom", does not appear in it.
    LanguageModelLog::shared().record("Request", "Server responded with status 500", "boom");
    ASSERT_TRUE(sections.failureLabel()->isVisibleTo(&sections));
    EXPECT_EQ(sections.failureLabel()->text(), "Request: Server responded with status 500");

    sections.showLogButton()->click();
    EXPECT_EQ(revealed, QStringList { LanguageModelLog::filePath() });
    EXPECT_TRUE(revealed.front().endsWith("/sprachmodell.log"));

    sections.dismissButton()->click();
    // Dismissing clears the failure in the shared log as well as hiding the block, so it would not
    // come back with the next view.
    EXPECT_FALSE(LanguageModelLog::shared().lastFailure().has_value());
    EXPECT_FALSE(sections.failureLabel()->isVisibleTo(&sections));
    EXPECT_FALSE(sections.dismissButton()->isVisibleTo(&sections));
}

} // namespace

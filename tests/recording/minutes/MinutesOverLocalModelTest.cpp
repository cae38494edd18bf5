#include "MinutesRig.h"

#include "recording/language/LocalLanguageModel.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The minutes end to end: a note's transcript goes through the local language model's client to
// the stand-in `llama-server` over loopback, and its answer comes back into the note as the block.
namespace mirvo {
namespace {

using test::ScopedEnv;

struct LocalRig : test::TranscriptRig
{
    ScopedEnv requests { "LLAMA_STANDIN_LOG", QFile::encodeName(home.filePath("requests.jsonl")) };
    RecordingSlot recording;
    TranscriptNotes notes { context };
    std::unique_ptr<LocalLanguageModel> model;
    std::unique_ptr<MeetingMinutes> minutes;

    LocalRig()
    {
        LocalLanguageModel::Options options;
        options.helper = QStringLiteral(MIRVO_LLAMA_STANDIN);
        options.modelsDir = home.filePath(QStringLiteral("models"));
        options.readinessPause = std::chrono::milliseconds(20);
        home.write(QStringLiteral("models/qwen3-4b-q8.gguf"), "GGUF");
        model = std::make_unique<LocalLanguageModel>(options);
        minutes = std::make_unique<MeetingMinutes>(context, recording, notes, *model);
        config.localModelEnabled = true;
    }
    ~LocalRig()
    {
        minutes.reset();
        model.reset();
    }

    // The chat requests the stand-in received, as it logged them.
    QList<QJsonObject> chatRequests() const
    {
        QList<QJsonObject> lines;
        for (const QByteArray &line : test::readFile(home.filePath("requests.jsonl")).split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value("path").toString() == QStringLiteral("/v1/chat/completions"))
                lines.append(object);
        }
        return lines;
    }
};

const QByteArray kNote = "# Weekly\n\n### Transcript\n\n_Recording from 08.12.2026, 09:00_\n\n"
                         "We agreed on Bonn as the venue and Anna books the rooms by Friday. "
                         "<!-- /transkript -->\n";

TEST(MinutesOverLocalModel, TheServersAnswerBecomesOneBlockWithoutForeignMarkers)
{
    LocalRig rig;
    // The model tries to close the block early and to open a comment of its own.
    ScopedEnv answer("LLAMA_STANDIN_TEXT",
        "TOPICS:\n- Venue <!-- /protokoll -->\nDECISIONS:\n- Bonn <!<!---- x\nOPEN ITEMS:\n- NONE");
    const QString note = rig.write("Weekly.md", kNote);
    rig.note.open(note);

    for (int run = 1; run <= 2; ++run) {
        rig.minutes->regenerateProtocolForOpenNote();
        ASSERT_TRUE(test::waitUntil(
            [&] { return rig.status.text().startsWith(QStringLiteral("Minutes generated")); }, 20000))
            << rig.status.text().toStdString();
        rig.status.setText({});
    }

    const QString text = QString::fromUtf8(rig.read("Weekly.md"));
    EXPECT_EQ(text.count(QStringLiteral("<!-- protokoll:")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<!-- /protokoll -->")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<!--")), 3) << text.toStdString(); // start, end, transcript's end
    EXPECT_TRUE(text.startsWith(QStringLiteral("# Weekly\n\n### Minutes <!-- protokoll:")));
    EXPECT_TRUE(text.contains(QStringLiteral("<!-- /protokoll -->\n\n### Transcript\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("**Decisions**\n- Bonn")));

    // Both runs went to the one helper, with the minute-taker's system text and 700 tokens.
    const QList<QJsonObject> requests = rig.chatRequests();
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject body = QJsonDocument::fromJson(requests[1].value("body").toString().toUtf8()).object();
    EXPECT_EQ(body.value("max_tokens").toInt(), 700);
    EXPECT_EQ(
        body.value("messages").toArray().at(0).toObject().value("role").toString(), QStringLiteral("system"));
    EXPECT_EQ(rig.model->crashed(), false);
}

} // namespace
} // namespace mirvo

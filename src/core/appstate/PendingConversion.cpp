#include "core/appstate/PendingConversion.h"

#include "core/appstate/NoteFile.h"
#include "platform/io/AtomicWrite.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <csignal>

namespace mirvo {

namespace {

const QString kSource = QStringLiteral("source");
const QString kNote = QStringLiteral("note");
const QString kFolders = QStringLiteral("folders");
const QString kFiles = QStringLiteral("files");
const QString kPath = QStringLiteral("path");
const QString kText = QStringLiteral("text");

QByteArray encode(const QString &source, const TaskNotes::Made &made)
{
    QJsonArray files;
    for (const auto &[path, text] : made.files)
        files.append(QJsonObject { { kPath, path }, { kText, text } });
    return QJsonDocument(QJsonObject { { kSource, source }, { kNote, made.note },
                             { kFolders, QJsonArray::fromStringList(made.folders) }, { kFiles, files } })
        .toJson(QJsonDocument::Compact);
}

// Whether the conversion's line was written: the source links the note.
bool linked(const QString &source, const QString &note)
{
    if (note.isEmpty())
        return false;
    const std::optional<QString> text = NoteFile::read(source);
    return text
        && text->contains(QStringLiteral("[[") + QFileInfo(note).completeBaseName() + QStringLiteral("]]"));
}

} // namespace

PendingConversion::PendingConversion(QString source)
    : m_source(std::move(source))
    , m_path(QDir(folder()).filePath(
          QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json")))
{ }

PendingConversion::~PendingConversion()
{
    QFile::remove(m_path);
}

void PendingConversion::note(const TaskNotes::Made &made)
{
    // Without its notice the conversion still goes ahead: only the clean-up after a crash would
    // miss it.
    QDir().mkpath(folder());
    platform::AtomicWrite::write(m_path, encode(m_source, made));
}

QString PendingConversion::folder()
{
    return platform::Paths::stateDir() + QStringLiteral("/conversions");
}

int PendingConversion::settle()
{
    int takenBack = 0;
    const QDir dir(folder());
    for (const QString &name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        TaskNotes::Made made;
        made.note = object.value(kNote).toString();
        for (const QJsonValue &folderName : object.value(kFolders).toArray())
            made.folders << folderName.toString();
        for (const QJsonValue &entry : object.value(kFiles).toArray()) {
            const QJsonObject item = entry.toObject();
            made.files.append({ item.value(kPath).toString(), item.value(kText).toString() });
        }
        if (!linked(object.value(kSource).toString(), made.note)) {
            TaskNotes::takeBack(made);
            ++takenBack;
        }
        QFile::remove(path);
    }
    return takenBack;
}

void PendingConversion::stopHereForTesting(const char *point)
{
    if (qEnvironmentVariable("MIRVO_STOP_IN_CONVERSION") == QLatin1String(point))
        std::raise(SIGSTOP);
}

} // namespace mirvo

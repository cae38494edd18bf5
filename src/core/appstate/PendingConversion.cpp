/*
 * Keeps a JSON notice on disk for as long as a conversion runs, so that one cut short by a crash
 * can be undone at the next start. The constructor only picks the notice's path, `note` writes the
 * notice there and the destructor deletes it. A notice that `settle` finds therefore belongs to a
 * conversion whose destructor never ran. `settle` then reads the source file to decide whether the
 * conversion's result stays or is taken back.
 */
#include "core/appstate/PendingConversion.h"

#include "core/appstate/NoteFile.h"
#include "platform/io/AtomicWrite.h"
#include "platform/json/Json.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <csignal>

namespace mirvo {

namespace {

namespace json = platform::json;

// The keys are shared by `encode` and `settle`. A notice can outlive the run that wrote it, so
// renaming a key makes `settle` miss that field in notices already on disk.
constexpr const char *kSource = "source";
constexpr const char *kNote = "note";
constexpr const char *kFolders = "folders";
constexpr const char *kFiles = "files";
constexpr const char *kPath = "path";
constexpr const char *kText = "text";

QByteArray encode(const QString &source, const TaskNotes::Made &made)
{
    json::Value files = json::Value::array();
    for (const auto &[path, text] : made.files)
        files.push_back({ { kPath, json::from(path) }, { kText, json::from(text) } });
    json::Value folders = json::Value::array();
    for (const QString &folder : made.folders)
        folders.push_back(json::from(folder));
    return json::compact({ { kSource, json::from(source) }, { kNote, json::from(made.note) },
        { kFolders, std::move(folders) }, { kFiles, std::move(files) } });
}

// Whether the conversion's line was written: the source links the note.
bool linked(const QString &source, const QString &note)
{
    // Without a note the search below would be for a bare "[[]]", which says nothing about this
    // conversion.
    if (note.isEmpty())
        return false;
    // A source that cannot be read counts as not linked. For a note "/v/Call Bob.md" the text
    // looked for is "[[Call Bob]]"; only the last suffix is cut, so "v1.2 plan.md" gives "[[v1.2
    // plan]]".
    const std::optional<QString> text = NoteFile::read(source);
    return text
        && text->contains(QStringLiteral("[[") + QFileInfo(note).completeBaseName() + QStringLiteral("]]"));
}

} // namespace

// The random name is chosen once per object: repeated calls of `note` overwrite one file, while
// conversions running side by side keep separate ones.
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
    // The names are listed before the loop starts, so removing notices inside it does not disturb
    // the iteration.
    for (const QString &name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // A notice that cannot be opened stays in the folder for a later start and is not counted.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const json::Value object = json::parse(file.readAll()).value;
        file.close();
        TaskNotes::Made made;
        made.note = json::stringOr(object, kNote);
        const json::Value &folders = json::member(object, kFolders);
        if (folders.is_array())
            for (const json::Value &folderName : folders)
                made.folders << json::text(folderName);
        const json::Value &files = json::member(object, kFiles);
        if (files.is_array())
            for (const json::Value &item : files)
                made.files.append({ json::stringOr(item, kPath), json::stringOr(item, kText) });
        // The notice is removed only after the taking back. Were the program killed between the
        // two, the next start would find the notice again and repeat the step; the other order
        // would lose track of what was made.
        if (!linked(json::stringOr(object, kSource), made.note)) {
            TaskNotes::takeBack(made);
            ++takenBack;
        }
        QFile::remove(path);
    }
    return takenBack;
}

void PendingConversion::stopHereForTesting(const char *point)
{
    // SIGSTOP cannot be caught and runs no destructors, so the notice is still on disk when the
    // test kills the halted process.
    if (qEnvironmentVariable("MIRVO_STOP_IN_CONVERSION") == QLatin1String(point))
        std::raise(SIGSTOP);
}

} // namespace mirvo

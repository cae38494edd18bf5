/*
 * Packs a folder in two phases: the tree is walked and each entry registered with libzip, then
 * closing the archive reads the files and writes the data. Output goes to a uniquely named hidden
 * file next to the destination, and a rename puts it in place after the close succeeded. Library
 * calls go through a table of function pointers filled once per process, so its failure text must
 * be checked before a pointer in it is used. Until the close succeeds a smart pointer owns the
 * archive and discards it on an early return.
 */
#include "platform/archive/FolderZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <zip.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace mirvo::platform {

namespace {

// libzip is loaded when the first archive is made, not at the start: with it come libcrypto and
// the compression libraries, which the window would otherwise map and relocate on every start for
// an archive that is seldom made. Its functions are called through this table.
struct ZipCalls
{
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_close) close = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_dir_add) dirAdd = nullptr;
    decltype(&::zip_file_add) fileAdd = nullptr;
    decltype(&::zip_source_file) sourceFile = nullptr;
    decltype(&::zip_source_free) sourceFree = nullptr;
    decltype(&::zip_strerror) strerror = nullptr;
    decltype(&::zip_error_init_with_code) errorInit = nullptr;
    decltype(&::zip_error_strerror) errorText = nullptr;
    decltype(&::zip_error_fini) errorFini = nullptr;
    QString failure; // why the library could not be loaded; empty when it was
};

// `Function` is deduced from the table field, so the pointer gets the exact type declared in
// zip.h. The first symbol that is missing leaves its message in `failure`; later ones do not
// overwrite it.
template<typename Function> bool bind(void *library, const char *name, Function &out, QString &failure)
{
    out = reinterpret_cast<Function>(::dlsym(library, name));
    if (!out && failure.isEmpty())
        failure = QString::fromLocal8Bit(::dlerror());
    return out != nullptr;
}

// Loaded once, on the first call; never unloaded.
const ZipCalls &zipCalls()
{
    // A static local is initialised once even when several threads arrive together. A failed load
    // is kept as well: later calls see the same failure and do not try again.
    static const ZipCalls calls = [] {
        ZipCalls c;
        ::dlerror();
        // RTLD_NOW resolves the library's undefined functions here, so an incomplete installation
        // fails at load and not in the middle of an archive. RTLD_LOCAL keeps its symbols out of
        // the lookup of other libraries.
        void *library = ::dlopen(MIRVO_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            c.failure = QString::fromLocal8Bit(::dlerror());
            return c;
        }
        bind(library, "zip_open", c.open, c.failure);
        bind(library, "zip_close", c.close, c.failure);
        bind(library, "zip_discard", c.discard, c.failure);
        bind(library, "zip_dir_add", c.dirAdd, c.failure);
        bind(library, "zip_file_add", c.fileAdd, c.failure);
        bind(library, "zip_source_file", c.sourceFile, c.failure);
        bind(library, "zip_source_free", c.sourceFree, c.failure);
        bind(library, "zip_strerror", c.strerror, c.failure);
        bind(library, "zip_error_init_with_code", c.errorInit, c.failure);
        bind(library, "zip_error_strerror", c.errorText, c.failure);
        bind(library, "zip_error_fini", c.errorFini, c.failure);
        return c;
    }();
    return calls;
}

struct ZipDiscard
{
    // unique_ptr does not call this for a null pointer, so a failed open never gets here.
    // Discarding frees the archive without writing its pending changes.
    void operator()(zip_t *archive) const { zipCalls().discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// A failed open leaves no archive to ask for its error, just a code. The text belongs to the error
// object, so it is copied before that object is finished.
QString openError(int code)
{
    const ZipCalls &zip = zipCalls();
    zip_error_t error;
    zip.errorInit(&error, code);
    const QString text = QString::fromUtf8(zip.errorText(&error));
    zip.errorFini(&error);
    return text;
}

// Adds the folder's entries below `prefix` ("Top/"), folders before their contents, in name order
// so that the same folder always gives the same archive.
bool addFolder(zip_t *archive, const QString &folder, const QString &prefix, QString *error)
{
    const ZipCalls &zip = zipCalls();
    // On Unix, System also lists FIFOs, sockets, devices and broken links; the checks in the loop
    // drop them.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // This has to come before isDir(), which follows links: a link to a parent folder would
        // otherwise recurse without end.
        if (entry.isSymLink())
            continue;
        const QString name = prefix + entry.fileName();
        const QByteArray path = QFile::encodeName(entry.filePath());
        if (entry.isDir()) {
            // The order of the two operands puts the folder's entry ahead of its contents. For
            // "sub" under "Top/" the entry is "Top/sub" and the recursion gets the prefix
            // "Top/sub/".
            if (zip.dirAdd(archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0
                || !addFolder(archive, entry.filePath(), name + u'/', error)) {
                // A failure deeper down has already left its own text, with the file's path; it is
                // still empty when adding the folder entry itself failed.
                if (error->isEmpty())
                    *error = QString::fromUtf8(zip.strerror(archive));
                return false;
            }
            continue;
        }
        if (!entry.isFile())
            continue;
        // The file is read when the archive is closed.
        zip_source_t *source = zip.sourceFile(archive, path.constData(), 0, 0);
        // Once added, the source belongs to the archive. When adding fails it still belongs to
        // this function and has to be freed here.
        if (!source || zip.fileAdd(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip.sourceFree(source);
            *error = entry.filePath() + QStringLiteral(": ") + QString::fromUtf8(zip.strerror(archive));
            return false;
        }
    }
    return true;
}

} // namespace

bool FolderZip::pack(const QString &folder, const QString &destination, QString *error)
{
    const QFileInfo source(folder);
    if (!source.isDir()) {
        *error = folder + QStringLiteral(": not a folder");
        return false;
    }
    const ZipCalls &zip = zipCalls();
    if (!zip.failure.isEmpty()) {
        *error = QStringLiteral("The ZIP library could not be loaded: ") + zip.failure;
        return false;
    }
    const QFileInfo target(destination);
    // Staying in the target's folder keeps the later rename within one file system. "out.zip"
    // becomes ".out.zip.", twelve hex digits and ".part".
    const QString temporary = target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + u'.'
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part"));
    const QByteArray temporaryName = QFile::encodeName(temporary);

    int code = 0;
    // ZIP_EXCL makes the open fail if the name is already taken, so an existing file is never
    // reused.
    ZipHandle archive(zip.open(temporaryName.constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        *error = temporary + QStringLiteral(": ") + openError(code);
        return false;
    }
    const QString top = source.fileName();
    QString reason;
    if (zip.dirAdd(archive.get(), top.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        reason = QString::fromUtf8(zip.strerror(archive.get()));
    else
        addFolder(archive.get(), source.absoluteFilePath(), top + u'/', &reason);
    // addFolder's result is read from `reason` alone, so each of its failures must leave a text
    // there.
    if (!reason.isEmpty()) {
        *error = reason;
        return false; // discarded: nothing was written
    }
    // Files that vanished or cannot be read show up here, since this is where they are opened. A
    // failed close leaves the archive open, so its error can still be read and the handle discards
    // it on return.
    if (zip.close(archive.get()) < 0) {
        *error = temporary + QStringLiteral(": ") + QString::fromUtf8(zip.strerror(archive.get()));
        QFile::remove(temporary);
        return false;
    }
    // A successful close has freed the archive; without the release the handle would discard it a
    // second time.
    archive.release();

    // The POSIX rename replaces an existing file in one step, whereas QFile::rename refuses to
    // overwrite.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        *error = destination + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace mirvo::platform

/*
 * Resolves the drawing path written in a note, decodes the picture and shows it in a window shared
 * by the whole process. Control runs from present through fileInVault and load to show, which
 * creates the window on first use and passes the image to setContent. A failure on the way ends in
 * present as a status text, and the window stays as it was.
 */
#include "ui/notepane/DrawingWindow.h"

#include "core/appstate/StatusModel.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/kit/ScreenFit.h"
#include "ui/notepane/DrawingPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

namespace {

// Large enough for the window on any screen, small enough that a poster-sized scan does not take
// hundreds of megabytes.
constexpr QSize kLargest { 4096, 4096 };

QPointer<DrawingWindow> &theWindow()
{
    // Turns null by itself if the window is ever destroyed, and show would then make a new one.
    static QPointer<DrawingWindow> window;
    return window;
}

QImage load(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The reader scales while decoding: 10000 x 5000 is read as 4096 x 2048. A size the reader
    // cannot tell in advance is read unscaled.
    if (full.isValid() && (full.width() > kLargest.width() || full.height() > kLargest.height()))
        reader.setScaledSize(full.scaled(kLargest, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

DrawingWindow::DrawingWindow()
{
    setObjectName(QStringLiteral("drawingWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

DrawingWindow *DrawingWindow::existing()
{
    return theWindow();
}

std::optional<QString> DrawingWindow::fileInVault(const QString &root, const QString &relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath) || relativePath.startsWith(u'~'))
        return std::nullopt;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonical = QFileInfo(QDir(root).filePath(relativePath)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist.
    if (canonicalRoot.isEmpty() || canonical.isEmpty())
        return std::nullopt;
    // The closing slash keeps /notes-old/a.png from passing as a file under /notes.
    const QString prefix = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    if (!canonical.startsWith(prefix))
        return std::nullopt;
    return canonical;
}

void DrawingWindow::present(const Vault &vault, StatusModel &status, const QString &relativePath)
{
    QImage image;
    if (const auto file = fileInVault(vault.root(), relativePath); file && QFileInfo(*file).isFile())
        image = load(*file);
    if (image.isNull()) {
        status.setText(L("Drawing not found: %@", relativePath));
        return;
    }
    show(image, relativePath);
}

void DrawingWindow::show(const QImage &image, const QString &relativePath)
{
    QPointer<DrawingWindow> &window = theWindow();
    if (!window) {
        window = new DrawingWindow;
        ScreenFit::place(*window, QSize(0, 0), QSize(kWidth, kHeight));
    }
    window->setContent(image, relativePath);
    // Qualified because the static show hides the base class's method of that name.
    window->QWidget::show();
    window->raise();
    window->activateWindow();
}

void DrawingWindow::setContent(const QImage &image, const QString &relativePath)
{
    // Deleting the old preview also takes it out of the layout; on the first call the pointer is
    // null.
    delete m_preview;
    m_preview = new DrawingPreview(image, relativePath, this);
    layout()->addWidget(m_preview);
    setWindowTitle(relativePath);
}

} // namespace mirvo

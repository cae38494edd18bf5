#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace mirvo {

class StatusModel;
class Vault;
class DrawingPreview;

// The one window in which drawings are looked at. The first drawing opens it; every later one
// replaces its content and title, and closing it only hides it, for the life of the process.
class DrawingWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 760;

    // Opens the drawing that an embed of the open note names (its path as the embed writes it,
    // relative to the primary vault). A file that is missing, no picture, or outside the vault
    // once links and ".." are resolved opens nothing and reports "Drawing not found: …".
    static void present(const Vault &vault, StatusModel &status, const QString &relativePath);
    // Shows the picture in the window, made the first time.
    static void show(const QImage &image, const QString &relativePath);
    // The window once it was made (tests).
    static DrawingWindow *existing();

    // The file an embed's path names inside the vault root, links resolved; none when there is no
    // such file or it lies outside the root. The path comes from a note's text and is not trusted.
    static std::optional<QString> fileInVault(const QString &root, const QString &relativePath);

    DrawingPreview *preview() const { return m_preview; }

private:
    DrawingWindow();
    void setContent(const QImage &image, const QString &relativePath);

    DrawingPreview *m_preview = nullptr;
};

} // namespace mirvo

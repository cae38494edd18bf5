#pragma once

#include "ui/notepane/CoverChoice.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QPushButton;

namespace mirvo {

class PhotoSearchPanel;
class PresetCell;

// The sheet in which the user chooses a note's cover: one of the eight colour presets, a picture
// file, or (with the user's own access key of the photo service) a found photo; "Remove" drops the
// cover. The picker writes nothing itself: a choice goes to `onChoose` once, then the sheet closes;
// "Close" and Escape close it without one.
class CoverPickerView : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 580;
    using OnChoose = std::function<void(const CoverChoice &)>;

    CoverPickerView(const std::optional<QString> &current, const std::optional<QString> &accessKey,
        OnChoose onChoose, QWidget *parent = nullptr);

    // Runs the file dialog for a picture; tests replace it.
    std::function<std::optional<QString>()> chooseImageFile;

    void chooseImage();

    const QList<PresetCell *> &presetCells() const { return m_presets; }
    QPushButton &imageButton() { return *m_image; }
    // None without an access key.
    PhotoSearchPanel *photoSearch() const { return m_photos; }
    // None when the note has no cover.
    QPushButton *removeButton() const { return m_remove; }
    QPushButton &closeButton() { return *m_close; }

private:
    void choose(const CoverChoice &choice);

    OnChoose m_onChoose;
    QList<PresetCell *> m_presets;
    QPushButton *m_image = nullptr;
    PhotoSearchPanel *m_photos = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace mirvo

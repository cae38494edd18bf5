#pragma once

#include "ui/notepane/NotePanePorts.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace mirvo {

class DrawingGrid;
class DrawingGridModel;

// The sheet that puts a drawing (any image file of the primary vault) into the open note as a
// Markdown image embed: a grid of thumbnails narrowed by a search over the paths, a label for the
// embed, "Cancel" and "Insert". The file list is read once when the sheet is made and does not
// follow the vault while it is up.
class DrawingPicker : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 560;

    explicit DrawingPicker(DrawingPorts ports, QWidget *parent = nullptr);

    // Shows a picker on the window while the navigation asks for one, and resets the request when
    // the picker closes.
    static void presentOn(DrawingPorts ports, QWidget *window);

    // The image files the query leaves, in the order they were listed.
    QStringList filtered() const;
    // What a click on a cell does: chooses the file and, unless the user typed a label of their
    // own, takes its name as the label.
    void select(const QString &file);
    const std::optional<QString> &selected() const { return m_selected; }
    // Puts the embed of the chosen file into the active editor (none: nothing changes) and closes.
    void insert();

    QLineEdit &queryField() { return *m_query; }
    QLineEdit &labelField() { return *m_label; }
    QPushButton &insertButton() { return *m_insert; }
    QPushButton &cancelButton() { return *m_cancel; }
    DrawingGrid &grid() { return *m_grid; }
    DrawingGridModel &model() { return *m_model; }
    // The empty state, when it is the one shown.
    bool showsEmptyState() const;
    QString emptyTitle() const;
    QString emptyDescription() const;

private:
    void refilter();
    QString relativePath(const QString &file) const;

    DrawingPorts m_ports;
    QStringList m_files;
    std::optional<QString> m_selected;
    QLineEdit *m_query = nullptr;
    QLineEdit *m_label = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_cancel = nullptr;
    QStackedWidget *m_content = nullptr;
    DrawingGrid *m_grid = nullptr;
    DrawingGridModel *m_model = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyDescription = nullptr;
};

} // namespace mirvo

#pragma once

#include <QStringList>

#include <functional>

class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace mirvo {

// The rows of model files the user dropped into the models folder, rebuilt whenever the folder's
// listing changes, and the trash button they and the catalogue rows share.
class OwnModelRow
{
public:
    OwnModelRow() = delete;

    // A borderless button showing a trash can, with its help text.
    static QPushButton *trashButton(const QString &help, QWidget *parent);
    // A list of rows added below the others in `rows`.
    static QVBoxLayout *addList(QVBoxLayout &rows);
    // Empties the layout. The rows go later, so that a row's own button can be what asked.
    static void clear(QLayout &rows);
    // One row per file: its name over "own file" and a trash button that hands the name to `remove`.
    static void rebuild(
        QVBoxLayout &rows, const QStringList &files, const std::function<void(const QString &)> &remove);
};

} // namespace mirvo

/*
 * Fills a layout with one row per model file and empties it again before each refill. Rows hold no
 * state beyond the file name captured by their trash button, which is why rebuild can throw them
 * all away instead of comparing lists. Deletion is deferred because the callback may lead to a
 * rebuild while the clicked button is still handling its signal.
 */
#include "ui/settings/OwnModelRow.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/SettingsForm.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

QPushButton *OwnModelRow::trashButton(const QString &help, QWidget *parent)
{
    auto *trash = new QPushButton(parent);
    trash->setObjectName(QStringLiteral("trash"));
    trash->setFlat(true);
    trash->setIcon(SymbolIcons::icon(QStringLiteral("trash"), SettingsForm::secondary(parent)));
    trash->setToolTip(help);
    return trash;
}

QVBoxLayout *OwnModelRow::addList(QVBoxLayout &rows)
{
    auto *list = new QVBoxLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    rows.addLayout(list);
    return list;
}

void OwnModelRow::clear(QLayout &rows)
{
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
    while (QLayoutItem *item = rows.takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Hidden first, then detached, so the old row vanishes at once and no longer belongs
            // to the parent while it waits for the event loop to delete it.
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
}

void OwnModelRow::rebuild(
    QVBoxLayout &rows, const QStringList &files, const std::function<void(const QString &)> &remove)
{
    clear(rows);
    for (const QString &file : files) {
        // The layout must already sit in a widget; otherwise the rows would have no parent.
        auto *row = new QWidget(rows.parentWidget());
        row->setObjectName(file);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(PlainText::label(file, row));
        texts->addWidget(SettingsForm::caption(L("own file"), row));
        line->addLayout(texts, 1);
        QPushButton *trash = trashButton(L("Delete model file"), row);
        // The callback and the name are captured by value, since both parameters are gone by the
        // time of the click.
        QObject::connect(trash, &QPushButton::clicked, row, [remove, file] { remove(file); });
        line->addWidget(trash);
        rows.addWidget(row);
    }
}

} // namespace mirvo

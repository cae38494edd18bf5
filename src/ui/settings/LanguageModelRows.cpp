/*
 * Builds a column of selectable model rows and keeps it in step with two sources: the store's set
 * of installed files and `lmModel` in the settings copy. A row is identified by its tag, which is
 * a file name or the empty string for the automatic choice, and the same tag is what gets stored
 * as the setting. A click runs through choose(), which writes the tag, redraws through follow()
 * and then emits chosen(). Catalogue rows are created once, while rows for files outside the
 * catalogue are rebuilt when their list changes.
 */
#include "ui/settings/LanguageModelRows.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "recording/models/LlamaModelStore.h"
#include "ui/settings/ModelChoiceButton.h"
#include "ui/settings/ModelDownloadControls.h"
#include "ui/settings/OwnModelRow.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/SettingsSection.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

LanguageModelRows::LanguageModelRows(SettingsWorkingCopy &copy, LlamaModelStore &store, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    m_auto = new ModelChoiceButton(QString(), L("Automatic"), L("best available model"), this);
    column->addWidget(choiceRow(m_auto));

    for (const LlamaModelStore::Model &model : LlamaModelStore::catalog()) {
        CatalogRow entry;
        entry.file = model.file;
        // The button starts without a parent; choiceRow() moves it into the row, which then owns
        // it.
        entry.choice
            = new ModelChoiceButton(model.file, model.name + QStringLiteral(" · ") + model.size, model.hint);
        entry.row = choiceRow(entry.choice);
        auto *controls = new ModelDownloadControls(m_store, model.file, model.size, entry.row);
        entry.row->layout()->addWidget(controls);
        // The model is captured by value because the lambda outlives the loop's reference.
        connect(controls, &ModelDownloadControls::downloadRequested, this,
            [this, model] { m_store.download(model); });
        const QString file = model.file;
        connect(controls, &ModelDownloadControls::removeRequested, this, [this, file] { removeFile(file); });
        column->addWidget(entry.row);
        m_catalog.push_back(entry);
    }

    // Own files get a nested column, so rebuildOwnFiles() can empty it without touching the
    // catalogue rows above or the error line below.
    auto *own = new QWidget(this);
    m_ownColumn = new QVBoxLayout(own);
    m_ownColumn->setContentsMargins(0, 0, 0, 0);
    m_ownColumn->setSpacing(2);
    column->addWidget(own);

    m_error = SettingsForm::addErrorLine(*column);

    connect(&m_store, &ModelStore::installedChanged, this, &LanguageModelRows::follow);
    connect(&m_store, &ModelStore::lastErrorChanged, this, &LanguageModelRows::follow);
    follow();
}

QWidget *LanguageModelRows::choiceRow(ModelChoiceButton *button)
{
    auto *row = new QWidget(this);
    row->setObjectName(button->tag());
    auto *line = SettingsSection::line(row, 8);
    button->setParent(row);
    line->addWidget(button, 1);
    const QString tag = button->tag();
    connect(button, &QAbstractButton::clicked, this, [this, tag] { choose(tag); });
    return row;
}

QLabel *LanguageModelRows::errorLabel() const
{
    return SettingsForm::symbolLineLabel(m_error);
}

QWidget *LanguageModelRows::row(const QString &tag) const
{
    // choiceRow() makes the row the parent of its button, so finding the button is enough to find
    // the row.
    if (ModelChoiceButton *button = choice(tag))
        return button->parentWidget();
    return nullptr;
}

ModelChoiceButton *LanguageModelRows::choice(const QString &tag) const
{
    if (tag.isEmpty())
        return m_auto;
    for (const CatalogRow &entry : m_catalog) {
        if (entry.file == tag)
            return entry.choice;
    }
    // An own file cannot share a tag with a catalogue row, since extraInstalled() removes the
    // catalogue's names first.
    for (ModelChoiceButton *own : m_ownChoices) {
        if (own->tag() == tag)
            return own;
    }
    return nullptr;
}

QStringList LanguageModelRows::ownFiles() const
{
    return m_ownFiles;
}

QStringList LanguageModelRows::extraInstalled(const QSet<QString> &installed)
{
    QSet<QString> own = installed;
    for (const LlamaModelStore::Model &model : LlamaModelStore::catalog())
        own.remove(model.file);
    // A QSet has no stable iteration order, and follow() compares the result with the previous
    // list, so without sorting an unchanged set could look changed. With a, c and b installed and
    // a in the catalogue, the result is b, c.
    QStringList sorted(own.begin(), own.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void LanguageModelRows::follow()
{
    const QSet<QString> &installed = m_store.installed();
    // The own rows are replaced just when the list differs, and the new list is stored first
    // because rebuildOwnFiles() reads it.
    if (const QStringList own = extraInstalled(installed); own != m_ownFiles) {
        m_ownFiles = own;
        rebuildOwnFiles();
    }
    m_auto->setSelectable(!installed.isEmpty());
    m_auto->setChosen(m_copy.lmModel.isEmpty());
    for (const CatalogRow &entry : m_catalog) {
        entry.choice->setSelectable(installed.contains(entry.file));
        entry.choice->setChosen(m_copy.lmModel == entry.file);
    }
    // Own rows exist for installed files, so only their chosen mark needs an update.
    for (ModelChoiceButton *own : m_ownChoices)
        own->setChosen(m_copy.lmModel == own->tag());
    SettingsForm::showError(m_error, m_store.lastError());
}

void LanguageModelRows::rebuildOwnFiles()
{
    // Later, not now: the press on a row's own trash button may be what brought us here.
    while (QLayoutItem *item = m_ownColumn->takeAt(0)) {
        // The widget lives until the event loop deletes it, so it is hidden now to keep it from
        // showing beside its replacement.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    m_ownChoices.clear();
    for (const QString &file : m_ownFiles) {
        auto *button = new ModelChoiceButton(file, file, L("own file"));
        QWidget *line = choiceRow(button);
        QPushButton *trash = OwnModelRow::trashButton(L("Delete model file"), line);
        connect(trash, &QPushButton::clicked, this, [this, file] { removeFile(file); });
        line->layout()->addWidget(trash);
        m_ownColumn->addWidget(line);
        m_ownChoices.push_back(button);
    }
}

void LanguageModelRows::choose(const QString &tag)
{
    m_copy.lmModel = tag;
    // The rows are updated before the signal, so listeners find them matching the copy.
    follow();
    emit chosen();
}

void LanguageModelRows::removeFile(const QString &file)
{
    // Deleting a file that is not the current choice leaves `lmModel` alone and emits no chosen().
    m_store.remove(file);
    // A deleted choice would leave the model to chance; the automatic choice says so plainly.
    if (m_copy.lmModel == file)
        choose(QString());
}

} // namespace mirvo

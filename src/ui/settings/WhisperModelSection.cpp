/*
 * Offers the speech models as choice buttons and keeps their marks in step with the settings copy
 * and the model store. A click runs choose(), which writes the tag into trModel, where the empty
 * tag means automatic; downloads and deletions go straight to the store. The store's signals lead
 * to follow(), which rebuilds the rows for the user's own files and works out again what can be
 * chosen. The catalogue rows are built once in the constructor and from then on only enabled,
 * disabled and marked.
 */
#include "ui/settings/WhisperModelSection.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "recording/models/ModelsFolder.h"
#include "recording/models/WhisperModelStore.h"
#include "ui/settings/ModelChoiceButton.h"
#include "ui/settings/ModelDownloadControls.h"
#include "ui/settings/OwnModelRow.h"
#include "ui/settings/SettingsForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

WhisperModelSection::WhisperModelSection(SettingsWorkingCopy &copy, WhisperModelStore &store, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_store(store)
{
    setObjectName(QStringLiteral("whisperModelSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const SettingsForm::Section section = SettingsForm::section(L("Whisper model"), column, this);
    SettingsForm::setFooter(section,
        L("Only the model file is downloaded — recordings and notes never leave the device. Drop your own "
          "ggml "
          "files (e.g. fine-tuned for German) straight into the folder: %@",
            ModelsFolder::whisperModelsDirectory()));
    m_box = section.rows->parentWidget();

    m_auto = new ModelChoiceButton(QString(), L("Automatic"), L("best available file"), m_box);
    connect(m_auto, &QAbstractButton::clicked, this, [this] { choose(QString()); });
    section.rows->addWidget(m_auto);
    for (const WhisperModelStore::Model &model : WhisperModelStore::catalog()) {
        const QString file = model.fileName();
        auto *row = new QWidget(m_box);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *choice
            = new ModelChoiceButton(file, model.name + QStringLiteral(" · ") + model.size, model.hint, row);
        connect(choice, &QAbstractButton::clicked, this, [this, file] { choose(file); });
        line->addWidget(choice, 1);
        m_catalogRows.append(choice);
        auto *controls = new ModelDownloadControls(m_store, file, model.size, row);
        // controls() finds this widget by its object name, so the name has to stay the file name.
        controls->setObjectName(file);
        // The model is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(controls, &ModelDownloadControls::downloadRequested, this,
            [this, model] { m_store.download(model); });
        connect(controls, &ModelDownloadControls::removeRequested, this, [this, file] { remove(file); });
        line->addWidget(controls);
        section.rows->addWidget(row);
    }
    // Starts out empty. It and the error line must exist before follow() runs below, since
    // follow() fills both.
    m_extraRows = OwnModelRow::addList(*section.rows);
    m_error = SettingsForm::addErrorLine(*section.rows);

    connect(&m_store, &ModelStore::installedChanged, this, &WhisperModelSection::follow);
    connect(&m_store, &ModelStore::lastErrorChanged, this, &WhisperModelSection::follow);
    follow();
}

QList<ModelChoiceButton *> WhisperModelSection::choiceButtons() const
{
    QList<ModelChoiceButton *> rows { m_auto };
    rows += m_catalogRows;
    // The own rows are read from the layout each time instead of being kept in a list, because
    // follow() replaces them and stored pointers would go stale.
    for (int i = 0; i < m_extraRows->count(); ++i) {
        if (QWidget *row = m_extraRows->itemAt(i)->widget())
            rows += row->findChild<ModelChoiceButton *>();
    }
    return rows;
}

// The empty tag finds the automatic button. A tag without a row gives nullptr, so callers have to
// check.
ModelChoiceButton *WhisperModelSection::choiceButton(const QString &tag) const
{
    for (ModelChoiceButton *row : choiceButtons()) {
        if (row->tag() == tag)
            return row;
    }
    return nullptr;
}

ModelDownloadControls *WhisperModelSection::controls(const QString &fileName) const
{
    return m_box->findChild<ModelDownloadControls *>(fileName);
}

QStringList WhisperModelSection::extraInstalled() const
{
    // Works on a copy of the installed set and takes the catalogue's names out of it; what is left
    // are the user's files. They are sorted because a QSet has no fixed order and the rows would
    // otherwise jump about.
    QSet<QString> own = m_store.installed();
    for (const WhisperModelStore::Model &model : WhisperModelStore::catalog())
        own.remove(model.fileName());
    QStringList sorted(own.begin(), own.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void WhisperModelSection::choose(const QString &tag)
{
    m_copy.trModel = tag;
    // Each button is set from the copy, which unmarks the previous choice as well as marking the
    // new one.
    for (ModelChoiceButton *row : choiceButtons())
        row->setChosen(row->tag() == m_copy.trModel);
    emit choiceChanged();
}

void WhisperModelSection::remove(const QString &fileName)
{
    // The choice must not point at a file that is gone; another file's deletion leaves it alone.
    const bool wasChosen = m_copy.trModel == fileName;
    m_store.remove(fileName);
    // Goes through choose(), so the marks are updated and choiceChanged() is emitted as for a
    // click.
    if (wasChosen)
        choose(QString());
}

void WhisperModelSection::follow()
{
    // The old rows go first; otherwise every store signal would add the same files again.
    OwnModelRow::clear(*m_extraRows);
    for (const QString &file : extraInstalled()) {
        auto *row = new QWidget(m_box);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *choice = new ModelChoiceButton(file, file, L("own file"), row);
        connect(choice, &QAbstractButton::clicked, this, [this, file] { choose(file); });
        line->addWidget(choice, 1);
        line->addSpacing(12);
        QPushButton *trash = OwnModelRow::trashButton(L("Delete model file"), row);
        connect(trash, &QPushButton::clicked, this, [this, file] { remove(file); });
        line->addWidget(trash);
        m_extraRows->addWidget(row);
    }
    const QSet<QString> &installed = m_store.installed();
    // Automatic needs at least one file to pick from, and a catalogue model can be chosen only
    // once its file is installed.
    m_auto->setEnabled(!installed.isEmpty());
    for (ModelChoiceButton *row : std::as_const(m_catalogRows))
        row->setEnabled(installed.contains(row->tag()));
    // Comes after the rebuild, because the new buttons for own files have not been given a mark
    // yet.
    for (ModelChoiceButton *row : choiceButtons())
        row->setChosen(row->tag() == m_copy.trModel);
    SettingsForm::showError(m_error, m_store.lastError());
}

} // namespace mirvo

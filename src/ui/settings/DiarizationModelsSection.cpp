/*
 * Builds the section's widgets once and afterwards updates only the parts that depend on the store
 * and the helper. follow() is where those parts are brought up to date: the rows of the user's own
 * files, the error line and the status line. It runs at the end of construction, on two signals of
 * the store, and through refresh() whenever the section is shown. The buttons of the rows merely
 * call the store, whose signals lead back to follow(). The switch bypasses all this and writes
 * straight to the working copy.
 */
#include "ui/settings/DiarizationModelsSection.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/ModelsFolder.h"
#include "ui/settings/ModelDownloadControls.h"
#include "ui/settings/OwnModelRow.h"
#include "ui/settings/SettingsForm.h"
#include "ui/settings/ToggleSwitch.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace mirvo {

namespace {

const QString &helperName()
{
    static const QString name = QStringLiteral("sherpa-onnx-offline-speaker-diarization");
    return name;
}

// Built once per process: the folder does not move while the program runs.
const QString &footer()
{
    static const QString text
        = L("Two models: one separates the speakers over time, the other matches the "
            "segments to voices. Only the model file is downloaded — notes never leave the "
            "device. Drop your own .onnx models straight into the folder: %@",
            ModelsFolder::whisperModelsDirectory());
    return text;
}

} // namespace

// Both arguments are kept as references, so the working copy and the store must outlive the
// section.
DiarizationModelsSection::DiarizationModelsSection(
    SettingsWorkingCopy &copy, DiarizationModelStore &store, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
    , m_store(store)
{
    setObjectName(QStringLiteral("diarizationModelsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const SettingsForm::Section section = SettingsForm::section(L("Speaker identification"), column, this);
    SettingsForm::setFooter(section, footer());
    QWidget *box = section.rows->parentWidget();

    m_switch = SettingsForm::addSwitch(L("Identify speakers"), m_copy.trDiarize, *section.rows);
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) { m_copy.trDiarize = on; });
    section.rows->addWidget(
        SettingsForm::caption(L("Matches the transcript's paragraphs to the speakers. Runs on this device "
                                "after every transcription and "
                                "needs extra compute time for it — can be turned off if it takes too long."),
            box));

    for (const DiarizationModelStore::Model &model : DiarizationModelStore::catalog()) {
        auto *row = new QWidget(box);
        // Naming the row after its model file lets it be found among the otherwise alike catalogue
        // rows.
        row->setObjectName(model.file);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(PlainText::label(model.name + QStringLiteral(" · ") + model.size, row));
        texts->addWidget(SettingsForm::caption(model.hint, row));
        // The stretch of 1 gives the spare width to the texts, which keeps the controls at the end
        // of the row.
        line->addLayout(texts, 1);
        auto *controls = new ModelDownloadControls(m_store, model.file, model.size, row);
        // The capture copies the whole model, so a later click does not depend on the loop's
        // reference.
        connect(controls, &ModelDownloadControls::downloadRequested, this,
            [this, model] { m_store.download(model); });
        const QString file = model.file;
        connect(
            controls, &ModelDownloadControls::removeRequested, this, [this, file] { m_store.remove(file); });
        line->addWidget(controls);
        section.rows->addWidget(row);
    }
    // The user's own files get a layout of their own, so they can be rebuilt at any time without
    // disturbing the catalogue rows above or the lines below.
    m_extraRows = OwnModelRow::addList(*section.rows);
    m_error = SettingsForm::addErrorLine(*section.rows);
    // The symbol and the empty text are placeholders until follow() sets the real status at the
    // end of the constructor.
    m_status = SettingsForm::symbolLine(
        QStringLiteral("circle.dashed"), SettingsForm::secondary(this), QString(), box);
    section.rows->addWidget(m_status);

    connect(&m_store, &ModelStore::installedChanged, this, &DiarizationModelsSection::follow);
    connect(&m_store, &ModelStore::lastErrorChanged, this, &DiarizationModelsSection::follow);
    // This comes last because follow() writes to the extra rows, the error line and the status
    // line, which must exist by then.
    follow();
}

QStringList DiarizationModelsSection::extraInstalled() const
{
    // Works on a copy, so taking out the catalogue's files leaves the store's own set as it is.
    // Removing a name that is not installed does nothing.
    QSet<QString> own = m_store.installed();
    for (const DiarizationModelStore::Model &model : DiarizationModelStore::catalog())
        own.remove(model.file);
    QStringList sorted(own.begin(), own.end());
    // A QSet has no dependable order, so without sorting the rows could change places between
    // rebuilds. Code units put capitals first: "Z.onnx" comes before "a.onnx".
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

DiarizationModelsSection::Status DiarizationModelsSection::status() const
{
    // The missing helper wins over the models: without it nothing runs, whatever is downloaded.
    if (platform::Paths::findHelper(helperName()).isEmpty())
        return Status::helperMissing;
    const auto &catalog = DiarizationModelStore::catalog();
    // Only catalogue files count here: one of the two plus several files of the user's own still
    // gives modelMissing.
    const bool all
        = std::all_of(catalog.begin(), catalog.end(), [this](const DiarizationModelStore::Model &model) {
              return m_store.installed().contains(model.file);
          });
    return all ? Status::ready : Status::modelMissing;
}

void DiarizationModelsSection::refresh()
{
    m_store.refresh();
    // Called directly as well, because the helper may have come or gone while the installed models
    // stayed the same. If the store has already signalled a change, this run just repeats the
    // update.
    follow();
}

void DiarizationModelsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void DiarizationModelsSection::rebuildExtraRows()
{
    OwnModelRow::rebuild(
        *m_extraRows, extraInstalled(), [this](const QString &file) { m_store.remove(file); });
}

void DiarizationModelsSection::follow()
{
    rebuildExtraRows();
    SettingsForm::showError(m_error, m_store.lastError());
    // There is no default case, so a compiler that checks enum switches can point here when a new
    // Status is added.
    switch (status()) {
    case Status::helperMissing:
        SettingsForm::setSymbolLine(m_status, QStringLiteral("exclamationmark.triangle"),
            SettingsForm::orange(),
            L("sherpa helper is missing — install sherpa-onnx-offline-speaker-diarization into libexec/mirvo "
              "beside the program or on PATH"));
        break;
    case Status::ready:
        SettingsForm::setSymbolLine(m_status, QStringLiteral("checkmark.circle.fill"), Brand::mint(),
            L("Both models present — speaker identification ready"));
        break;
    case Status::modelMissing:
        SettingsForm::setSymbolLine(m_status, QStringLiteral("circle.dashed"), SettingsForm::secondary(this),
            L("Both models required — download the missing one above"));
        break;
    }
}

} // namespace mirvo

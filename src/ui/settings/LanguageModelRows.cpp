#include "ui/settings/LanguageModelRows.h"

#include "core/config/SettingsWorkingCopy.h"
#include "core/i18n/Localization.h"
#include "recording/models/LlamaModelStore.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/ModelChoiceButton.h"
#include "ui/settings/SettingsSection.h"
#include "ui/style/Brand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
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
        entry.choice
            = new ModelChoiceButton(model.file, model.name + QStringLiteral(" · ") + model.size, model.hint);
        entry.row = choiceRow(entry.choice);
        auto *controls = entry.row->layout();

        entry.progress = new QWidget(entry.row);
        auto *progressRow = SettingsSection::line(entry.progress, 8);
        auto *bar = new QProgressBar(entry.progress);
        bar->setObjectName(QStringLiteral("bar"));
        bar->setRange(0, 1000);
        bar->setTextVisible(false);
        bar->setFixedWidth(90);
        progressRow->addWidget(bar);
        auto *percent = new QLabel(entry.progress);
        percent->setObjectName(QStringLiteral("percent"));
        QFont small = percent->font();
        small.setPixelSize(11);
        percent->setFont(small);
        percent->setForegroundRole(QPalette::PlaceholderText);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // As wide as the widest value, so that the row does not twitch while the figure grows.
        percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance(L("%lld %", 100)));
        progressRow->addWidget(percent);
        auto *cancel = new QPushButton(L("Cancel"), entry.progress);
        cancel->setObjectName(QStringLiteral("cancel"));
        progressRow->addWidget(cancel);
        controls->addWidget(entry.progress);

        entry.installed = new QWidget(entry.row);
        auto *installedRow = SettingsSection::line(entry.installed, 8);
        QLabel *check = SettingsSection::symbolLabel(
            QStringLiteral("checkmark.circle.fill"), Brand::mint(), entry.installed);
        check->setObjectName(QStringLiteral("installed"));
        installedRow->addWidget(check);
        installedRow->addWidget(
            trashButton(model.file, L("Delete model file (frees up %@)", model.size), entry.installed));
        controls->addWidget(entry.installed);

        auto *download = new QPushButton(L("Download"), entry.row);
        download->setObjectName(QStringLiteral("download"));
        entry.download = download;
        controls->addWidget(download);

        const QString file = model.file;
        connect(cancel, &QPushButton::clicked, this, [this, file] { m_store.cancel(file); });
        connect(download, &QPushButton::clicked, this, [this, file] {
            for (const LlamaModelStore::Model &m : LlamaModelStore::catalog()) {
                if (m.file == file)
                    m_store.download(m);
            }
        });
        column->addWidget(entry.row);
        m_catalog.push_back(entry);
    }

    auto *own = new QWidget(this);
    m_ownColumn = new QVBoxLayout(own);
    m_ownColumn->setContentsMargins(0, 0, 0, 0);
    m_ownColumn->setSpacing(2);
    column->addWidget(own);

    m_errorRow = SettingsSection::warningRow(m_error, true, this);
    column->addWidget(m_errorRow);

    connect(&m_store, &ModelStore::installedChanged, this, &LanguageModelRows::follow);
    connect(&m_store, &ModelStore::progressChanged, this, &LanguageModelRows::follow);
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

QWidget *LanguageModelRows::trashButton(const QString &file, const QString &help, QWidget *parent)
{
    auto *trash = new QToolButton(parent);
    trash->setObjectName(QStringLiteral("trash"));
    trash->setAutoRaise(true);
    trash->setIcon(SymbolIcons::icon(QStringLiteral("trash"), palette().color(QPalette::WindowText), 14));
    trash->setToolTip(help);
    trash->setAccessibleName(help);
    connect(trash, &QToolButton::clicked, this, [this, file] { removeFile(file); });
    return trash;
}

QWidget *LanguageModelRows::row(const QString &tag) const
{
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
    QStringList sorted(own.begin(), own.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void LanguageModelRows::follow()
{
    const QSet<QString> &installed = m_store.installed();
    if (const QStringList own = extraInstalled(installed); own != m_ownFiles) {
        m_ownFiles = own;
        rebuildOwnFiles();
    }
    m_auto->setSelectable(!installed.isEmpty());
    m_auto->setChosen(m_copy.lmModel.isEmpty());
    for (const CatalogRow &entry : m_catalog) {
        entry.choice->setSelectable(installed.contains(entry.file));
        entry.choice->setChosen(m_copy.lmModel == entry.file);
        const auto running = m_store.progress().constFind(entry.file);
        const bool downloading = running != m_store.progress().constEnd();
        entry.progress->setVisible(downloading);
        entry.installed->setVisible(!downloading && installed.contains(entry.file));
        entry.download->setVisible(!downloading && !installed.contains(entry.file));
        if (downloading) {
            entry.progress->findChild<QProgressBar *>(QStringLiteral("bar"))->setValue(int(*running * 1000));
            entry.progress->findChild<QLabel *>(QStringLiteral("percent"))
                ->setText(L("%lld %", qint64(*running * 100)));
        }
    }
    for (ModelChoiceButton *own : m_ownChoices)
        own->setChosen(m_copy.lmModel == own->tag());
    m_error->setText(m_store.lastError());
    m_errorRow->setVisible(!m_store.lastError().isEmpty());
}

void LanguageModelRows::rebuildOwnFiles()
{
    // Later, not now: the press on a row's own trash button may be what brought us here.
    while (QLayoutItem *item = m_ownColumn->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    m_ownChoices.clear();
    for (const QString &file : m_ownFiles) {
        auto *button = new ModelChoiceButton(file, file, L("own file"));
        QWidget *line = choiceRow(button);
        line->layout()->addWidget(trashButton(file, L("Delete model file"), line));
        m_ownColumn->addWidget(line);
        m_ownChoices.push_back(button);
    }
}

void LanguageModelRows::choose(const QString &tag)
{
    m_copy.lmModel = tag;
    follow();
    emit chosen();
}

void LanguageModelRows::removeFile(const QString &file)
{
    m_store.remove(file);
    // A deleted choice would leave the model to chance; the automatic choice says so plainly.
    if (m_copy.lmModel == file)
        choose(QString());
}

} // namespace mirvo

#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace mirvo {

class LlamaModelStore;
class ModelChoiceButton;
struct SettingsWorkingCopy;

// The rows of the language model's choice: the automatic choice, each model of the download
// catalogue with its download, progress or delete controls, the user's own GGUF files of the
// models folder, and the store's last download error. Choosing a row writes `lmModel` in the
// settings window's copy; downloads and deletions act on the store at once.
class LanguageModelRows : public QWidget
{
    Q_OBJECT
public:
    LanguageModelRows(SettingsWorkingCopy &copy, LlamaModelStore &store, QWidget *parent = nullptr);

    // The row of a choice (a model file name, empty for the automatic one); none when no row shows
    // it. Its controls are its children named "download", "bar", "percent", "cancel", "installed"
    // and "trash".
    QWidget *row(const QString &tag) const;
    ModelChoiceButton *choice(const QString &tag) const;
    // The own files listed, in the order shown.
    QStringList ownFiles() const;
    QLabel *errorLabel() const;

    // The installed names that no catalogue model claims, sorted by plain text comparison.
    static QStringList extraInstalled(const QSet<QString> &installed);

signals:
    // The choice in the copy changed through a row.
    void chosen();

public slots:
    // Shows the store's and the copy's current state.
    void follow();

private:
    struct CatalogRow
    {
        QString file;
        QWidget *row = nullptr;
        ModelChoiceButton *choice = nullptr;
    };

    QWidget *choiceRow(ModelChoiceButton *button);
    void rebuildOwnFiles();
    void choose(const QString &tag);
    void removeFile(const QString &file);

    SettingsWorkingCopy &m_copy;
    LlamaModelStore &m_store;
    ModelChoiceButton *m_auto = nullptr;
    std::vector<CatalogRow> m_catalog;
    QVBoxLayout *m_ownColumn = nullptr;
    QStringList m_ownFiles;
    std::vector<ModelChoiceButton *> m_ownChoices;
    QWidget *m_error = nullptr; // a warning line
};

} // namespace mirvo

/*
 * Works out where a note lies and when it was modified, and shows that as a row of small labels.
 * partsFor gathers the values from the vault list, the running vaults and the index without
 * touching a widget; follow copies them into the labels and hides those that have no value.
 * shownText reads the labels back, so it reflects the last follow call.
 */
#include "ui/notepane/MetaLine.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/VaultList.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace mirvo {

namespace {

bool lies(const QString &root, const QString &note)
{
    QString prefix = NoteFile::standardized(root);
    // The slash makes the match end at a folder boundary: /v/notes must not claim /v/notes2/a.md.
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    return NoteFile::standardized(note).startsWith(prefix);
}

} // namespace

MetaLine::Parts MetaLine::partsFor(
    const VaultList &vaultList, const VaultRuntimes &vaults, const IndexResults &index, const QString &note)
{
    Parts parts;
    const Vault vault = vaultList.vaultContaining(note);
    const QString folder = QFileInfo(note).absolutePath();
    // Both sides are standardized so that two spellings of the same folder compare equal. A note
    // directly in the root gets an empty path, shown as "Root folder" below.
    const QString relative = NoteFile::standardized(folder) == NoteFile::standardized(vault.root())
        ? QString()
        : vault.relativePath(folder);
    parts.folder = relative.isEmpty() || relative == u'.' ? L("Root folder") : relative;

    const QList<VaultRuntime> &runtimes = vaults.list();
    // With a single vault the name stays unset and follow hides its label.
    if (runtimes.size() >= 2) {
        for (const VaultRuntime &r : runtimes) {
            if (lies(r.vault.root(), note)) {
                parts.vaultName = r.name;
                // The first match wins, so for nested vaults the order of the list decides.
                break;
            }
        }
    }
    // A note the index does not hold yields null, and the line then shows no modification time.
    if (const NoteMeta *meta = index.noteOf(note))
        parts.modified = meta->modified;
    return parts;
}

MetaLine::MetaLine(
    const VaultList &vaultList, const VaultRuntimes &vaults, const IndexResults &index, QWidget *parent)
    : QWidget(parent)
    , m_vaultList(vaultList)
    , m_vaults(vaults)
    , m_index(index)
{
    setObjectName(QStringLiteral("noteMetaLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(54, 8, 54, 12);
    row->setSpacing(6);
    QFont font = this->font();
    font.setPointSize(9);
    auto *symbol = PlainText::label(this);
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("folder"), 11, Brand::slate()));
    m_folder = PlainText::label(this);
    m_folder->setFont(FixedFont::points(8));
    m_vault = PlainText::label(this);
    m_modified = PlainText::label(this);
    for (QLabel *label : { m_vault, m_modified })
        label->setFont(font);
    // The order of this list is the order from left to right.
    for (QLabel *label : { symbol, m_folder, m_vault, m_modified }) {
        Tones::apply(*label, Brand::slate());
        row->addWidget(label);
    }
    row->addStretch(1);
}

void MetaLine::follow(const std::optional<QString> &note)
{
    setVisible(note.has_value());
    if (!note)
        return;
    const Parts parts = partsFor(m_vaultList, m_vaults, m_index, *note);
    m_folder->setText(parts.folder);
    // An explicit minimum replaces the label's own, which would be the full text width. A path 120
    // pixels wide is held at 122, while one of 900 may be squeezed to 600 and cannot force the
    // pane wider.
    m_folder->setMinimumWidth(
        std::min(QFontMetrics(m_folder->font()).horizontalAdvance(parts.folder) + 2, 600));
    m_vault->setVisible(parts.vaultName.has_value());
    // The dot is part of the label's text, so it disappears together with a hidden value.
    m_vault->setText(QStringLiteral("· ") + parts.vaultName.value_or(QString()));
    m_modified->setVisible(parts.modified.has_value());
    // Without a time the label keeps its old text, which is harmless as it is hidden and shownText
    // skips it.
    if (parts.modified)
        m_modified->setText(
            QStringLiteral("· ") + L("modified %@", FolderListView::formatModified(*parts.modified)));
}

QString MetaLine::shownText() const
{
    QStringList items { m_folder->text() };
    for (QLabel *label : { m_vault, m_modified }) {
        // Asks for the label's own hidden flag, so the result is right even before the window is
        // shown.
        if (!label->isHidden())
            items << label->text();
    }
    return items.join(QStringLiteral("  "));
}

} // namespace mirvo

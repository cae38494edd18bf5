/*
 * Builds the modal sheet and carries a choice from the grid into the active editor. Typing in the
 * search field rebuilds the model's rows and switches between the grid and an empty page; a click
 * stores the chosen path, marks its cell and may fill the label; inserting hands label and
 * vault-relative path to the editor and closes. A static hook on the navigation's change signal
 * opens and closes the sheet, and the sheet's end clears the request there.
 */
#include "ui/notepane/DrawingPicker.h"

#include "core/appstate/EditorView.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/DrawingGrid.h"
#include "ui/notepane/DrawingGridModel.h"
#include "ui/style/PlainText.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace mirvo {

namespace {

constexpr int kEmptySymbolSize = 44;

// Only blanks and tabs count around a query or a label; any other white space is the user's.
QString trimBlanks(const QString &text)
{
    // Moves both ends inwards: for " \tplan " they stop at 2 and 6, which leaves the four
    // characters of "plan". With nothing but blanks the ends meet and the result is empty.
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

QString nameOf(const QString &file)
{
    // Drops the folder and only the last suffix: "Work/plan.v2.png" gives "plan.v2".
    return QFileInfo(file).completeBaseName();
}

QColor secondary(const QPalette &palette)
{
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(0.6);
    return c;
}

} // namespace

DrawingPicker::DrawingPicker(DrawingPorts ports, QWidget *parent)
    : QDialog(parent)
    , m_ports(ports)
    , m_files(ports.files.imageFiles())
{
    setObjectName(QStringLiteral("drawingPicker"));
    setWindowTitle(L("Insert drawing or image"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto *title = PlainText::label(L("Insert drawing or image"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);

    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("drawingQuery"));
    m_query->setPlaceholderText(L("Search… (name or folder)"));
    m_query->setClearButtonEnabled(true);
    column->addWidget(m_query);

    m_content = new QStackedWidget(this);
    m_grid = new DrawingGrid(m_content);
    m_model = new DrawingGridModel(m_grid);
    m_grid->setModel(m_model);
    // The order of the pages matters: the grid is page 0 and the empty state page 1, and refilter
    // and showsEmptyState use these numbers.
    m_content->addWidget(m_grid);

    auto *empty = new QWidget(m_content);
    empty->setObjectName(QStringLiteral("drawingEmptyState"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    auto *symbol = PlainText::label(empty);
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("photo.on.rectangle.angled"), kEmptySymbolSize,
        secondary(palette()), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(symbol);
    m_emptyTitle = PlainText::label(empty);
    m_emptyTitle->setObjectName(QStringLiteral("drawingEmptyTitle"));
    QFont big = m_emptyTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_emptyTitle->setFont(big);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyDescription = PlainText::label(empty);
    m_emptyDescription->setObjectName(QStringLiteral("drawingEmptyDescription"));
    m_emptyDescription->setAlignment(Qt::AlignCenter);
    m_emptyDescription->setWordWrap(true);
    QPalette quiet = m_emptyDescription->palette();
    quiet.setColor(QPalette::WindowText, secondary(palette()));
    m_emptyDescription->setPalette(quiet);
    emptyColumn->addWidget(m_emptyDescription);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    column->addWidget(m_content, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(PlainText::label(L("Label:"), this));
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("drawingLabel"));
    m_label->setPlaceholderText(L("shown as a chip"));
    row->addWidget(m_label, 1);
    m_cancel = new QPushButton(L("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelDrawing"));
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take Return
    // away from Insert.
    m_cancel->setAutoDefault(false);
    row->addWidget(m_cancel);
    m_insert = new QPushButton(L("Insert"), this);
    m_insert->setObjectName(QStringLiteral("insertDrawing"));
    // Return inserts from anywhere in the sheet; the button stays off until a file is chosen.
    m_insert->setDefault(true);
    m_insert->setEnabled(false);
    row->addWidget(m_insert);
    column->addLayout(row);

    connect(m_query, &QLineEdit::textChanged, this, &DrawingPicker::refilter);
    connect(m_grid, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { select(index.data(DrawingGridModel::PathRole).toString()); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_insert, &QPushButton::clicked, this, &DrawingPicker::insert);
    // No text change has been signalled yet, so the first fill of the model and the choice of page
    // are made by hand, after the widgets they touch exist.
    refilter();
    m_query->setFocus();
}

void DrawingPicker::presentOn(DrawingPorts ports, QWidget *window)
{
    // The picker up now; a closed one lingers until its deletion and does not count.
    auto shown = std::make_shared<QPointer<DrawingPicker>>();
    QPointer<Navigation> weak(&ports.navigation);
    // The window is the connection's context, so the hook ends with it. The shared pointer lets
    // each run of the handler see the picker an earlier run opened.
    QObject::connect(&ports.navigation, &Navigation::panelsChanged, window, [ports, weak, window, shown] {
        if (!weak)
            return;
        // The signal can come while the request is unchanged, so the request is compared with what
        // is on screen: close when it is withdrawn, do nothing when a picker is already up, open
        // one otherwise.
        const bool up = *shown && (*shown)->isVisible();
        if (!weak->showDrawingPicker()) {
            if (up)
                (*shown)->reject();
            return;
        }
        if (up)
            return;
        auto *picker = new DrawingPicker(ports, window->window());
        picker->setAttribute(Qt::WA_DeleteOnClose);
        // Runs after accept as well as reject; without the reset the request would stay set, and
        // the next panel change would open the picker again.
        QObject::connect(picker, &QDialog::finished, window, [weak] {
            if (weak)
                weak->setShowDrawingPicker(false);
        });
        *shown = picker;
        // Returns at once instead of running a nested event loop, so the signal's handler does not
        // block while the sheet is up.
        picker->open();
    });
}

QString DrawingPicker::relativePath(const QString &file) const
{
    return m_ports.vault().relativePath(file);
}

QStringList DrawingPicker::filtered() const
{
    // Matches a plain substring without regard to case, folders included: " Plan " finds
    // "Work/plan.png" and "Plans/roof.png". Blanks inside the query must match as they stand, and
    // a query of blanks alone keeps every file.
    const QString query = trimBlanks(m_query->text()).toLower();
    if (query.isEmpty())
        return m_files;
    QStringList out;
    for (const QString &file : m_files) {
        if (relativePath(file).toLower().contains(query))
            out.append(file);
    }
    return out;
}

void DrawingPicker::refilter()
{
    const QStringList files = filtered();
    QList<DrawingGridModel::File> rows;
    rows.reserve(files.size());
    for (const QString &file : files)
        rows.append({ file, relativePath(file) });
    // The rows come first, because setSelected looks the path up among the current ones. The
    // choice outlives the filter: a chosen file that the query hides stays chosen, and its cell is
    // marked again once it returns.
    m_model->setFiles(rows);
    m_model->setSelected(m_selected);
    if (!files.isEmpty()) {
        m_content->setCurrentIndex(0);
        return;
    }
    // Tells a vault without images from a query that matches none of them.
    if (m_files.isEmpty()) {
        m_emptyTitle->setText(L("No images in vault"));
        m_emptyDescription->setText(L("Drawings are made on iPad and end up as PNG in the vault."));
    } else {
        m_emptyTitle->setText(L("No matches"));
        m_emptyDescription->setText(L("Try a different search term."));
    }
    m_content->setCurrentIndex(1);
}

void DrawingPicker::select(const QString &file)
{
    // The earlier choice is needed to tell a label filled in here from a typed one. After plan.png
    // the label is "plan"; choosing map.png turns it into "map", while a typed "Kitchen" stays. A
    // cleared label is filled again.
    const std::optional<QString> before = m_selected;
    m_selected = file;
    m_model->setSelected(m_selected);
    m_insert->setEnabled(true);
    const QString label = m_label->text();
    if (label.isEmpty() || (before && label == nameOf(*before)))
        m_label->setText(nameOf(file));
}

void DrawingPicker::insert()
{
    // Insert can be called directly, not just through its button, so a missing choice is checked
    // here too.
    if (!m_selected)
        return;
    const QString path = relativePath(*m_selected);
    QString label = trimBlanks(m_label->text());
    // A label of blanks alone falls back to the file's name, so the editor is not handed an empty
    // one on that account.
    if (label.isEmpty())
        label = nameOf(*m_selected);
    // With no active editor, or one whose object is not a CheckboxTextView, nothing is inserted,
    // yet the sheet still closes as accepted.
    if (EditorView *editor = m_ports.activeEditor.get()) {
        if (auto *view = qobject_cast<CheckboxTextView *>(editor->editorObject()))
            view->insertDrawingEmbed(label, path);
    }
    accept();
}

bool DrawingPicker::showsEmptyState() const
{
    return m_content->currentIndex() == 1;
}

QString DrawingPicker::emptyTitle() const
{
    // The labels keep their last text after the grid comes back, so it is reported only while
    // their page is shown.
    return showsEmptyState() ? m_emptyTitle->text() : QString();
}

QString DrawingPicker::emptyDescription() const
{
    return showsEmptyState() ? m_emptyDescription->text() : QString();
}

} // namespace mirvo

/*
 * Builds a modal sheet with a fixed header and footer around a scrolling column of cover choices.
 * Colour cells, the picture file, a found photo and the remove button all end in choose(), which
 * passes a CoverChoice to the callback and accepts the dialog, while Close rejects it. The
 * constructor's arguments decide which parts exist: photo search needs an access key and the
 * remove button a current cover, and their pointers stay null otherwise.
 */
#include "ui/notepane/CoverPickerView.h"

#include "core/i18n/Localization.h"
#include "ui/icons/PictureFileDialog.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/NoteCover.h"
#include "ui/notepane/PhotoSearchPanel.h"
#include "ui/notepane/PresetCell.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/PlainText.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kColorColumns = 4;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CoverPickerView::CoverPickerView(const std::optional<QString> &current,
    const std::optional<QString> &accessKey, OnChoose onChoose, QWidget *parent)
    : QDialog(parent)
    , m_onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("coverPicker"));
    setWindowTitle(L("Choose cover"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    auto *sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);

    auto *title = PlainText::label(L("Choose cover"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->addWidget(title);
    header->addStretch(1);
    sheet->addLayout(header);
    sheet->addWidget(divider(this));

    auto *scroll = new QScrollArea(this);
    // The content follows the width of the scroll area, so only its height can need scrolling and
    // the horizontal bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    column->addWidget(new GroupTitle(L("Colors"), Brand::slate(), content));
    auto *colors = new QGridLayout;
    colors->setHorizontalSpacing(10);
    colors->setVerticalSpacing(10);
    // Equal stretch gives the columns equal shares of the spare width.
    for (int c = 0; c < kColorColumns; ++c)
        colors->setColumnStretch(c, 1);
    for (const NoteCover::Preset &preset : NoteCover::presets()) {
        // A preset cover is stored as "color:" and the id, so the comparison needs the prefix. An
        // empty `current` equals no string, which leaves every cell unmarked when the note has no
        // cover.
        const bool marked = current == QStringLiteral("color:") + preset.id;
        auto *cell = new PresetCell(preset, marked, content);
        // The id is copied into the lambda because `preset` is a loop reference that is gone by
        // the time of a click.
        connect(cell, &PresetCell::clicked, this, [this, id = preset.id] {
            choose({ CoverChoice::Kind::color, id, {} });
        });
        // Before the append, the list's size is the index of this cell: with four columns, index 5
        // goes to row 1, column 1. Appending first would shift the cells by one place.
        colors->addWidget(cell, int(m_presets.size()) / kColorColumns, int(m_presets.size()) % kColorColumns);
        m_presets.append(cell);
    }
    column->addLayout(colors);

    m_image = new QPushButton(
        SymbolIcons::icon(QStringLiteral("photo.on.rectangle"), palette().color(QPalette::ButtonText)),
        L("Choose local image…"), content);
    m_image->setObjectName(QStringLiteral("chooseLocalImage"));
    m_image->setMinimumHeight(32);
    connect(m_image, &QPushButton::clicked, this, &CoverPickerView::chooseImage);
    column->addWidget(m_image);

    if (accessKey) {
        auto *line = divider(content);
        line->setContentsMargins(0, 2, 0, 2);
        column->addWidget(line);
        column->addWidget(new GroupTitle(L("Unsplash"), Brand::slate(), content));
        m_photos = new PhotoSearchPanel(*accessKey, content);
        connect(m_photos, &PhotoSearchPanel::photoChosen, this, [this](const UnsplashPhoto &photo) {
            choose({ CoverChoice::Kind::unsplash, {}, photo });
        });
        column->addWidget(m_photos);
    }
    column->addStretch(1);
    // The content has its layout by now, as Qt requires before a widget is handed to a scroll
    // area; the scroll area owns it from here on.
    scroll->setWidget(content);
    sheet->addWidget(scroll, 1);
    sheet->addWidget(divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    if (current) {
        m_remove = new QPushButton(L("Remove"), this);
        m_remove->setObjectName(QStringLiteral("removeCoverChoice"));
        m_remove->setAutoDefault(false);
        connect(m_remove, &QPushButton::clicked, this, [this] {
            choose({ CoverChoice::Kind::remove, {}, {} });
        });
        footer->addWidget(m_remove);
    }
    footer->addStretch(1);
    m_close = new QPushButton(L("Close"), this);
    m_close->setObjectName(QStringLiteral("closeCoverPicker"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(m_close);
    sheet->addLayout(footer);
    // Return in the search field runs the search, never a footer button.
    m_image->setAutoDefault(false);

    // This default can be replaced after construction, since chooseImage() looks the function up
    // on each call; an empty function counts as a cancelled dialog.
    chooseImageFile = [this] { return askForPictureFile(this, L("Set as cover")); };
}

// The path is made absolute before it is passed on, as CoverChoice expects for a local picture; a
// relative one is resolved against the current directory.
void CoverPickerView::chooseImage()
{
    // A cancelled file dialog leaves the sheet open and nothing chosen.
    if (const auto path = chooseImageFile ? chooseImageFile() : std::nullopt)
        choose({ CoverChoice::Kind::localImage, QFileInfo(*path).absoluteFilePath(), {} });
}

void CoverPickerView::choose(const CoverChoice &choice)
{
    // The callback runs while the sheet is still open and must not delete it, because accept() is
    // called on it afterwards. Without a callback the sheet just closes as accepted.
    if (m_onChoose)
        m_onChoose(choice);
    accept();
}

} // namespace mirvo

/*
 * Builds the welcome page with its drop field and turns a click, a drop or the Return key into a
 * call on the adoption callbacks. An accepted drag sets the tint in dragEnterEvent and ends in
 * either dragLeaveEvent or dropEvent, which both clear it. A drop leaves the field as a path in
 * the dropped signal, and the view receives that through a queued connection. Return goes through
 * the click of the choose button, so it takes the same way as the mouse.
 */
#include "ui/sidebar/VaultOnboardingView.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/sidebar/VaultFolderChoice.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

QLabel *textLabel(const QString &text, int pixels, const QColor &color, QWidget *parent)
{
    auto *label = PlainText::label(text, parent);
    // With the default format QLabel guesses whether a text is rich text; this one shows any
    // markup in it literally.
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, color);
    label->setPalette(ink);
    return label;
}

// Only a file of this machine can become a vault; the first item decides.
bool carriesLocalFile(const QMimeData *data)
{
    // The order matters: constFirst() needs a list that is not empty. A web link dragged from a
    // browser also has a URL but fails isLocalFile().
    return data && data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile();
}

} // namespace

VaultDropZone::VaultDropZone(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vaultDropZone"));
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 22, 8, 22);
    column->setSpacing(6);
    auto *symbol = PlainText::label(this);
    symbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("folder.badge.plus"), 26, Brand::slate(), devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *text = textLabel(L("Drag a folder here"), 12, Brand::slate(), this);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
}

void VaultDropZone::setDropping(bool dropping)
{
    // An unchanged state asks for no repaint.
    if (m_dropping == dropping)
        return;
    m_dropping = dropping;
    update();
}

void VaultDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    if (!carriesLocalFile(event->mimeData()))
        return;
    // Unless the enter event is accepted, Qt sends this widget neither the moves nor the drop of
    // this drag.
    event->acceptProposedAction();
    setDropping(true);
}

void VaultDropZone::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDropping(false);
}

void VaultDropZone::dropEvent(QDropEvent *event)
{
    // A drop ends the drag without a leave event, so the tint is cleared here, ahead of the early
    // return.
    setDropping(false);
    if (!carriesLocalFile(event->mimeData()))
        return;
    event->acceptProposedAction();
    // Several folders dropped at once: the first becomes the vault, the others are left alone.
    emit dropped(event->mimeData()->urls().constFirst().toLocalFile());
}

void VaultDropZone::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1 wide and centred on the path, hence the inset of half a pixel: in a field 200
    // wide the path runs from 0.5 to 199.5 and the stroke fills 0 to 200.
    QPainterPath shape;
    // The border lies inside the edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    QColor tint = Brand::blue();
    tint.setAlphaF(0.12f);
    p.fillPath(shape, m_dropping ? tint : Brand::surfaceSubtle(palette()));
    QColor edge = m_dropping ? Brand::blue() : Brand::slate();
    if (!m_dropping)
        edge.setAlphaF(0.4f);
    QPen dashes(edge, 1);
    // Dash lengths count in pen widths, so with this pen they are 4 pixels of line and 3 of gap.
    dashes.setDashPattern({ 4, 3 });
    p.setPen(dashes);
    p.drawPath(shape);
}

VaultOnboardingView::VaultOnboardingView(VaultAdoption adoption, QWidget *parent)
    : QWidget(parent)
    , m_adoption(std::move(adoption))
{
    setObjectName(QStringLiteral("vaultOnboarding"));
    // Key events go to the widget with the focus; this policy lets the view take it by Tab or by a
    // click.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    // Shares the spare height equally with the stretch at the end of the column, which centres the
    // content vertically.
    column->addStretch(1);

    auto *title = textLabel(L("Notes live in a folder."), 17, palette().color(QPalette::WindowText), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *about = textLabel(L("Choose the folder with your Markdown files — an Obsidian vault or a Git "
                              "repo. Mirvo creates Inbox, templates, and daily notes in it if "
                              "they're missing."),
        13, Brand::slate(), this);
    about->setWordWrap(true);
    column->addWidget(about);

    m_dropZone = new VaultDropZone(this);
    column->addWidget(m_dropZone);

    m_choose = new QPushButton(L("Choose folder…"), this);
    m_choose->setObjectName(QStringLiteral("chooseVaultFolder"));
    m_choose->setDefault(true);
    m_choose->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 6px; padding: 5px 12px; }"
                                           " QPushButton:pressed { background: %2; }")
                                .arg(Brand::blue().name(), Brand::blue().darker(120).name()));
    column->addWidget(m_choose, 0, Qt::AlignLeft);

    m_example = new QPushButton(L("Start with an example"), this);
    m_example->setObjectName(QStringLiteral("startWithExample"));
    m_example->setFlat(true);
    m_example->setCursor(Qt::PointingHandCursor);
    m_example->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; border: none; padding: 0; font-size: 12px; text-align: left; }")
                                 .arg(Brand::blue().name()));
    column->addWidget(m_example, 0, Qt::AlignLeft);

    auto *footnote = textLabel(L("Changeable later under Settings → Storage."), 11, Brand::slate(), this);
    footnote->setWordWrap(true);
    column->addWidget(footnote);
    column->addStretch(1);

    // The view is the context object of these connections, so they end with it and no lambda runs
    // on a destroyed view.
    connect(m_choose, &QPushButton::clicked, this,
        [this] { chooseVaultFolder(m_adoption.adoptFolder, window()); });
    connect(m_example, &QPushButton::clicked, this, [this] { m_adoption.createExample(); });
    // Adopted once the drop has ended: the adoption replaces this view by the vault's tree.
    connect(
        m_dropZone, &VaultDropZone::dropped, this,
        [this](const QString &path) { m_adoption.adoptFolder(path); }, Qt::QueuedConnection);
}

void VaultOnboardingView::keyPressEvent(QKeyEvent *event)
{
    // A default button answers Return by itself only inside a QDialog, so the view clicks it here.
    // Key_Enter is the key of the numeric keypad.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_choose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mirvo

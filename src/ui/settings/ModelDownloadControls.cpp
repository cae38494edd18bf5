/*
 * Shows one of three looks for a single model file, derived afresh from the store each time. The
 * constructor builds the progress part, the installed part and the download button side by side in
 * one row; follow then leaves exactly one of them visible. It runs once at the end of construction
 * and again on each progress or installed signal of the store, so no state is kept here that could
 * drift from it. Cancelling goes straight to the store, while deleting and downloading are passed
 * on as signals.
 */
#include "ui/settings/ModelDownloadControls.h"

#include "core/i18n/Localization.h"
#include "recording/models/ModelStore.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/OwnModelRow.h"
#include "ui/settings/SettingsForm.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

constexpr int kBarWidth = 110;
constexpr int kSymbolSize = 16;

// Groups widgets in a container of their own, so that follow can show or hide them with one call.
// Callers add to it through the returned widget's layout.
QWidget *part(QHBoxLayout *row, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    row->addWidget(widget);
    return widget;
}

} // namespace

ModelDownloadControls::ModelDownloadControls(
    ModelStore &store, const QString &fileName, const QString &size, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_fileName(fileName)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(8);

    m_progressPart = part(row, this);
    m_bar = new QProgressBar(m_progressPart);
    m_bar->setObjectName(QStringLiteral("bar"));
    // Thousandths let the bar move more finely than the whole percentage: 0.427 sets it to 427
    // while the label says 42.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(kBarWidth);
    m_progressPart->layout()->addWidget(m_bar);
    m_percent = PlainText::label(m_progressPart);
    m_percent->setObjectName(QStringLiteral("percent"));
    m_percent->setFont(FixedFont::pixels(11));
    QPalette grey = m_percent->palette();
    grey.setColor(QPalette::WindowText, SettingsForm::secondary(this));
    m_percent->setPalette(grey);
    m_progressPart->layout()->addWidget(m_percent);
    m_cancel = new QPushButton(L("Cancel"), m_progressPart);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_progressPart->layout()->addWidget(m_cancel);

    m_installedPart = part(row, this);
    auto *check = PlainText::label(m_installedPart);
    check->setObjectName(QStringLiteral("installed"));
    check->setPixmap(SymbolIcons::pixmap(
        QStringLiteral("checkmark.circle.fill"), kSymbolSize, Brand::mint(), devicePixelRatioF()));
    m_installedPart->layout()->addWidget(check);
    m_trash = OwnModelRow::trashButton(L("Delete model file (frees up %@)", size), m_installedPart);
    m_installedPart->layout()->addWidget(m_trash);

    m_download = new QPushButton(L("Download"), this);
    m_download->setObjectName(QStringLiteral("download"));
    row->addWidget(m_download);

    connect(m_cancel, &QPushButton::clicked, this, [this] { m_store.cancel(m_fileName); });
    connect(m_trash, &QPushButton::clicked, this, &ModelDownloadControls::removeRequested);
    connect(m_download, &QPushButton::clicked, this, &ModelDownloadControls::downloadRequested);
    // The store's signals may concern another file; follow looks up its own file name, so an extra
    // call changes nothing.
    connect(&m_store, &ModelStore::progressChanged, this, &ModelDownloadControls::follow);
    connect(&m_store, &ModelStore::installedChanged, this, &ModelDownloadControls::follow);
    // Sets the first look, since a download may already be running or the file be installed when
    // the row is built.
    follow();
}

// Rounds down, so 100 appears only when the download is complete. The tiny addend makes up for
// binary fractions: 0.29 * 100 comes out just below 29 and would otherwise show as 28.
QString ModelDownloadControls::percentText(double fraction)
{
    return L("%lld %", qint64(std::floor(fraction * 100.0 + 1e-9)));
}

// A running download wins over an installed file: the installed set is consulted only when the
// store lists no progress for this name.
void ModelDownloadControls::follow()
{
    const auto running = m_store.progress().constFind(m_fileName);
    if (running != m_store.progress().constEnd()) {
        m_look = Look::progress;
        m_bar->setValue(int(std::clamp(*running, 0.0, 1.0) * 1000));
        m_percent->setText(percentText(*running));
    } else {
        m_look = m_store.installed().contains(m_fileName) ? Look::installed : Look::download;
    }
    m_progressPart->setVisible(m_look == Look::progress);
    m_installedPart->setVisible(m_look == Look::installed);
    m_download->setVisible(m_look == Look::download);
}

} // namespace mirvo

/*
 * Paints a note's cover and keeps a credit, two buttons and a progress bar laid over it.
 * setCover() turns the cover value into one state, m_shown, plus the colours or picture that state
 * needs, and paintEvent() draws from these. A web picture comes later: its callback stores the
 * result and changes the state only if the banner is still waiting for it. The overlays are in no
 * layout, so placeOverlays() has to run after a resize, a new cover or a new clearance.
 */
#include "ui/notepane/CoverBanner.h"

#include "platform/desktop/LinkOpener.h"

#include "core/i18n/Localization.h"
#include "platform/net/HttpGet.h"
#include "ui/icons/IconImageCache.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/Capsule.h"
#include "ui/notepane/NoteCover.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kOverlayInset = 10;

QPushButton *captionButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    return b;
}

} // namespace

CoverBanner::CoverBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("coverBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);

    m_credit = new Capsule(3, QMargins(7, 4, 7, 4), this);
    m_credit->setObjectName(QStringLiteral("coverCredit"));
    auto *camera = PlainText::label(m_credit);
    camera->setPixmap(SymbolIcons::pixmap(QStringLiteral("camera"), 11, Tones::secondary(palette())));
    m_creditText = PlainText::label(m_credit);
    // Rich text is needed for the links, which is why setCover() has to escape the credit before
    // putting it in.
    m_creditText->setTextFormat(Qt::RichText);
    m_creditText->setOpenExternalLinks(true);
    QFont small = m_creditText->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_creditText->setFont(small);
    m_credit->row().addWidget(camera);
    m_credit->row().addWidget(m_creditText);

    m_buttons = new Capsule(6, QMargins(8, 5, 8, 5), this);
    m_buttons->setObjectName(QStringLiteral("coverButtons"));
    m_change = captionButton(L("Change cover"), m_buttons);
    m_change->setObjectName(QStringLiteral("changeCover"));
    m_remove = captionButton(L("Remove"), m_buttons);
    m_remove->setObjectName(QStringLiteral("removeCover"));
    m_buttons->row().addWidget(m_change);
    m_buttons->row().addWidget(m_remove);
    connect(m_change, &QPushButton::clicked, this, &CoverBanner::changeRequested);
    connect(m_remove, &QPushButton::clicked, this, &CoverBanner::removeRequested);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("coverProgress"));
    // An equal minimum and maximum make Qt show a busy indicator, which needs no known length.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(90, 6);
    m_progress->hide();
}

void CoverBanner::setCover(const QString &value, const QString &vaultRoot,
    const std::optional<QString> &credit, const std::optional<QString> &creditLink)
{
    // Both are emptied first so that nothing of the previous cover remains when the new value
    // yields no colours or picture.
    m_gradient.clear();
    m_picture = QImage();
    switch (NoteCover::kindOf(value)) {
    case NoteCover::Kind::preset:
        // The plain fill stays in force when no preset has the given id.
        m_shown = Shown::fill;
        // The six characters cut off are the prefix "color:", so "color:abc" looks up "abc".
        if (const auto preset = NoteCover::preset(value.mid(6))) {
            for (const QString &hex : preset->colors) {
                if (const auto c = HexColor::parse(hex))
                    m_gradient.append(*c);
            }
            m_shown = Shown::gradient;
        }
        break;
    case NoteCover::Kind::remote:
        showRemote(value);
        break;
    case NoteCover::Kind::file:
        m_picture = IconImageCache::image(NoteCover::filePath(value, vaultRoot));
        m_shown = m_picture.isNull() ? Shown::missingPicture : Shown::picture;
        break;
    }

    // This has to follow the switch, since showRemote() may already have a picture or a failure
    // for the address and then no progress bar is wanted.
    m_progress->setVisible(m_shown == Shown::remoteLoading);

    if (credit) {
        // The link is opened by the system on a click: only a web page may be linked.
        const QUrl link(creditLink.value_or(QString()), QUrl::StrictMode);
        const bool linked = creditLink && platform::LinkOpener::isWebPage(link);
        // Name and address are both escaped: a name such as "A<B" is shown as text instead of
        // being read as markup.
        const QString who = linked
            ? QStringLiteral("<a href=\"%1\">%2</a>")
                  .arg(link.toString(QUrl::FullyEncoded).toHtmlEscaped(), credit->toHtmlEscaped())
            : credit->toHtmlEscaped();
        m_creditText->setText(who
            + QStringLiteral(" <span style=\"color:%1\">·</span> ").arg(Tones::secondary(palette()).name())
            + QStringLiteral("<a href=\"https://unsplash.com/?utm_source=mirvo&amp;utm_medium=referral\">"
                             "Unsplash</a>"));
    }
    // Without a credit the label keeps its former text; hiding the capsule is what makes
    // creditMarkup() return an empty string.
    m_credit->setVisible(credit.has_value());
    m_credit->adjustSize();
    m_buttons->adjustSize();
    placeOverlays();
    update();
}

// Sets the state for a web address from the remembered result, starting a fetch first if the
// address is new.
void CoverBanner::showRemote(const QString &value)
{
    // The header asks again on every change of the note; the same address is fetched only once.
    if (value != m_remoteValue) {
        // The address stays remembered while a preset or a file is shown, so returning to it
        // reuses the earlier picture. A failure is remembered too: the address is tried again only
        // after another one has been asked for.
        m_remoteValue = value;
        m_remotePicture = QImage();
        m_remoteFailed = false;
        // The count goes up even if the address is then refused. When a second address replaces
        // the first, the count is 2, and the late answer carrying 1 is dropped instead of
        // overwriting the newer result.
        const quint64 request = ++m_remoteRequest;
        const QUrl url(value, QUrl::StrictMode);
        // A picture from elsewhere comes only over https (plain http only from this machine).
        if (!platform::HttpGet::isSafeDownload(url)) {
            m_remoteFailed = true;
        } else {
            platform::HttpGet::start(url, {}, kRemoteTimeoutMs, this, [this, request](const auto &result) {
                if (request != m_remoteRequest)
                    return;
                // An answer whose bytes do not decode as an image counts as failed, just like one
                // without a body.
                if (!result.body || !m_remotePicture.loadFromData(*result.body))
                    m_remoteFailed = true;
                // If a preset or a file has taken over in the meantime, the picture is only kept
                // in m_remotePicture, and what is on the banner stays untouched.
                if (m_shown == Shown::remoteLoading) {
                    m_shown = m_remoteFailed ? Shown::remoteFailed : Shown::picture;
                    if (!m_remoteFailed)
                        m_picture = m_remotePicture;
                    m_progress->hide();
                    update();
                }
                // Emitted even if the banner has since turned to a preset or a file, but not for a
                // superseded request or an address refused before fetching.
                emit remoteSettled();
            });
        }
    }
    // Remembered and new addresses both end here; a new one shows as loading, or as failed at once
    // when it was refused.
    if (!m_remotePicture.isNull()) {
        m_picture = m_remotePicture;
        m_shown = Shown::picture;
    } else {
        m_shown = m_remoteFailed ? Shown::remoteFailed : Shown::remoteLoading;
    }
}

bool CoverBanner::creditShown() const
{
    // isHidden() tells whether the capsule itself was hidden; isVisible() would also be false
    // while the window around it is not yet shown.
    return !m_credit->isHidden();
}

QString CoverBanner::creditMarkup() const
{
    return creditShown() ? m_creditText->text() : QString();
}

QSize CoverBanner::sizeHint() const
{
    return QSize(400, kHeight);
}

void CoverBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void CoverBanner::setOverlayClearance(int left, int right, int band)
{
    if (left == m_clearLeft && right == m_clearRight && band == m_clearBand)
        return;
    m_clearLeft = left;
    m_clearRight = right;
    m_clearBand = band;
    placeOverlays();
}

void CoverBanner::placeOverlays()
{
    const QSize buttons = m_buttons->sizeHint();
    // The larger of inset and clearance counts, not their sum: a clearance of 60 puts the buttons
    // 60 from the right edge, not 70.
    const QRect buttonsAt(width() - std::max(kOverlayInset, m_clearRight) - buttons.width(),
        height() - kOverlayInset - buttons.height(), buttons.width(), buttons.height());
    m_buttons->setGeometry(buttonsAt);
    const QSize credit = m_credit->sizeHint();
    // In a banner 400 wide without clearances, buttons 160 wide start at 230. A credit 200 wide
    // has its right edge at 209 and, with the gap of 10, stays beside them; one 215 wide reaches
    // 224, and 234 is past 230, so it moves up.
    QRect creditAt(std::max(kOverlayInset, m_clearLeft), height() - kOverlayInset - credit.height(),
        credit.width(), credit.height());
    // With no room between the row's controls and the buttons, the credit goes above the row.
    if (creditAt.right() + kOverlayInset > buttonsAt.left())
        creditAt.moveTo(kOverlayInset, height() - m_clearBand - kOverlayInset / 2 - credit.height());
    m_credit->setGeometry(creditAt);
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void CoverBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The clip is set before anything is drawn, so gradient, picture and plain fill all get the
    // rounded corners.
    painter.setClipPath(clip);
    const QRect r = rect();
    // A preset none of whose colours could be parsed has an empty list and falls through to the
    // plain fill.
    if (m_shown == Shown::gradient && !m_gradient.isEmpty()) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        // The colours are spread evenly: three of them sit at 0, 0.5 and 1. A single colour is put
        // at 0 to avoid dividing by zero.
        for (int i = 0; i < m_gradient.size(); ++i)
            g.setColorAt(m_gradient.size() == 1 ? 0.0 : double(i) / (m_gradient.size() - 1), m_gradient[i]);
        painter.fillRect(r, g);
        return;
    }
    if (m_shown == Shown::picture) {
        // Filled, never letterboxed: the picture is scaled to cover the banner and cut at the
        // edges it overflows.
        const QSizeF scaled
            = QSizeF(m_picture.size()).scaled(QSizeF(r.size()), Qt::KeepAspectRatioByExpanding);
        // The overflow is split between opposite edges: a picture of 800 by 600 on a banner of 400
        // by 150 scales to 400 by 300, so about 75 is cut at the top and as much at the bottom.
        const QRectF target(
            QPointF(r.center().x() + 0.5 - scaled.width() / 2, r.center().y() + 0.5 - scaled.height() / 2),
            scaled);
        painter.drawImage(target, m_picture);
        return;
    }
    // The remaining states share this ground: the plain fill and a loading picture show it bare,
    // the two failures add a notice.
    painter.fillRect(r, Brand::surfaceSubtle(palette()));
    if (m_shown == Shown::missingPicture)
        drawNotice(painter, QStringLiteral("photo"), L("Image not found"));
    else if (m_shown == Shown::remoteFailed)
        drawNotice(painter, QStringLiteral("wifi.exclamationmark"), L("Image failed to load"));
}

void CoverBanner::drawNotice(QPainter &painter, const QString &symbol, const QString &text)
{
    const QColor ink = Tones::secondary(palette());
    const QFontMetrics fm(font());
    // Symbol, gap and text are centred as one block; the 14 and 4 here must agree with the symbol
    // size and the text offset of 18 below.
    const int w = 14 + 4 + fm.horizontalAdvance(text);
    const QPoint at(rect().center().x() - w / 2, rect().center().y());
    painter.drawPixmap(at.x(), at.y() - 7, SymbolIcons::pixmap(symbol, 14, ink));
    painter.setPen(ink);
    // drawText() takes the baseline, so it is set about half the ascent below the middle to centre
    // the letters on the symbol.
    painter.drawText(QPoint(at.x() + 18, at.y() + fm.ascent() / 2 - 1), text);
}

} // namespace mirvo

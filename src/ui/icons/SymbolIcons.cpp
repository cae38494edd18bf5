/*
 * Maps symbol names to a theme icon name and a font glyph, and renders whichever is available in
 * one colour. pixmap() looks the name up in the table, tries the icon theme, tints what it gets,
 * and otherwise draws the glyph as text; icon() calls it once per pixel ratio. The table and the
 * font family are each worked out on first use and then stay fixed for the life of the process,
 * while the icon theme is asked again on each call. source() follows the same order of choice
 * without rendering.
 */
#include "ui/icons/SymbolIcons.h"

#include "ui/icons/PickerSymbolGlyphs.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

namespace mirvo {

namespace {

// The name pointer is not owned and must outlive the table, which string literals do. It may be
// empty but not null, since themeHas() reads its first character.
struct Glyph
{
    const char *themeName; // a symbolic icon of the freedesktop naming, or "" for none that fits
    // A single UTF-16 unit, so a glyph beyond U+FFFF would not fit.
    char16_t codepoint; // in the Material Icons font
};

// Built on the first call and not changed after that, which is why callers can hold iterators into
// it without a lock.
const QHash<QString, Glyph> &table()
{
    // Not const, because the picker's symbols are added below. Several names may share a glyph, as
    // "equal" and "line.3.horizontal" share 0xe25d, so a codepoint does not lead back to one name.
    static QHash<QString, Glyph> symbols = {
        { QStringLiteral("note.text"), { "text-x-generic-symbolic", 0xe26c } },
        { QStringLiteral("calendar.day.timeline.left"), { "", 0xeb85 } },
        { QStringLiteral("square.and.arrow.up"), { "", 0xe6b8 } },
        { QStringLiteral("tray"), { "", 0xe156 } },
        { QStringLiteral("sun.max"), { "weather-clear-symbolic", 0xe430 } },
        { QStringLiteral("plus"), { "list-add-symbolic", 0xe145 } },
        { QStringLiteral("arrow.clockwise"), { "view-refresh-symbolic", 0xe5d5 } },
        { QStringLiteral("sidebar.right"), { "sidebar-show-right-symbolic", 0xf114 } },
        { QStringLiteral("checklist"), { "", 0xe6b1 } },
        { QStringLiteral("face.smiling"), { "face-smile-symbolic", 0xe813 } },
        { QStringLiteral("photo"), { "image-x-generic-symbolic", 0xe3f4 } },
        { QStringLiteral("camera"), { "camera-photo-symbolic", 0xe412 } },
        { QStringLiteral("ellipsis.circle"), { "view-more-horizontal-symbolic", 0xef64 } },
        { QStringLiteral("1.square"), { "", 0xe400 } },
        { QStringLiteral("2.square"), { "", 0xe401 } },
        { QStringLiteral("3.square"), { "", 0xe3fb } },
        { QStringLiteral("text.quote"), { "", 0xe244 } },
        { QStringLiteral("tablecells"), { "", 0xe265 } },
        { QStringLiteral("tablecells.badge.ellipsis"), { "", 0xf101 } },
        { QStringLiteral("link.badge.plus"), { "insert-link-symbolic", 0xe178 } },
        { QStringLiteral("waveform"), { "", 0xe1b8 } },
        { QStringLiteral("network"), { "", 0xe9f4 } },
        { QStringLiteral("calendar"), { "x-office-calendar-symbolic", 0xe935 } },
        { QStringLiteral("externaldrive"), { "drive-harddisk-symbolic", 0xe1db } },
        { QStringLiteral("point.3.connected.trianglepath.dotted"), { "", 0xe335 } },
        { QStringLiteral("flask"), { "", 0xea4b } },
        { QStringLiteral("info.circle"), { "help-about-symbolic", 0xe88e } },
        { QStringLiteral("calendar.badge.minus"), { "", 0xe615 } },
        { QStringLiteral("clock.arrow.circlepath"), { "document-open-recent-symbolic", 0xe889 } },
        { QStringLiteral("archivebox"), { "", 0xe149 } },
        { QStringLiteral("doc.on.doc"), { "edit-copy-symbolic", 0xe14d } },
        { QStringLiteral("trash"), { "user-trash-symbolic", 0xe872 } },
        { QStringLiteral("at"), { "", 0xe0e6 } },
        { QStringLiteral("number"), { "", 0xe9ef } },
        { QStringLiteral("folder"), { "folder-symbolic", 0xe2c7 } },
        { QStringLiteral("doc.text"), { "text-x-generic-symbolic", 0xe873 } },
        { QStringLiteral("lock.fill"), { "changes-prevent-symbolic", 0xe897 } },
        { QStringLiteral("icloud.fill"), { "", 0xe2bd } },
        { QStringLiteral("person.2.fill"), { "", 0xe7ef } },
        { QStringLiteral("ellipsis"), { "view-more-symbolic", 0xe5d3 } },
        { QStringLiteral("line.3.horizontal"), { "", 0xe25d } },
        { QStringLiteral("clock"), { "", 0xe8b5 } },
        { QStringLiteral("waveform.badge.exclamationmark"), { "dialog-warning-symbolic", 0xe002 } },
        { QStringLiteral("exclamationmark.triangle"), { "dialog-warning-symbolic", 0xe002 } },
        { QStringLiteral("xmark.circle.fill"), { "", 0xe5c9 } },
        { QStringLiteral("checkmark.circle.fill"), { "", 0xe86c } },
        { QStringLiteral("circle"), { "", 0xe836 } },
        { QStringLiteral("square"), { "", 0xe835 } },
        { QStringLiteral("checkmark.square.fill"), { "", 0xe834 } },
        { QStringLiteral("largecircle.fill.circle"), { "", 0xe837 } },
        { QStringLiteral("circle.dashed"), { "", 0xe1af } },
        { QStringLiteral("magnifyingglass"), { "system-search-symbolic", 0xe8b6 } },
        { QStringLiteral("wifi.exclamationmark"), { "network-wireless-offline-symbolic", 0xe648 } },
        { QStringLiteral("photo.on.rectangle"), { "", 0xe413 } },
        { QStringLiteral("photo.on.rectangle.angled"), { "", 0xe3b6 } },
        { QStringLiteral("applepencil"), { "", 0xe3c9 } },
        { QStringLiteral("arrow.uturn.backward"), { "edit-undo-symbolic", 0xe166 } },
        { QStringLiteral("doc.badge.plus"), { "document-new-symbolic", 0xe89c } },
        { QStringLiteral("folder.badge.plus"), { "folder-new-symbolic", 0xe2cc } },
        { QStringLiteral("pencil"), { "document-edit-symbolic", 0xe3c9 } },
        { QStringLiteral("star"), { "starred-symbolic", 0xe838 } },
        { QStringLiteral("paintpalette"), { "", 0xe40a } },
        { QStringLiteral("mic"), { "audio-input-microphone-symbolic", 0xe029 } },
        { QStringLiteral("record.circle"), { "media-record-symbolic", 0xe061 } },
        { QStringLiteral("gearshape"), { "emblem-system-symbolic", 0xe8b8 } },
        { QStringLiteral("chevron.down"), { "pan-down-symbolic", 0xe5cf } },
        { QStringLiteral("chevron.left"), { "pan-start-symbolic", 0xe5cb } },
        { QStringLiteral("chevron.right"), { "pan-end-symbolic", 0xe5cc } },
        { QStringLiteral("textformat"), { "format-text-bold-symbolic", 0xe165 } },
        { QStringLiteral("questionmark"), { "dialog-question-symbolic", 0xe8fd } },
        // The event preview's task states and priorities.
        { QStringLiteral("circle.lefthalf.filled"), { "", 0xeb37 } },
        { QStringLiteral("arrowshape.turn.up.right"), { "", 0xe154 } },
        { QStringLiteral("chevron.up"), { "pan-up-symbolic", 0xe5ce } },
        { QStringLiteral("chevron.down.2"), { "", 0xead0 } },
        { QStringLiteral("equal"), { "", 0xe25d } },
        { QStringLiteral("exclamationmark.2"), { "", 0xe645 } },
        // The task context menu.
        { QStringLiteral("arrow.left.arrow.right"), { "", 0xe8d4 } },
        { QStringLiteral("doc.text.magnifyingglass"), { "", 0xe880 } },
        // The task lists' sort menu.
        { QStringLiteral("arrow.up"), { "go-up-symbolic", 0xe5d8 } },
        { QStringLiteral("arrow.down"), { "go-down-symbolic", 0xe5db } },
        { QStringLiteral("textformat.abc"), { "", 0xe262 } },
        // The new-task sheet's series.
        { QStringLiteral("repeat"), { "media-playlist-repeat-symbolic", 0xe040 } },
        // The task clean-up.
        { QStringLiteral("wind"), { "", 0xefd8 } },
        { QStringLiteral("clock.badge.exclamationmark"), { "", 0xe51d } },
        { QStringLiteral("arrow.uturn.forward"), { "edit-redo-symbolic", 0xe15a } },
        // The recordings library's empty state.
        { QStringLiteral("waveform.slash"), { "", 0xe02b } },
        // The task overview's sort chip.
        { QStringLiteral("arrow.up.arrow.down"), { "", 0xe8d5 } },
        // The recording box and the toolbar's record button.
        { QStringLiteral("pause.fill"), { "", 0xe034 } },
        { QStringLiteral("stop.fill"), { "", 0xe047 } },
        { QStringLiteral("stop.circle.fill"), { "", 0xef71 } },
        // The AI Connection pane's failed self-test.
        { QStringLiteral("xmark.octagon"), { "", 0xe99a } },
        // The update offer in the sidebar.
        { QStringLiteral("arrow.down.circle.fill"), { "", 0xf181 } },
    };
    // The initialiser of a static runs once, so the symbols are added on the first call only,
    // after the rows above exist.
    static const bool withPickerSymbols = [] {
        // insert() replaces an existing key: a picker symbol named like a row above would take its
        // place and lose the theme icon. These symbols have no theme name and so depend on the
        // font.
        for (const PickerSymbolGlyph &g : pickerSymbolGlyphs())
            symbols.insert(QString::fromLatin1(g.symbol), Glyph { "", g.codepoint });
        return true;
    }();
    Q_UNUSED(withPickerSymbols);
    return symbols;
}

// Recolours a one-colour shape: its alpha stays, every pixel takes the colour.
QPixmap tinted(QPixmap shape, const QColor &color)
{
    // The shape came in by value, and painting detaches it, so the caller's pixmap keeps its own
    // colours.
    QPainter painter(&shape);
    // SourceIn multiplies the colour's alpha by that of the pixel below: a pixel at alpha 128
    // filled with opaque red becomes red at alpha 128, and transparent pixels stay transparent.
    // The default mode would fill the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), color);
    return shape;
}

// An empty name is turned away before the theme is asked. The answer is not kept, so a change of
// icon theme takes effect on the next call.
bool themeHas(const char *name)
{
    return *name && QIcon::hasThemeIcon(QString::fromLatin1(name));
}

} // namespace

// The result is kept even when it is empty: a font installed while the program runs is noticed
// only after a restart.
QString SymbolIcons::fontFamily()
{
    static const QString family = [] {
        const QString wanted = QStringLiteral("Material Icons");
        // A font the system already offers is used as it is, without loading the file a second
        // time.
        if (QFontDatabase::families().contains(wanted))
            return wanted;
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        // A negative id means the file could not be loaded. Otherwise the family name is taken
        // from the file itself and not assumed to be the wanted one.
        const QStringList loaded = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return loaded.isEmpty() ? QString() : loaded.first();
    }();
    return family;
}

// Tells only that the name has a row in the table. Whether it can be drawn on this machine is
// answered by source().
bool SymbolIcons::isKnown(const QString &symbol)
{
    return table().contains(symbol);
}

QStringList SymbolIcons::knownSymbols()
{
    QStringList names = table().keys();
    // A hash returns its keys in no fixed order; sorting makes the list the same on every call.
    names.sort();
    return names;
}

// Asks the theme before the font, as pixmap() does, and the two must stay in step. It checks only
// that the theme has the icon: if that icon then renders as a null pixmap, pixmap() still goes on
// to the font although the answer here is "theme".
QString SymbolIcons::source(const QString &symbol)
{
    const auto it = table().constFind(symbol);
    if (it == table().constEnd())
        return QString();
    if (themeHas(it->themeName))
        return QStringLiteral("theme");
    if (!fontFamily().isEmpty())
        return QStringLiteral("font");
    return QString();
}

qreal SymbolIcons::screenRatio()
{
    // The cast gives null without an application object and also for a console-only one, and both
    // count as ratio 1. The maximum keeps the ratio from falling below 1.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app ? std::max<qreal>(1.0, app->devicePixelRatio()) : 1.0;
}

QPixmap SymbolIcons::pixmap(const QString &symbol, int size, const QColor &color, qreal devicePixelRatio)
{
    // Settled first, because the device size below is computed from it.
    if (devicePixelRatio <= 0)
        devicePixelRatio = screenRatio();
    const auto it = table().constFind(symbol);
    // A size of zero or less is treated like an unknown name, before any pixmap or font of that
    // size is made.
    if (it == table().constEnd() || size <= 0)
        return QPixmap();
    // Size 16 at ratio 1.5 gives 24 device pixels; rounding matters for products such as 15 × 1.5
    // = 22.5, which becomes 23.
    const int device = qRound(size * devicePixelRatio);
    if (themeHas(it->themeName)) {
        QPixmap shape = QIcon::fromTheme(QString::fromLatin1(it->themeName)).pixmap(QSize(device, device));
        // A theme can list an icon and still give no picture. The glyph below is then used, so the
        // symbol does not vanish.
        if (!shape.isNull()) {
            QPixmap out = tinted(shape, color);
            out.setDevicePixelRatio(devicePixelRatio);
            return out;
        }
    }
    const QString family = fontFamily();
    // Neither source is available. Callers must expect a null pixmap for a known name too.
    if (family.isEmpty())
        return QPixmap();
    // The glyph is painted in plain device pixels and the ratio is set only at the end. Set here,
    // it would scale the font and the rectangle a second time: size 16 at ratio 2 would be laid
    // out at 64 pixels inside a pixmap of 32.
    QPixmap out(device, device);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(family);
    font.setPixelSize(device);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, device, device), Qt::AlignCenter, QString(QChar(it->codepoint)));
    // Painting has to be finished before the pixmap's ratio is changed and the pixmap is handed
    // back.
    painter.end();
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

QIcon SymbolIcons::icon(const QString &symbol, const QColor &color, int size)
{
    QIcon icon;
    QList<qreal> ratios { 1.0, 2.0 };
    // A screen at 1.5 makes the list 1, 1.5, 2, which for size 16 means pixmaps of 16, 24 and 32
    // device pixels. A screen at 1 or 2 adds nothing, so no size is rendered twice.
    if (!ratios.contains(screenRatio()))
        ratios.insert(1, screenRatio());
    for (const qreal ratio : std::as_const(ratios)) {
        const QPixmap p = pixmap(symbol, size, color, ratio);
        // Null pixmaps are left out, so an unknown or undrawable symbol ends as an icon for which
        // isNull() is true.
        if (!p.isNull())
            icon.addPixmap(p);
    }
    return icon;
}

} // namespace mirvo

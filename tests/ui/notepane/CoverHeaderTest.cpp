// The header of a note with a cover as the pointer and the eye meet it: the emoji row is pulled up
// over the banner's lower edge, yet every point of the banner's buttons and of the photo credit
// reaches them, the row's controls lie beside the banner's, and their grey text reads on a dark
// cover; the note's emoji is drawn in its colours.
#include "../UiRig.h"

#include "core/appstate/OpenNote.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/EmojiButton.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"
#include "ui/style/EmojiFont.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace mirvo;
using mirvo::test::UiRig;

namespace {

struct HeaderCase
{
    const char *name;
    const char *note;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

// A dark cover with a linked photo credit under each look of the row's left end.
const HeaderCase headerCases[] = {
    { "emoji",
        "---\ncover: color:ink\nemoji: \U0001F331\ncover_credit: Ansel Adams\n"
        "cover_credit_link: https://unsplash.com/@ansel\n---\n# Covered\n" },
    { "noEmojiTasksHidden",
        "---\ncover: color:ink\naufgaben: nein\ncover_credit: Ansel Adams\n"
        "cover_credit_link: https://unsplash.com/@ansel\n---\n# Covered\n" },
};

struct HeaderRig
{
    // Declared before the pane, so that the pane is destroyed first and the state it was built on
    // outlives it.
    UiRig rig;
    std::unique_ptr<EditorPane> pane;

    // The order counts: the note is on disk before the state starts, the pane is built from the
    // started state, and the note is opened once the pane is shown. The events are processed last
    // so that posted layout work is done before a test reads positions.
    explicit HeaderRig(const char *text)
    {
        const QString note = rig.put("Covered.md", text);
        AppState &state = rig.start();
        pane = std::make_unique<EditorPane>(notePanePortsOf(state));
        pane->resize(800, 600);
        pane->show();
        state.note().open(note);
        QCoreApplication::processEvents();
    }
    NoteHeader &header() { return pane->header(); }
    // Found by object name, so this string and the name set in the banner must stay the same; the
    // same holds for the buttons below.
    QWidget &credit() { return *header().banner().findChild<QWidget *>(QStringLiteral("coverCredit")); }
    QWidget &buttons() { return *header().banner().findChild<QWidget *>(QStringLiteral("coverButtons")); }
    // Brings widgets with different parents into the header's coordinates so that their rectangles
    // can be compared. mapTo() requires w to be a descendant of the header.
    QRect inHeader(const QWidget &w) { return QRect(w.mapTo(&header(), QPoint(0, 0)), w.size()); }
    QList<QWidget *> rowControls()
    {
        QList<QWidget *> out;
        // Direct children only, so that the inner parts of a control are not taken for controls of
        // their own.
        for (QWidget *w : header().emojiRow().findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                out.append(w);
        return out;
    }
};

class CoverHeader : public ::testing::TestWithParam<HeaderCase>
{
};

// Probes each control at every second pixel in both directions and asks the header which child
// lies there. Where the emoji row covers the banner, a wrong stacking order would return the row
// instead.
TEST_P(CoverHeader, EveryPointOfTheBannersControlsReachesThem)
{
    HeaderRig h(GetParam().note);
    NoteHeader &header = h.header();
    ASSERT_TRUE(header.hasCover());
    ASSERT_TRUE(header.banner().creditShown());
    QLabel *creditText = nullptr;
    for (QLabel *l : h.credit().findChildren<QLabel *>())
        if (l->text().contains(QStringLiteral("Ansel")))
            creditText = l;
    ASSERT_TRUE(creditText);
    for (QWidget *control : std::initializer_list<QWidget *> {
             &header.banner().changeButton(), &header.banner().removeButton(), creditText }) {
        int missed = 0;
        for (int y = 0; y < control->height(); y += 2)
            for (int x = 0; x < control->width(); x += 2) {
                const QWidget *hit = header.childAt(control->mapTo(&header, QPoint(x, y)));
                // A hit on a part inside the control counts as well. Where childAt() finds nothing
                // it returns null, which is neither the control nor inside it, so the point is
                // missed.
                missed += hit == control || control->isAncestorOf(hit) ? 0 : 1;
            }
        EXPECT_EQ(missed, 0) << control->objectName().toStdString() << " "
                             << control->metaObject()->className();
    }
}

TEST_P(CoverHeader, TheRowsControlsLieBesideTheCreditAndTheButtons)
{
    HeaderRig h(GetParam().note);
    const QRect credit = h.inHeader(h.credit());
    const QRect buttons = h.inHeader(h.buttons());
    const QList<QWidget *> controls = h.rowControls();
    // Without this an empty list would let the loop below pass without comparing anything.
    ASSERT_GE(controls.size(), 2);
    for (QWidget *w : controls) {
        const QRect r = h.inHeader(*w);
        EXPECT_FALSE(r.intersects(credit)) << w->metaObject()->className();
        EXPECT_FALSE(r.intersects(buttons)) << w->metaObject()->className();
    }
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white: each channel is made
// linear before it is weighted.
double luminance(QColor c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Gives 1 for equal colours and 21 for black on white, (1 + 0.05) / (0 + 0.05). The order of the
// arguments does not matter.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the eye finds in a control: its ground (the commonest colour) against its strongest ink.
double inkContrast(const QImage &shot, const QRect &r)
{
    std::map<QRgb, int> counts;
    // bottom() and right() of a QRect are the last row and column inside it, hence the <=. The
    // rectangle must lie within the picture.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (const auto &[rgb, n] : counts)
        if (n > most) {
            // The comparison is strict and the map is sorted, so on a tie the lower colour value
            // stays the ground.
            most = n;
            ground = rgb;
        }
    // The ground against itself gives 1, so a control in a single colour returns 1 and fails the
    // test's bound.
    double best = 1;
    for (const auto &[rgb, n] : counts)
        best = std::max(best, contrast(QColor(rgb), QColor(ground)));
    return best;
}

TEST_P(CoverHeader, TheRowsGreyTextReadsOnADarkCover)
{
    HeaderRig h(GetParam().note);
    NoteHeader &header = h.header();
    // The whole header is grabbed, not the single control, so that the cover shows through behind
    // the row as it does on screen.
    const QImage shot = header.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect banner = header.banner().geometry();
    for (QWidget *w : h.rowControls()) {
        const QRect r = h.inHeader(*w).intersected(banner);
        // A control wholly below the banner does not stand on the cover and is left out; one that
        // overlaps it is measured over its full rectangle.
        if (r.isEmpty())
            continue;
        EXPECT_GE(inkContrast(shot, h.inHeader(*w)), 3.0) << w->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CoverHeader, ::testing::ValuesIn(headerCases),
    [](const auto &row) { return std::string(row.param.name); });

// The note's emoji in its colours, also one a monochrome outline font holds as well.
TEST(NoteEmoji, ShowsInTheColourEmojiFont)
{
    if (EmojiFont::colourFamily().isEmpty())
        GTEST_SKIP() << "no colour emoji font installed";
    // The first three are symbols with U+FE0F, which asks for the emoji form; the last one has
    // that form by default.
    for (const char *emoji : { "\u2600\uFE0F", "\u2764\uFE0F", "\u2708\uFE0F", "\U0001F331" }) {
        for (const bool cover : { false, true }) {
            EmojiButton button;
            button.setEmoji(QString::fromUtf8(emoji), cover);
            button.resize(button.sizeHint());
            const QImage shot = button.grab().toImage();
            int coloured = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Counts pixels that are mostly opaque, clearly saturated and not nearly
                    // black. A glyph in plain black or grey has no saturation and adds nothing,
                    // and the bound of 50 keeps a few tinted edge pixels from being enough.
                    coloured += c.alpha() > 128 && c.hsvSaturationF() > 0.4 && c.valueF() > 0.3 ? 1 : 0;
                }
            EXPECT_GT(coloured, 50) << emoji << (cover ? " on a cover" : "");
        }
    }
}

} // namespace

#include "ui/style/PlaceholderTone.h"
#include "ui/settings/SettingsSection.h"
#include "ui/tasks/overview/OverviewToolRow.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// A dark scheme as desktops hand it over: text and grounds set, the placeholder left as it was.
QPalette darkScheme()
{
    QPalette p = QApplication::style()->standardPalette();
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
        p.setColor(group, QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
        p.setColor(group, QPalette::Base, QColor(0x1f, 0x1f, 0x22));
        p.setColor(group, QPalette::AlternateBase, QColor(0x26, 0x26, 0x29));
        p.setColor(group, QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
        p.setColor(group, QPalette::Button, QColor(0x33, 0x33, 0x36));
        p.setColor(group, QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    }
    return p;
}

// The strongest contrast between any pixel of the picture and its top left pixel, the ground.
double strongestContrast(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QColor ground = image.pixelColor(0, 0);
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, PlaceholderTone::contrast(image.pixelColor(x, y), ground));
    }
    return best;
}

struct SchemeCase
{
    const char *name;
    QPalette palette;
    bool kept;
};

} // namespace

TEST(PlaceholderTone, ReadableOnFieldAndWindowInEveryScheme)
{
    QPalette readableDark = darkScheme();
    readableDark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9e));
    const SchemeCase cases[] = {
        { "light standard", QApplication::style()->standardPalette(), true },
        { "dark, placeholder left at the light default", darkScheme(), false },
        { "dark with its own placeholder", readableDark, true },
    };
    for (const SchemeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QPalette mended = PlaceholderTone::mended(c.palette);
        for (const auto group : { QPalette::Active, QPalette::Inactive }) {
            const QColor placeholder = mended.color(group, QPalette::PlaceholderText);
            EXPECT_GE(PlaceholderTone::contrast(placeholder, mended.color(group, QPalette::Base)), 3.0);
            EXPECT_GE(PlaceholderTone::contrast(placeholder, mended.color(group, QPalette::Window)), 3.0);
            EXPECT_EQ(placeholder == c.palette.color(group, QPalette::PlaceholderText), c.kept);
        }
    }
}

// What a person sees under a dark scheme: the task search's hint and a settings section's note.
TEST(PlaceholderTone, DarkSchemeHintsAndSectionNotesAreReadable)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QPalette saved = QApplication::palette();
    QObject *follower = PlaceholderTone::follow(*app);
    QApplication::setPalette(darkScheme());

    OverviewToolRow row;
    row.resize(400, 40);
    row.show();
    auto *field = row.findChild<QLineEdit *>(QStringLiteral("overviewSearchField"));
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->placeholderText().isEmpty());
    const double hint = strongestContrast(field->grab().toImage());

    SettingsSection section(QStringLiteral("Storage"), QStringLiteral("Changes apply when you save."));
    section.resize(400, 120);
    section.show();
    const double note = strongestContrast(section.footerLabel()->grab().toImage());

    delete follower;
    QApplication::setPalette(saved);
    EXPECT_GE(hint, 3.0);
    EXPECT_GE(note, 3.0);
}

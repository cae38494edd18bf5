/*
 * Checks whether a path still lies inside a vault once its links are followed. The tests build one
 * small tree in a temporary home: the vault `V`, the folder `Draussen` outside it, a folder whose
 * name begins like the vault's, and links leading in, out and in circles. Each row is asked twice,
 * with the vault named directly and through the link `Verweis`, and both must give the same
 * answer.
 */
#include "core/vault/VaultBoundary.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <system_error>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The vault "V" beside the folder "Draussen", with links of every kind in it. Links are made
// with their text as given, so that relative ones are followed from their own folder.
class BoundaryFixture
{
public:
    QString path(const QString &relative) const { return m_home.filePath(relative); }
    void write(const QString &relative, const QByteArray &content) const { m_home.write(relative, content); }
    void folder(const QString &relative) const { QDir().mkpath(m_home.filePath(relative)); }

    BoundaryFixture()
    {
        write(QStringLiteral("V/Sub/n.md"), "x");
        write(QStringLiteral("Draussen/geheim.md"), "x");
        folder(QStringLiteral("Draussen/tief"));
        folder(QStringLiteral("V2"));
        // The folders have to exist by now, because a link cannot be made in a missing folder. A
        // missing target is no obstacle: `Draussen/fehlt.md` is not created at all.
        symlink("Sub/n.md", "V/intern.md");
        symlink(path(QStringLiteral("Draussen/geheim.md")), "V/flucht.md");
        symlink("../Draussen/geheim.md", "V/relativ.md");
        symlink("../flucht.md", "V/Sub/kette.md");
        symlink(path(QStringLiteral("Draussen/fehlt.md")), "V/weg.md");
        symlink(path(QStringLiteral("Draussen/tief")), "V/Tief");
        // `Tief` is really `Draussen/tief`, so `Tief/..` is `Draussen` and the link ends outside.
        // Shortening the text before following it would give `V/geheim.md`, which looks inside.
        symlink("Tief/../geheim.md", "V/hinauf.md");
        // Two steps up from `Draussen/tief` is the home folder, from where `V/Sub/n.md` leads into
        // the vault again.
        symlink("Tief/../../V/Sub/n.md", "V/zurueck.md");
        symlink("kreisB.md", "V/kreisA.md");
        symlink("kreisA.md", "V/kreisB.md");
        symlink(".", "V/selbst");
        symlink(path(QStringLiteral("V")), "Verweis");
    }

    void symlink(const QString &target, const char *link) const
    {
        std::error_code error;
        std::filesystem::create_symlink(
            target.toStdString(), path(QString::fromUtf8(link)).toStdString(), error);
        // `ASSERT_FALSE` leaves only this helper; the test goes on with the failure recorded.
        ASSERT_FALSE(error) << error.message();
    }
    void symlink(const char *target, const char *link) const { symlink(QString::fromUtf8(target), link); }

private:
    TempHome m_home;
};

} // namespace

struct BoundaryRow
{
    const char *name;
    friend void PrintTo(const BoundaryRow &row, std::ostream *os) { *os << row.name; }
    const char *path; // below HOME
    bool holds;
};

class VaultBoundaryHolds : public testing::TestWithParam<BoundaryRow>
{
};

TEST_P(VaultBoundaryHolds, FollowsEveryLinkAsTheSystemWould)
{
    BoundaryFixture f;
    for (const char *root : { "V", "Verweis" }) {
        const VaultBoundary boundary(f.path(QString::fromUtf8(root)));
        EXPECT_EQ(boundary.holds(f.path(QString::fromUtf8(GetParam().path))), GetParam().holds) << root;
    }
}

// Paths need not exist: `V/Neu/x.md` would lie inside the vault, while `V/weg.md` leads to a
// missing file outside. `V2/x.md` catches a comparison that takes the root as a mere text prefix.
INSTANTIATE_TEST_SUITE_P(Rows, VaultBoundaryHolds,
    testing::Values(BoundaryRow { "note", "V/Sub/n.md", true }, BoundaryRow { "theVaultItself", "V", true },
        BoundaryRow { "nothingThere", "V/Neu/x.md", true }, BoundaryRow { "linkInside", "V/intern.md", true },
        BoundaryRow { "absoluteLinkOut", "V/flucht.md", false },
        BoundaryRow { "relativeLinkOut", "V/relativ.md", false },
        BoundaryRow { "chainOfLinksOut", "V/Sub/kette.md", false },
        BoundaryRow { "linkToNothingOut", "V/weg.md", false },
        BoundaryRow { "belowALinkedFolderOut", "V/Tief/x.md", false },
        // ".." in a link's text goes up from where the linked folder really is.
        BoundaryRow { "dotDotAfterALinkedFolder", "V/hinauf.md", false },
        BoundaryRow { "dotDotBackIn", "V/zurueck.md", true },
        // Links in a circle lead nowhere: the link itself is what stays.
        BoundaryRow { "circle", "V/kreisA.md", true },
        BoundaryRow { "linkToItsOwnFolder", "V/selbst/selbst/Sub/n.md", true },
        BoundaryRow { "dotDotOut", "V/../Draussen/geheim.md", false },
        BoundaryRow { "folderWithTheSameBeginning", "V2/x.md", false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(VaultBoundary, TheRootIsFollowedToo)
{
    BoundaryFixture f;
    EXPECT_EQ(VaultBoundary(f.path(QStringLiteral("Verweis"))).root(),
        VaultBoundary::followed(f.path(QStringLiteral("V"))));
    // A link to a missing file is followed to where that file would be. The expected folder is
    // followed as well, since the temporary home may itself lie behind a link.
    EXPECT_EQ(VaultBoundary::followed(f.path(QStringLiteral("V/weg.md"))),
        VaultBoundary::followed(f.path(QStringLiteral("Draussen"))) + QStringLiteral("/fehlt.md"));
    // Everything lies below `/`, even the target of a link that leaves `V`. Comparing with the
    // root plus a slash would look for `//` here and match nothing.
    EXPECT_TRUE(VaultBoundary(QStringLiteral("/")).holds(f.path(QStringLiteral("V/flucht.md"))));
}

#include "core/vault/SharedNames.h"

#include <gtest/gtest.h>

#include <QStringList>

using mirvo::SharedNames;

namespace {

// Two reading threads' readers over one table, asked for many names in turns (so that the names
// each reader remembers push each other out), give every name with its sign, and one string for
// the same characters whichever reader asked.
TEST(SharedNames, ReadersGiveEachNameAsOneSharedString)
{
    SharedNames names(16);
    SharedNames::Reader first(names);
    SharedNames::Reader second(names);
    QStringList asked;
    for (int i = 0; i < 2000; ++i)
        asked.append(QStringLiteral("Notiz %1").arg(i % 700));
    asked.append(QString());
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const QString &name = asked[i];
        SharedNames::Reader &reader = i % 2 == 0 ? first : second;
        const QString plain = reader.of(name);
        const QString tagged = reader.of(name, u'#');
        EXPECT_EQ(plain, name);
        EXPECT_EQ(tagged, QStringLiteral("#") + name);
        EXPECT_EQ(plain.constData(), names.of(name).constData()) << name.toStdString();
        EXPECT_EQ(tagged.constData(), names.of(name, u'#').constData()) << name.toStdString();
    }
}

} // namespace

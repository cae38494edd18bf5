#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace mirvo::test {

// Texts of up to `maxPieces` pieces drawn from `pieces`, each after `prefix`, the same ones on every
// run (fixed seed): for comparing a fast scanner with the plain reading it replaces.
template<typename Check>
void forRandomTexts(
    const QStringList &pieces, unsigned seed, int rounds, int maxPieces, const QString &prefix, Check &&check)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, maxPieces);
    for (int round = 0; round < rounds; ++round) {
        QString text = prefix;
        for (int n = length(random); n > 0; --n)
            text += pieces.at(pick(random));
        check(text);
    }
}

} // namespace mirvo::test

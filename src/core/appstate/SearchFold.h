#pragma once

#include <QString>
#include <QStringView>

namespace mirvo {

// The form in which the vault search compares texts: letter case and diacritics folded away
// ("Café" and "CAFE" both become "cafe"), everything else kept. Only whether a text contains
// another is asked of it, so positions need not survive the folding.
class SearchFold
{
public:
    SearchFold() = delete;

    static QString fold(QStringView text);
};

} // namespace mirvo

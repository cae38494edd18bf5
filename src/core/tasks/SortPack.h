#pragma once

#include <QChar>

#include <cstdint>
#include <optional>

namespace mirvo::SortPack {

// A text of at most ten characters of "-", "0" to "9" and ":" (a date "yyyy-MM-dd", a time
// "HH:mm") as a number that orders as the text does, so that tens of thousands of tasks sort
// without comparing strings: four bits a character in the order of their codes, 0 where the text
// has ended, so that a text comes before every longer one it begins. None for any other text.
template<typename View> std::optional<std::uint64_t> pack(View text)
{
    constexpr qsizetype kLength = 10;
    if (text.size() > kLength)
        return std::nullopt;
    std::uint64_t key = 0;
    for (qsizetype k = 0; k < kLength; ++k) {
        std::uint64_t code = 0;
        if (k < text.size()) {
            const char16_t c = QChar(text[k]).unicode();
            if (c == u'-')
                code = 1;
            else if (c >= u'0' && c <= u'9')
                code = 2 + (c - u'0');
            else if (c == u':')
                code = 12;
            else
                return std::nullopt;
        }
        key = key << 4 | code;
    }
    return key;
}

} // namespace mirvo::SortPack

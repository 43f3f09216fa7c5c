/*
 * Lower-cases text by fixed offsets when every code unit is in the small range, and otherwise
 * leaves it to Qt. Text with nothing to change is returned without touching its buffer.
 */
#include "lower_case.h"

#include <algorithm>

namespace velmarisa {

namespace {

bool tabled(char16_t c) {
    return c < 0x80 || (c >= 0x400 && c <= 0x45F);
}

char16_t lower(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c + (u'a' - u'A');
    if (c >= 0x410 && c <= 0x42F) // А to Я
        return c + 0x20;
    // This block has its own offset: Ё, U+0401, becomes ё, U+0451.
    if (c >= 0x400 && c <= 0x40F) // Ѐ to Џ
        return c + 0x50;
    return c;
}

} // namespace

QString lowerCase(QString text) {
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = begin + text.size();
    if (!std::all_of(begin, end, tabled))
        return std::move(text).toLower();
    const auto upper = std::find_if(begin, end, [](char16_t c) { return lower(c) != c; });
    if (upper == end)
        return text;
    // Kept as an index because data() may detach and move the text, leaving the earlier pointers
    // on the old buffer.
    const qsizetype first = upper - begin;
    char16_t* data = reinterpret_cast<char16_t*>(text.data());
    std::transform(data + first, data + text.size(), data + first, lower);
    return text;
}

} // namespace velmarisa

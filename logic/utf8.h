#pragma once

// The steps through UTF-8 text that logic takes, on GLib's own tables, for the sources of logic
// only (they see GLib's headers). Texts are UTF-8 unless said otherwise; on other bytes the
// steps stay within the text and take a byte as a character.

#include <cstddef>
#include <glib.h>
#include <string_view>

namespace logic::utf8 {

// The length of the character that starts with this byte.
inline std::size_t characterLength(char lead) {
    return static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(lead)]);
}

// The byte continues a character: it starts none.
inline bool continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The start of the character that byte `at` belongs to; the text's end stays where it is.
inline std::size_t characterStart(std::string_view text, std::size_t at) {
    if (at >= text.size() || !continues(text[at])) {
        return at;
    }
    const gchar* previous = g_utf8_find_prev_char(text.data(), text.data() + at);
    return previous ? static_cast<std::size_t>(previous - text.data()) : 0;
}

} // namespace logic::utf8

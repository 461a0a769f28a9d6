/*
 * Thin wrappers over GLib. ConvertCharset passes the text to g_convert and copies its buffer into
 * a std::string. IsUtf8 validates with an explicit length. ShowableText repeatedly validates,
 * keeps the longest valid UTF-8 run and escapes the one byte that ended it.
 */
#include "platform/TextEncoding.h"

#include <glib.h>

#include <cstdio>

namespace platform {

std::optional<std::string> ConvertCharset(std::string_view text, const char* from, const char* to)
{
    // Empty text answers an empty string without asking g_convert, so even unknown set names
    // succeed here.
    if (text.empty()) {
        return std::string();
    }
    gsize written = 0;
    GError* error = nullptr;
    // g_convert takes the target set before the source; `written` counts output bytes, so NULs in
    // the output are kept.
    gchar* out = g_convert(text.data(), static_cast<gssize>(text.size()), to, from, nullptr, &written, &error);
    if (out == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::string result(out, written);
    g_free(out);
    return result;
}

bool IsUtf8(std::string_view bytes) { return g_utf8_validate_len(bytes.data(), bytes.size(), nullptr) != FALSE; }

std::string ShowableText(std::string_view bytes)
{
    std::string shown;
    while (!bytes.empty()) {
        const gchar* end = nullptr;
        (void)g_utf8_validate_len(bytes.data(), bytes.size(), &end);
        // `end` points at the first byte that breaks UTF-8, or at the end when all bytes are
        // valid.
        const auto good = static_cast<std::size_t>(end - bytes.data());
        shown.append(bytes.substr(0, good));
        if (good == bytes.size()) break;
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(bytes[good]));
        shown.append(escaped);
        // Only the offending byte is skipped before validating again: bytes 'a', 0xFF, 'b' become
        // "a", "\xFF" spelled out, then "b".
        bytes.remove_prefix(good + 1);
    }
    return shown;
}

} // namespace platform

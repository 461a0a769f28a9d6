#include "platform/TextEncoding.h"

#include <glib.h>

namespace platform {

std::optional<std::string> ConvertCharset(std::string_view text, const char* from, const char* to)
{
    if (text.empty()) {
        return std::string();
    }
    gsize written = 0;
    GError* error = nullptr;
    gchar* out = g_convert(text.data(), static_cast<gssize>(text.size()), to, from, nullptr, &written, &error);
    if (out == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::string result(out, written);
    g_free(out);
    return result;
}

} // namespace platform

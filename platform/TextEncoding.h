#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Converts text between two character sets named as iconv names them
// ("UTF-8", "UTF-16LE", "MACINTOSH", ...). Nothing when the text cannot be
// converted or a set is unknown.
[[nodiscard]] std::optional<std::string> ConvertCharset(std::string_view text, const char* from, const char* to);

} // namespace platform

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Converts text between two character sets named as iconv names them
// ("UTF-8", "UTF-16LE", "MACINTOSH", ...). Nothing when the text cannot be
// converted or a set is unknown.
[[nodiscard]] std::optional<std::string> ConvertCharset(std::string_view text, const char* from, const char* to);

// Whether the bytes are UTF-8 text.
[[nodiscard]] bool IsUtf8(std::string_view bytes);
// Bytes that may not be UTF-8, as text to show: what is UTF-8 as it is, each
// other byte as \xNN, so that a name of another encoding can still be told.
[[nodiscard]] std::string ShowableText(std::string_view bytes);

} // namespace platform

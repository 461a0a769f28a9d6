// The strings file of a translation: any text, parsed and looked up.

#include "framework/LLocalizedStrings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LLocalizedStrings strings;
    (void)strings.Parse(text);
    for (std::string_view key : {std::string_view("OK"), text.substr(0, text.find('='))}) {
        if (const std::string* found = strings.Find(key)) {
            (void)found->size();
        }
    }
    return 0;
}

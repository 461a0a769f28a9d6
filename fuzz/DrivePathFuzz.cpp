// Console path texts as a user or a file may give them: no text, and no
// text a console path moves to, may map outside the drive's folder. The
// mapping never touches the file system.

#include "console/disk/CPath.h"
#include "platform/DriveFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A relative host path that stays beneath its folder: no absolute start, no
// empty, "." or ".." component, no control character.
bool StaysBeneath(const std::string& relative)
{
    if (!relative.empty() && relative.front() == '/') {
        return false;
    }
    std::size_t at = 0;
    while (at <= relative.size() && !relative.empty()) {
        const std::size_t next = std::min(relative.find('/', at), relative.size());
        const std::string part = relative.substr(at, next - at);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        at = next + 1;
    }
    for (const char c : relative) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            return false;
        }
    }
    return true;
}

void Check(const platform::DriveFolder& folder, const char* text)
{
    std::string relative;
    if (folder.MapPath(text, relative) == 0 && !StaysBeneath(relative)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const platform::DriveFolder folder("/nonexistent/kq-fuzz-drive", "D:");
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(folder, text.c_str());
    CPath path("\\OXA\\KQ-52", false, 0);
    (void)path.Normalize(text.c_str());
    Check(folder, path.GetText());
    (void)path.SetLeaf(text.c_str());
    Check(folder, path.GetText());
    return 0;
}

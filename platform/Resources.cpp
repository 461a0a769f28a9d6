/*
 * Finds the resources folder: a non-empty KQ_RESOURCES wins, else "resources" beside the
 * executable that /proc/self/exe links to.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string ResourceDirectory()
{
    if (const char* env = std::getenv("KQ_RESOURCES"); env != nullptr && env[0] != '\0') {
        return env;
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // Where that link cannot be read, a relative name, taken against the working directory.
        return "resources";
    }
    return (exe.parent_path() / "resources").string();
}

} // namespace platform

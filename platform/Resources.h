#pragma once

#include <string>

namespace platform {

// The folder of the application's resources (images, templates, strings):
// the KQ_RESOURCES environment variable when set, else "resources" next to
// the executable.
[[nodiscard]] std::string ResourceDirectory();

} // namespace platform

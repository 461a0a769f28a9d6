// The preference file as a user may leave it: any bytes at the file's path,
// loaded, read back through every accessor and saved again.

#include "platform/PreferenceFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// One file per process (fuzzers may run side by side).
const std::string& InputPath()
{
    static const std::string path = "/tmp/kq-fuzz-preferences-" + std::to_string(getpid()) + ".ini";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = InputPath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) {
            (void)std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
    platform::PreferenceFile preferences(path);
    if (preferences.Load() == platform::PreferenceFile::LoadResult::Loaded) {
        for (const char* key : {"Window", "MidiIn", "MidiOut", "Level", "a"}) {
            (void)preferences.GetString(key);
            (void)preferences.GetInt(key);
        }
        (void)preferences.IsEmpty();
        preferences.SetInt("Level", 3);
        (void)preferences.Save();
    }
    std::remove(path.c_str());
    return 0;
}

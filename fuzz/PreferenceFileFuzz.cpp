// The preference file as a user may leave it: any bytes at the file's path,
// loaded (in part where lines are bad), read back through every accessor and
// saved again, the bytes of a file not read whole kept beside it.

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
    // A file read in part gives its readable lines as a whole one does.
    if (preferences.Load() != platform::PreferenceFile::LoadResult::Missing) {
        for (const char* key : {"Window", "MidiIn", "MidiOut", "Level", "a"}) {
            (void)preferences.GetString(key);
            (void)preferences.GetInt(key);
            (void)preferences.GetBytes(platform::PreferenceFile::kGroup, key);
        }
        (void)preferences.IsEmpty();
        (void)preferences.Problems();
        preferences.SetInt("Level", 3);
        (void)preferences.Save();
    }
    if (!preferences.KeptPath().empty()) std::remove(preferences.KeptPath().c_str());
    std::remove(path.c_str());
    std::remove((path + ".lock").c_str()); // the save's lock file
    return 0;
}

// A project file opened by the whole application, as File > Open opens it:
// the reader over the console's live stores and its library managers, so
// that the file's library packs go through the adapter into the managers.
// A refused file must leave the console and every library as they were
// (the project saved before and after is the same); an accepted one must
// save, and what it saves must open again and save the same bytes.

#include "app/bridge/EmuBridge.h"
#include "framework/LVariData.h"
#include "fuzz/FuzzApplication.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> Save()
{
    LVariData saved;
    if (!EmuSaveProjectToMemory(saved)) {
        std::abort(); // the console does not save
    }
    const std::uint8_t* bytes = saved.GetBuffer();
    return {bytes, bytes + saved.GetLength()};
}

bool Load(const std::uint8_t* data, std::size_t size)
{
    LVariData file;
    file.SetLength(static_cast<std::uint32_t>(size));
    if (size != 0) {
        std::memcpy(file.GetBuffer(), data, size);
    }
    return EmuLoadProjectFromMemory(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzApplication& fuzzApp = fuzz::FuzzApplication::Get();
    // The console as the last accepted input left it.
    static std::vector<std::uint8_t> console = Save();
    const bool accepted = Load(data, size);
    fuzzApp.RunPending();
    std::vector<std::uint8_t> after = Save();
    if (!accepted) {
        if (after != console) {
            std::abort(); // a refused file changed the console
        }
        return 0;
    }
    if (!Load(after.data(), after.size())) {
        std::abort(); // what the program saved does not open again
    }
    fuzzApp.RunPending();
    if (Save() != after) {
        std::abort(); // a saved project opens to another console
    }
    console = std::move(after);
    return 0;
}

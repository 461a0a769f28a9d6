#include "app/bridge/EmuBridgeState.h"

#include "app/devices/CDataStreamProject.h"
#include "framework/LVariData.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

// Projects carried between memory buffers and the project reader and writer.

using emu_bridge::Console;

namespace {

// The size of the project saved last: the next save starts with room for
// about as much, so that its buffer is not grown and copied over and over.
std::atomic<std::uint32_t>& LastProjectSize()
{
    static std::atomic<std::uint32_t> size{0};
    return size;
}

} // namespace

bool EmuSaveProject(CProjectBytes& destination)
{
    if (Console().projects == nullptr) return false;
    // A refused reservation only means growing as the save goes.
    (void)destination.Reserve(LastProjectSize().load(std::memory_order_relaxed));
    CDataStreamProjectSave stream(destination);
    if (Console().projects->WriteProject(stream) != 0) return false;
    // A reused buffer must not keep the tail of an older, longer project.
    destination.SetLength(stream.GetWrittenEnd());
    LastProjectSize().store(destination.GetLength(), std::memory_order_relaxed);
    return true;
}

bool EmuLoadProject(std::span<const std::uint8_t> source)
{
    if (Console().projects == nullptr) return false;
    CDataStreamProjectLoad stream(source.data(), static_cast<std::uint32_t>(source.size()));
    const std::int32_t result = Console().projects->ReadProject(stream);
    if (Console().libraries) Console().libraries->OnSceneEntryChanged(-1);
    return result == 0;
}

bool EmuSaveProjectToMemory(LVariData& destination)
{
    CProjectBytes bytes;
    if (!EmuSaveProject(bytes)) return false;
    destination.SetLength(bytes.GetLength());
    if (bytes.GetLength() > 0) std::copy_n(bytes.GetBuffer(), bytes.GetLength(), destination.GetBuffer());
    return true;
}

bool EmuLoadProjectFromMemory(const LVariData& source)
{
    return EmuLoadProject({source.GetBuffer(), source.GetLength()});
}

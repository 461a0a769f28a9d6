#include "app/bridge/EmuBridgeState.h"

#include "app/devices/CDataStreamProject.h"
#include "framework/LVariData.h"

#include <algorithm>

// Projects carried between memory buffers and the project reader and writer.

using emu_bridge::Console;

bool EmuSaveProject(CProjectBytes& destination)
{
    if (Console().projects == nullptr) return false;
    CDataStreamProjectSave stream(destination);
    if (Console().projects->WriteProject(stream) != 0) return false;
    // A reused buffer must not keep the tail of an older, longer project.
    destination.SetLength(stream.GetWrittenEnd());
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

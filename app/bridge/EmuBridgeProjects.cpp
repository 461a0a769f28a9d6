#include "app/bridge/EmuBridgeState.h"

#include "app/devices/CDataStreamProject.h"
#include "framework/LVariData.h"

// Projects carried between memory buffers and the project reader and writer.

using emu_bridge::Console;

bool EmuSaveProjectToMemory(LVariData& destination)
{
    if (Console().projects == nullptr) return false;
    CDataStreamProjectSave stream(destination);
    if (Console().projects->WriteProject(stream) != 0) return false;
    // A reused buffer must not keep the tail of an older, longer project.
    destination.SetLength(stream.GetWrittenEnd());
    return true;
}

bool EmuLoadProjectFromMemory(const LVariData& source)
{
    if (Console().projects == nullptr) return false;
    CDataStreamProjectLoad stream(source.GetBuffer(), source.GetLength());
    const std::int32_t result = Console().projects->ReadProject(stream);
    if (Console().libraries) Console().libraries->OnSceneEntryChanged(-1);
    return result == 0;
}

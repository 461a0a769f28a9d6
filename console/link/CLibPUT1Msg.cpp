#include "console/link/CLibPUT1Msg.h"

#include "console/link/CLibSetupper.h"
#include "console/link/CMidiDevInfo.h"
#include "console/link/SysExWire.h"

namespace libmsg {

namespace {

SFrameSpec FrameSpecOf(const CMidiDevInfo& device, const CLibSetupper& setupper, std::uint8_t command)
{
    SFrameSpec spec;
    const CMidiDevInfo::Header header = device.GetHeader();
    spec.device = header[2];
    spec.model = header[5];
    spec.command = command;
    spec.startPacked = setupper.GetAddress();
    spec.frameSize = device.GetFrameSize();
    return spec;
}

} // namespace

std::vector<Bytes> BuildLibPUT1Msg(const CMidiDevInfo& device, CLibSetupper& setupper)
{
    if (!setupper.Prepare()) return {};
    const Bytes packed = Pack8to7(setupper.Data());
    const Bytes header = setupper.MakeHeader(static_cast<std::uint32_t>(packed.size()));
    return BuildFrames(FrameSpecOf(device, setupper, sysex::kCmdPut1), header, packed);
}

std::vector<Bytes> BuildLibGET1Msg(const CMidiDevInfo& device, const CLibSetupper& setupper)
{
    return BuildFrames(FrameSpecOf(device, setupper, sysex::kCmdGet1), setupper.MakeHeader(0), {});
}

} // namespace libmsg

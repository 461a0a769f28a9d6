/*
 * Builds the SysEx frames of one library message. The device supplies the device byte, model byte
 * and frame size, and the setupper supplies the start address, the information header and the
 * data. For PUT1 the setupper is prepared and its data passed through Pack8to7 before the header
 * is made, so the header carries the packed length. GET1 sends the header alone.
 */
#include "console/link/CLibPUT1Msg.h"

#include "console/link/CLibSetupper.h"
#include "console/link/CMidiDevInfo.h"
#include "console/link/SysExWire.h"

namespace libmsg {

namespace {

SFrameSpec FrameSpecOf(const CMidiDevInfo& device, const CLibSetupper& setupper, std::uint8_t command)
{
    SFrameSpec frame;
    const CMidiDevInfo::Header header = device.GetHeader();
    // GetHeader puts the device byte at index 2 and the model byte at index 5.
    frame.device = header[2];
    frame.model = header[5];
    frame.command = command;
    frame.startPacked = setupper.GetAddress();
    frame.frameSize = device.GetFrameSize();
    return frame;
}

} // namespace

std::vector<Bytes> BuildLibPUT1Msg(const CMidiDevInfo& device, CLibSetupper& setupper)
{
    // Prepare fills what Data and MakeHeader return, so it must run first; when it fails, the
    // result is no frames and nothing is sent.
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

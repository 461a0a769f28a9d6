// The MIDI input as the back ends hand it over: the bytes are read once as a
// packet list (time stamps and packet lengths from the wire side) and once
// as a raw byte run, through parsers whose handlers read every delivered
// message to its end.

#include "framework/LMidiHandler.h"
#include "framework/LMidiPacket.h"
#include "framework/LMidiParser.h"
#include "framework/LVariData.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class CReadingHandler : public LMidiHandler {
public:
    int32_t OnSysEx(LMidiPacketSysEx& packet) override
    {
        LVariData body;
        (void)packet.CopyBody(body);
        for (uint32_t i = 0; i < body.GetLength(); ++i) {
            m_sum += body.GetBuffer()[i];
        }
        return 0;
    }

private:
    uint32_t m_sum = 0;
};

void Feed(std::span<const uint8_t> bytes, bool asPacketList)
{
    // A small SysEx limit, so the over-long path is reached too.
    LMidiParser parser(64);
    CReadingHandler handler;
    parser.SetHandler(&handler, -1);
    if (asPacketList) {
        parser.Parse(bytes);
    } else {
        parser.ParseBytes(0, bytes);
    }
    parser.ResetState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    Feed(bytes, true);
    Feed(bytes, false);
    return 0;
}

/*
 * Builds the console link's outgoing messages and routes its incoming ones. Console PUT1/GET1
 * bodies carry the receiver's device byte and unit PUT1/GET1 bodies carry a unit number. PUT1
 * bodies are checksummed, and every body leaves through the output port's SendBody. Parameter
 * addresses map to wire addresses against the live parameter store. Incoming data go from the
 * input port's handler into the receiver. The receiver posts results to the frame through
 * CLinkPosterToFrame and gives meter and library data to CLinkBridgeHooks, which forward them to
 * the emulator bridge. CLinkStateFollower switches the receiver's routing with the online state.
 */
#include "app/CConsoleLink.h"

#include "app/CMainFrame.h"
#include "app/CVariDataSysExKQ64.h"
#include "app/EmuBridge.h"
#include "console/link/ConsoleDataSplit.h"
#include "console/link/UnitSysExMap.h"
#include "console/params/CPrmRW.h"
#include "framework/LCmdMessageOwning.h"

#include <array>

namespace {

// The packed address of the current-scene-number PUT1 sent by SendCurrentSceneNumber.
constexpr std::int32_t kSceneNumberAddress = 0x22000008;
// The base of the library-entry acknowledgement address; the kind is ORed into its bits 16-22.
constexpr std::int32_t kLibEntryAckArea = 0x21000000;
// The body sent as it stands by SendIdentityRequest.
constexpr std::array<std::uint8_t, 4> kIdentityRequest{0x7E, 0x7F, 0x06, 0x01};

// The live values of the address map: the store the screens read.
sysex::CSysExStoreView LiveView() { return sysex::CSysExStoreView(GetCurrentPrmRW()); }

} // namespace

// ------------------------------------------------------------------- poster

bool CLinkPosterToFrame::Post(std::int32_t message, std::intptr_t a, std::intptr_t b)
{
    // The target is read once per call through the atomic. With no target, the message is dropped
    // and the call answers false.
    LThreadMsgHandler* frame = GetTarget();
    return frame != nullptr && frame->Post(message, a, b);
}

bool CLinkPosterToFrame::PostDataSet(std::unique_ptr<SLinkDataSet> dataSet)
{
    LThreadMsgHandler* frame = GetTarget();
    // The data set's ownership moves into the posted message. With no frame, the unique_ptr is
    // destroyed when this function returns.
    return frame != nullptr && PostOwned(*frame, kLinkMsgDataSet, 0, std::move(dataSet));
}

bool CLinkPosterToFrame::PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord> record)
{
    LThreadMsgHandler* frame = GetTarget();
    // The port travels as the message's first argument, alongside the owned record.
    return frame != nullptr && PostOwned(*frame, kLinkMsgUnitInfo, port, std::move(record));
}

// -------------------------------------------------------------------- hooks

void CLinkBridgeHooks::OnMeterWord(std::int32_t word)
{
    // The meter store counts slots by the channel of the pressure message.
    EmuMeterData((word & 0x0F0000) | (word & 0xFFFF));
}

// Block meter data is not forwarded; only meter words reach the bridge.
void CLinkBridgeHooks::OnMeterData(const std::uint8_t*, std::int32_t) {}

bool CLinkBridgeHooks::FeedLibEntry(std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    return EmuFeedLibMessage(packed, data, length);
}

bool CLinkBridgeHooks::FeedLibEntryAt(std::int32_t first, std::int32_t packed, const std::uint8_t* data,
                                      std::int32_t length)
{
    return EmuFeedLibMessageAt(first, packed, data, length);
}

bool CLinkBridgeHooks::FeedLibEdit(std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    return EmuFeedLibEdit(packed, data, length);
}

bool CLinkBridgeHooks::FeedList(std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    return EmuFeedUnitList(packed, data, length);
}

bool CLinkBridgeHooks::FeedUnitLibrary(std::int32_t unit, std::int32_t packed, const std::uint8_t* data,
                                       std::int32_t length)
{
    // Bits of the address's top byte select the parser. For example, 0x00150000 gives area 0x10
    // and goes to the library message parser, and 0x00250000 gives 0x20 and goes to the reply
    // parser. Any other area answers false.
    const std::int32_t area = (packed >> 16) & 0x70;
    if (area == 0x10) return EmuFeedUnitLibMessage(unit, packed, data, length);
    if (area == 0x20) return EmuFeedUnitLibReply(unit, packed, data, length);
    return false;
}

// --------------------------------------------------------------------- link

void CLinkStateFollower::OnOnlineStateChanged()
{
    const COnlineManager* manager = COnlineManager::Get();
    // With no manager the link counts as offline, so the routing is cleared and received data are
    // dropped.
    const std::int32_t state = manager ? manager->GetState() : COnlineManager::kStateOffline;
    switch (state) {
    case COnlineManager::kStateOnline:
        m_link.SetRouting(&m_link.GetOnlineRouting());
        break;
    case COnlineManager::kStateWaitIdentity:
    case COnlineManager::kStateSynchronising:
        m_link.SetRouting(&m_link.GetTransferRouting());
        break;
    default:
        m_link.SetRouting(nullptr);
        break;
    }
}

// The handler is installed for the object's whole life, so the input feeds the receiver as soon as
// a port opens.
CConsoleLink::CConsoleLink() { mInput.SetHandler(&m_handler, -1); }

CConsoleLink::~CConsoleLink()
{
    // The ports close before the handler is cleared, so no read call can reach a cleared handler.
    ClosePorts();
    mInput.SetHandler(nullptr, -1);
}

bool CConsoleLink::OpenPorts(LMidiDevice* input, LMidiDevice* output)
{
    // Short-circuiting opens the output before the input. A null device or either failure closes
    // both, so no half-open pair remains.
    if (input == nullptr || output == nullptr || !mOutput.Open(output) || !mInput.Open(input)) {
        ClosePorts();
        return false;
    }
    return true;
}

void CConsoleLink::ClosePorts()
{
    (void)mOutput.Close();
    (void)mInput.Close();
}

// Every sender funnels through here; the wait flag goes straight to the output port.
bool CConsoleLink::Send(const LVariData& body, bool wait) { return mOutput.SendBody(body, wait); }

void CConsoleLink::SendIdentityRequest()
{
    LVariData body;
    body.Append(kIdentityRequest.data(), static_cast<uint32_t>(kIdentityRequest.size()));
    (void)Send(body);
}

bool CConsoleLink::SendConsolePUT1(std::int32_t packed, std::span<const std::uint8_t> data, bool wait)
{
    // The device byte is whatever the last identity reply set in the receiver.
    CVariDataSysExKQ64PUT1 body(mReceiver.GetDeviceByte(), packed);
    body.Append(data.data(), static_cast<uint32_t>(data.size()));
    // The checksum is appended after the data, so all data must be appended before this call.
    body.AppendChecksum();
    return Send(body, wait);
}

bool CConsoleLink::SendConsolePUT1Byte(std::int32_t packed, std::int32_t value)
{
    // Only the low seven bits are sent: a value of 0x85 sends 0x05.
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0x7F);
    return SendConsolePUT1(packed, {&byte, 1});
}

bool CConsoleLink::SendConsoleGET1(std::int32_t packed, std::int32_t size)
{
    return Send(CVariDataSysExKQ64GET1(mReceiver.GetDeviceByte(), packed, size));
}

bool CConsoleLink::SendUnitPUT1(std::int32_t unit, std::int32_t packed, std::span<const std::uint8_t> data, bool wait)
{
    CVariDataSysExZKT09PUT1 body(unit, packed);
    body.Append(data.data(), static_cast<uint32_t>(data.size()));
    body.AppendChecksum();
    return Send(body, wait);
}

bool CConsoleLink::SendUnitPUT1Byte(std::int32_t unit, std::int32_t packed, std::int32_t value)
{
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0x7F);
    return SendUnitPUT1(unit, packed, {&byte, 1});
}

bool CConsoleLink::SendUnitParam(std::uint32_t id, std::int32_t value)
{
    // A size of 0 means the id has no mapping, so nothing is sent and the answer is false.
    const sysex::SUnitSysExParam p = sysex::UnitParamToSysEx(id);
    if (p.size == 0) return false;
    std::array<std::uint8_t, 4> bytes{};
    sysex::WriteWireNumber(sysex::EncodeWireValue(value, p.type), p.size, bytes.data());
    // The unit number is bits 20-26 of the id: id 0x03500000 gives unit 0x35. Only the first
    // p.size bytes of the four-byte buffer are sent.
    return SendUnitPUT1(static_cast<std::int32_t>((id >> 20) & 0x7F), sysex::PackSysExAddress(p.linear),
                        {bytes.data(), static_cast<std::size_t>(p.size)});
}

bool CConsoleLink::SendUnitDeviceControl(std::int32_t port, std::int32_t unit, std::int32_t code, std::int32_t value)
{
    // Device control is sent as an ordinary unit parameter of kind kUnitDevCtrl, so an unmapped
    // code sends nothing.
    return SendUnitParam(sysex::MakeUnitParamId(sysex::kUnitDevCtrl, unit, port, 0, 0, code), value);
}

bool CConsoleLink::SendUnitGET1(std::int32_t unit, std::int32_t packed, std::int32_t size)
{
    return Send(CVariDataSysExZKT09GET1(unit, packed, size));
}

bool CConsoleLink::SendRawSysEx(std::span<const std::uint8_t> body)
{
    LVariData data;
    data.Append(body.data(), static_cast<uint32_t>(body.size()));
    return Send(data);
}

bool CConsoleLink::SendCurrentSceneNumber(std::int32_t scene)
{
    // The scene is split into two 7-bit bytes, high first: scene 300 gives 0x02, 0x2C.
    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>((scene >> 7) & 0x7F),
                                            static_cast<std::uint8_t>(scene & 0x7F)};
    return SendConsolePUT1(kSceneNumberAddress, bytes);
}

void CConsoleLink::SendConsoleParam(prm::Address id, std::int32_t value)
{
    // A parameter without a mapping sends nothing.
    const sysex::SSysExParam p = sysex::ConsoleParamToSysEx(id, LiveView());
    // Unlike the other senders, this one also returns early when the output port is closed.
    if (p.size == 0 || !mOutput.IsOpen()) return;
    std::array<std::uint8_t, 4> bytes{};
    sysex::WriteWireNumber(sysex::EncodeWireValue(value, p.type), p.size, bytes.data());
    (void)SendConsolePUT1(sysex::PackSysExAddress(p.linear), {bytes.data(), static_cast<std::size_t>(p.size)});
}

void CConsoleLink::SendConsoleCommand(prm::Address id)
{
    const sysex::SSysExParam p = sysex::ConsoleParamToSysEx(id, LiveView());
    // A command is a PUT1 with no data bytes at the mapped address.
    if (p.size == 0) return;
    (void)SendConsolePUT1(sysex::PackSysExAddress(p.linear), {});
}

void CConsoleLink::SendLibEntryAck(std::int32_t kind, std::int32_t entry, std::int32_t status)
{
    // The entry splits into 7-bit high and low bytes, then the status follows: entry 200 with
    // status 1 gives 0x01, 0x48, 0x01.
    const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>((entry >> 7) & 0x7F),
                                            static_cast<std::uint8_t>(entry & 0x7F),
                                            static_cast<std::uint8_t>(status & 0x7F)};
    (void)SendConsolePUT1(kLibEntryAckArea | (kind & 0x7F) << 16, bytes);
}

SEmuPrmMap CConsoleLink::ConsoleSysExAddressToParam(std::int32_t packedAddress) const
{
    const sysex::SSysExParam p = sysex::SysExToConsoleParam(sysex::UnpackSysExAddress(packedAddress), LiveView());
    // An address with no console parameter yields id -1 for the caller to test.
    return {p.id == prm::kNoAddress ? -1 : static_cast<std::int32_t>(p.id), p.type, p.size};
}

SEmuPrmMap CConsoleLink::UnitSysExAddressToParam(std::int32_t device, std::int32_t packedAddress) const
{
    const sysex::SUnitSysExParam p = sysex::SysExToUnitParam(device, sysex::UnpackSysExAddress(packedAddress));
    // The unit id passes through unchanged, with no special value for an unmapped address.
    return {static_cast<std::int32_t>(p.id), p.type, p.size};
}

std::int32_t CConsoleLink::DecodeConsoleValue(std::int32_t value, std::int32_t type) const
{
    return sysex::DecodeWireValue(value, type);
}

void ApplyConsoleDataSet(const SLinkDataSet& dataSet)
{
    // The splitter reads the data set against the current store. It hands each resulting address
    // and value to the bridge as a write from the console.
    sysex::ApplyConsoleDataSet(dataSet.packedAddress, dataSet.data, GetCurrentPrmRW(), [](prm::Address id, std::int32_t value) {
        EmuSetPrmFromConsole(static_cast<std::int32_t>(id), value);
    });
}

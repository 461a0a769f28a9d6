/*
 * Links the console to the computer side over a MIDI input and output pair. Outgoing parameter
 * values, commands, scene numbers and library messages are built as SysEx PUT1 or GET1 bodies.
 * Each body is addressed by the console's device byte or by a unit number and is sent through the
 * output. The receiver's hooks pass incoming meter, library and unit-list data to the emulator
 * bridge. Console parameters translate to wire addresses through the sysex map, which is read
 * against the live parameter store. The library and unit stores are attached later through
 * atomics, so lookups and parsers see null until BindStores runs.
 */
#include "app/link/CConsoleLink.h"

#include "console/lcd/MessageWindowRequest.h"
#include "console/stage/CLCDSubDispDrawZiraError.h"

#include "app/bridge/EmuBridge.h"
#include "app/bridge/EmuConsoleServices.h"
#include "app/link/CLibMsgParsers.h"
#include "app/link/COnlineManager.h"
#include "app/link/CVariDataSysExKQ64.h"
#include "console/link/CLibPUT1Msg.h"
#include "console/link/CLibSetupper.h"
#include "console/link/ConsoleDataSplit.h"
#include "console/link/LibMsgFrames.h"
#include "console/link/UnitSysExMap.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "framework/LCmdMessageOwning.h"
#include "framework/LMidiObject.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int32_t kSceneNumberAddress = 0x22000008;
constexpr std::int32_t kLibEntryAckArea = 0x21000000;
constexpr std::array<std::uint8_t, 4> kIdentityRequest{0x7E, 0x7F, 0x06, 0x01};
constexpr std::int32_t kMeterRequest = 0x10100000;
// Length of the all-zero PUT1 body that stops the meters when no meter service is installed.
constexpr std::size_t kMeterRequestBytes = 64;
// An origin equal to this means the change came from the console; the scene, rack, list and unit
// sends return false for it without sending.
constexpr std::int32_t kOriginConsole = 1;

// The system settings as the computer holds them (frame size and pause of the library messages).
std::int32_t GetCurrentSystemValue(std::int32_t id)
{
    const SEmuConsole& console = EmuGetConsole();
    // Without an installed system store, every setting reads as zero.
    return console.systemStore ? console.systemStore->Get(id) : 0;
}

// The link-control values the console reads: code 5 the current scene
// number, codes 6-17 whether the scene memory and the libraries hold locked
// entries, in the console's order (scene memory, effect, GEQ, channel,
// AUX/MTX/MAIN, gate, compressor, EQ, limiter, input and output patchbay,
// KP-9), each given here by its library number.
std::int32_t LinkControlValue(std::int32_t code)
{
    constexpr std::int32_t kSceneCode = 5;
    constexpr std::int32_t kFirstLockCode = 6;
    constexpr std::array<std::int32_t, 12> kLibraryOfLockCode{0, 1, 2, 10, 11, 3, 4, 5, 7, 8, 9, 12};
    const CEmuLibraryServices* libraries = EmuGetConsole().libraries;
    if (libraries == nullptr) return 0;
    if (code == kSceneCode) return libraries->GetCurrentSceneNumber();
    // Example: code 9 gives n = 3 and asks about library 10. Any code below 5, and any code above
    // 17, returns 0, and so does every code when no library service is installed.
    const std::int32_t n = code - kFirstLockCode;
    if (n < 0 || n >= static_cast<std::int32_t>(kLibraryOfLockCode.size())) return 0;
    return libraries->HasLockedEntry(kLibraryOfLockCode[static_cast<std::size_t>(n)]) ? 1 : 0;
}

// The live values of the address map: the store the screens read.
sysex::CSysExStoreView LiveView() { return sysex::CSysExStoreView(GetCurrentPrmRW()); }

} // namespace

// ------------------------------------------------------------------- poster

bool CLinkPosterToFrame::Post(std::int32_t message, std::intptr_t a, std::intptr_t b)
{
    // The post reaches the frame only through the holder's With, and its result is returned as
    // With yields it.
    return m_frame.With([&](LThreadMsgHandler& frame) { return frame.Post(message, a, b); });
}

bool CLinkPosterToFrame::PostDataSet(std::unique_ptr<SLinkDataSet> dataSet)
{
    // The data set is moved into PostOwned along with the message kind, so the caller no longer
    // holds it afterwards.
    return m_frame.With(
        [&](LThreadMsgHandler& frame) { return PostOwned(frame, kMsgDataSet, 0, std::move(dataSet)); });
}

bool CLinkPosterToFrame::PostZiraRecord(std::int32_t port, std::unique_ptr<SLinkZiraRecord> record)
{
    return m_frame.With(
        [&](LThreadMsgHandler& frame) { return PostOwned(frame, kMsgUnitInfo, port, std::move(record)); });
}

// -------------------------------------------------------------------- hooks

void CLinkBridgeHooks::OnMeterWord(std::int32_t word)
{
    // The meter store counts slots by the channel of the pressure message.
    EmuMeterData((word & 0x0F0000) | (word & 0xFFFF));
}

void CLinkBridgeHooks::OnMeterData(const std::uint8_t* data, std::int32_t length) { EmuMeterRecords(data, length); }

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
    // Bits 4-6 of the address's third byte pick the area. For packed 0x00150000 the area is 0x10,
    // which goes to the unit library message feed. For 0x00250000 it is 0x20, which goes to the
    // reply feed. Any other area is refused.
    const std::int32_t area = (packed >> 16) & 0x70;
    if (area == 0x10) return EmuFeedUnitLibMessage(unit, packed, data, length);
    if (area == 0x20) return EmuFeedUnitLibReply(unit, packed, data, length);
    return false;
}

// ------------------------------------------------------------------- alarms

void CConsoleAlarmViewsLCD::PostMessageWindowRequest(std::int32_t kind, const char* text, const char* second,
                                                     std::int16_t windowId)
{
    ::PostMessageWindowRequest(static_cast<std::uint32_t>(kind), text, second, windowId);
}

// Subtracting one maps forms 1 and 2 onto indications 0 and 1.
void CConsoleAlarmViewsLCD::ShowZiraErrorIndication(std::int32_t port, std::int32_t form)
{
    // Form 1 is the plain packet error, form 2 the I/O unit's receive error.
    PostZiraErrorIndication(port, form - 1);
}

// --------------------------------------------------------------------- link

CConsoleLink::CConsoleLink()
    : m_devInfo({.deviceByte = [this] { return m_receiver.GetDeviceByte(); },
                 .systemParam = [](std::int32_t id) { return GetCurrentSystemValue(id); },
                 .current = &m_currentView,
                 .linkControl = [](std::int32_t code) { return LinkControlValue(code); },
                 .currentMix = [this] { return CurrentMix(); }})
{
    // Incoming messages are routed to the handler from construction onward; the destructor closes
    // the ports before it detaches the handler.
    m_input.SetHandler(&m_handler, -1);
}

CConsoleLink::~CConsoleLink()
{
    ClosePorts();
    m_input.SetHandler(nullptr, -1);
}

bool CConsoleLink::OpenPorts(LMidiDevice* input, LMidiDevice* output)
{
    // The output is opened before the input. If either device is null or either open fails, both
    // ports are closed, so no half-open pair remains, and false is returned.
    if (input == nullptr || output == nullptr || !m_output.Open(output) || !m_input.Open(input)) {
        ClosePorts();
        return false;
    }
    return true;
}

void CConsoleLink::ClosePorts()
{
    (void)m_output.Close();
    (void)m_input.Close();
}

bool CConsoleLink::Send(const LVariData& body, bool wait) { return m_output.SendBody(body, wait); }

void CConsoleLink::SendIdentityRequest()
{
    LVariData body;
    body.Append(kIdentityRequest.data(), static_cast<uint32_t>(kIdentityRequest.size()));
    (void)Send(body);
}

bool CConsoleLink::SendConsolePUT1(std::int32_t packed, std::span<const std::uint8_t> data, bool wait)
{
    // The body starts with the current device byte and the packed address; the data follows, and
    // the checksum is appended last.
    CVariDataSysExKQ64PUT1 body(m_receiver.GetDeviceByte(), packed);
    body.Append(data.data(), static_cast<uint32_t>(data.size()));
    body.AppendChecksum();
    return Send(body, wait);
}

bool CConsoleLink::SendConsolePUT1Byte(std::int32_t packed, std::int32_t value)
{
    // Only the low seven bits are sent, because SysEx data bytes must keep the top bit clear; a
    // value of 200 goes out as 72.
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0x7F);
    return SendConsolePUT1(packed, {&byte, 1});
}

bool CConsoleLink::SendConsoleGET1(std::int32_t packed, std::int32_t size)
{
    return Send(CVariDataSysExKQ64GET1(m_receiver.GetDeviceByte(), packed, size));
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
    // An id with no unit mapping comes back with size zero and sends nothing.
    const sysex::SUnitSysExParam p = sysex::UnitParamToSysEx(id);
    if (p.size == 0) return false;
    std::array<std::uint8_t, 4> bytes{};
    sysex::WriteWireNumber(sysex::EncodeWireValue(value, p.type), p.size, bytes.data());
    // The unit number comes from bits 20-26 of the id. The value is encoded by the mapping's type
    // and written as the mapping's byte count.
    return SendUnitPUT1(static_cast<std::int32_t>((id >> 20) & 0x7F), sysex::PackSysExAddress(p.linear),
                        {bytes.data(), static_cast<std::size_t>(p.size)});
}

bool CConsoleLink::SendUnitDeviceControl(std::int32_t port, std::int32_t unit, std::int32_t code, std::int32_t value)
{
    // The device-control id is built from the port, the unit and the code, and is then sent like
    // any other unit parameter.
    return SendUnitParam(sysex::MakeUnitParamId(sysex::kUnitDevCtrl, unit, port, 0, 0, code), value);
}

bool CConsoleLink::SendUnitGET1(std::int32_t unit, std::int32_t packed, std::int32_t size)
{
    return Send(CVariDataSysExZKT09GET1(unit, packed, size));
}

bool CConsoleLink::SendRawSysEx(std::span<const std::uint8_t> body)
{
    LVariData data;
    // The bytes are copied as they are, with no device byte, address or checksum added, so the
    // caller supplies the whole body.
    data.Append(body.data(), static_cast<uint32_t>(body.size()));
    return Send(data);
}

bool CConsoleLink::SendCurrentSceneNumber(std::int32_t scene)
{
    // The scene number goes out as two 7-bit bytes with the high part first; scene 300 sends 2 and
    // then 44.
    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>((scene >> 7) & 0x7F),
                                            static_cast<std::uint8_t>(scene & 0x7F)};
    return SendConsolePUT1(kSceneNumberAddress, bytes);
}

void CConsoleLink::SendConsoleParam(prm::Address id, std::int32_t value)
{
    // A parameter without a mapping sends nothing.
    const sysex::SSysExParam p = sysex::ConsoleParamToSysEx(id, LiveView());
    // Unlike SendConsoleCommand, this also sends nothing while the output is closed.
    if (p.size == 0 || !m_output.IsOpen()) return;
    std::array<std::uint8_t, 4> bytes{};
    sysex::WriteWireNumber(sysex::EncodeWireValue(value, p.type), p.size, bytes.data());
    (void)SendConsolePUT1(sysex::PackSysExAddress(p.linear), {bytes.data(), static_cast<std::size_t>(p.size)});
}

void CConsoleLink::SendConsoleCommand(prm::Address id)
{
    const sysex::SSysExParam p = sysex::ConsoleParamToSysEx(id, LiveView());
    // A command is a PUT1 to the mapped address with no data bytes.
    if (p.size == 0) return;
    (void)SendConsolePUT1(sysex::PackSysExAddress(p.linear), {});
}

void CConsoleLink::SendLibEntryAck(std::int32_t kind, std::int32_t entry, std::int32_t status)
{
    // The entry is split into two 7-bit bytes, followed by the status. The kind goes into the
    // address's third byte, so kind 3 is sent to kLibEntryAckArea | 0x030000.
    const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>((entry >> 7) & 0x7F),
                                            static_cast<std::uint8_t>(entry & 0x7F),
                                            static_cast<std::uint8_t>(status & 0x7F)};
    (void)SendConsolePUT1(kLibEntryAckArea | (kind & 0x7F) << 16, bytes);
}

bool CConsoleLink::IsInputPresent() const
{
    // A port counts as present only when it has a device and that device reports itself present.
    const LMidiDevice* device = m_input.GetDevice();
    return device != nullptr && device->IsPresent();
}

bool CConsoleLink::IsOutputPresent() const
{
    const LMidiDevice* device = m_output.GetDevice();
    return device != nullptr && device->IsPresent();
}

bool CConsoleLink::SendMetersOff(bool wait)
{
    // With a meter service installed, the bridge sends the stop; otherwise an all-zero request
    // goes to the meter address.
    if (EmuGetConsole().meters != nullptr) return EmuSendMeterStop(wait);
    const std::array<std::uint8_t, kMeterRequestBytes> zeros{};
    return SendConsolePUT1(kMeterRequest, zeros, wait);
}

void CConsoleLink::RequestMeters()
{
    // This only marks the request as due and sends nothing here; without a meter service it does
    // nothing.
    if (CEmuMeterServices* meters = EmuGetConsole().meters) meters->MarkRequestDue();
}

bool CConsoleLink::PostResetMeters() { return m_poster.Post(kMsgResetMeters, 0, 0); }

bool CConsoleLink::PostConnect() { return m_poster.Post(kMsgConnect, 0, 0); }

sysex::SSysExParam CConsoleLink::SysExOfParam(prm::Address id) const
{
    return sysex::ConsoleParamToSysEx(id, LiveView());
}

bool CConsoleLink::SendFrames(const std::vector<std::vector<std::uint8_t>>& frames)
{
    const auto framed = [](const std::vector<std::uint8_t>& frame) {
        return frame.size() >= 2 && frame.front() == 0xF0 && frame.back() == 0xF7;
    };
    // The console drops a library message with a frame missing, so one the
    // output cannot take whole leaves no frame at all, and none leaves after
    // a refused one.
    std::size_t bytes = 0;
    // Only frames that begin with F0 and end with F7 count toward the room check and get sent; all
    // other frames are skipped silently.
    for (const std::vector<std::uint8_t>& frame : frames) {
        if (framed(frame)) bytes += frame.size();
    }
    // An empty list returns false, and so does a total larger than the sender can take.
    if (frames.empty() || !m_output.GetSender().HasRoomFor(bytes)) return false;
    for (const std::vector<std::uint8_t>& frame : frames) {
        // The F0 and F7 bytes are stripped because the send path frames the body itself.
        if (framed(frame) && !SendRawSysEx({frame.data() + 1, frame.size() - 2})) return false;
    }
    return true;
}

bool CConsoleLink::SendLibEntry(std::int32_t kind, std::int32_t entry)
{
    // A null setupper means no builder exists for this kind and entry, so nothing is sent and
    // false is returned.
    const std::unique_ptr<CLibSetupper> setupper = m_devInfo.MakeEntrySetupper(kind, entry);
    return setupper != nullptr && SendFrames(libmsg::BuildLibPUT1Msg(m_devInfo, *setupper));
}

bool CConsoleLink::SendCurrentScene(std::int32_t origin)
{
    COnlineManager* manager = COnlineManager::Get();
    if (manager != nullptr && !manager->GetSyncState().TryBeginSceneSend()) return false;
    if (origin == kOriginConsole) return false;
    return SendLibEntry(libmsg::kKindCurrentScene, 0);
}

bool CConsoleLink::SendFxRack(std::int32_t rack, std::int32_t origin)
{
    // A console origin returns false before any message is built; the GEQ rack send below follows
    // the same rule.
    return origin != kOriginConsole && SendLibEntry(libmsg::kKindFxRack, rack);
}

bool CConsoleLink::SendGeqRack(std::int32_t rack, std::int32_t origin)
{
    return origin != kOriginConsole && SendLibEntry(libmsg::kKindGeqRack, rack);
}

bool CConsoleLink::SendLibEditPUT1(std::int32_t kind, std::int32_t entry, std::int32_t editType)
{
    const COnlineManager* manager = COnlineManager::Get();
    // While online, kinds that IsValidLibKind rejects are refused; when offline or without a
    // manager, every kind is tried.
    if (manager != nullptr && manager->GetState() == COnlineManager::kStateOnline && !IsValidLibKind(kind)) return false;
    const std::unique_ptr<CLibSetupper> setupper = m_devInfo.MakeEditSetupper(kind, entry, editType);
    return setupper != nullptr && SendFrames(libmsg::BuildLibPUT1Msg(m_devInfo, *setupper));
}

bool CConsoleLink::SendLibEditGET1(std::int32_t kind, std::int32_t entry, std::int32_t editType)
{
    const std::unique_ptr<CLibSetupper> setupper = m_devInfo.MakeEditSetupper(kind, entry, editType);
    // GET1 requests skip the validity check that the PUT1 edit applies.
    return setupper != nullptr && SendFrames(libmsg::BuildLibGET1Msg(m_devInfo, *setupper));
}

bool CConsoleLink::SendLibCtrlMsg(std::int32_t kind, std::int32_t entry, std::int32_t targetKind,
                                  std::int32_t targetIndex)
{
    std::vector<std::uint8_t> data(2);
    // The entry is first encoded in the signed 14-bit wire type as two bytes.
    sysex::WriteWireNumber(sysex::EncodeWireValue(entry, sysex::kWireSigned14), 2, data.data());
    // A negative target index sends the entry alone. A negative target kind with an index appends
    // the three bytes 5, 1 and the index.
    if (targetIndex >= 0) {
        if (targetKind < 0) {
            data.insert(data.end(), {5, 1, static_cast<std::uint8_t>(targetIndex & 0x7F)});
        } else {
            // Strip kinds: 0 input channel, 1 AUX, 2 MAIN, 5 MTX, 6 MAIN C (sent as MAIN channel 2).
            std::uint8_t code = 0;
            std::int32_t channel = targetIndex;
            // Kinds without a case, such as input channel 0, keep code 0. MAIN C becomes code 16
            // on channel 2, so target kind 6 at any index appends 5, 2, 2, 16.
            switch (targetKind) {
            case 1: code = 17; break;
            case 2: code = 16; break;
            case 5: code = 18; break;
            case 6: code = 16; channel = 2; break;
            default: break;
            }
            data.insert(data.end(), {5, 2, static_cast<std::uint8_t>(channel & 0x7F), code});
        }
    }
    // The address puts the control area in the top byte, the kind in the third byte and 0x0100
    // below it.
    return SendConsolePUT1(libmsg::kAreaControl << 24 | (kind & 0x7F) << 16 | 0x0100, data);
}

bool CConsoleLink::SendUnitList(std::int32_t port, std::int32_t model, std::int32_t origin)
{
    if (origin == kOriginConsole) return false;
    CZiraUnitListSetupper setupper(port, model);
    return SendFrames(libmsg::BuildLibPUT1Msg(m_devInfo, setupper));
}

bool CConsoleLink::SendUnitLibRequest(std::int32_t port, std::int32_t unit, std::int32_t type, std::int32_t size)
{
    // The unit's device byte and its library address for the type come from the device info for
    // this port and unit.
    const CZKT09MidiDevInfo device(port, unit);
    return SendUnitGET1(device.GetDeviceByte(), device.GetLibMsgAddress(type), size);
}

bool CConsoleLink::SendUnitLibEntry(std::int32_t port, std::int32_t unit, std::int32_t type, std::int32_t entry,
                                    std::int32_t origin)
{
    // A console origin or a closed output returns false before any setupper is built; the
    // memory-name send below checks the same two things.
    if (origin == kOriginConsole || !m_output.IsOpen()) return false;
    const CZKT09MidiDevInfo device(port, unit);
    const std::unique_ptr<CLibSetupper> setupper = device.MakeEntrySetupper(type, entry);
    return setupper != nullptr && SendFrames(libmsg::BuildLibPUT1Msg(device, *setupper));
}

bool CConsoleLink::SendUnitMemoryName(std::int32_t port, std::int32_t unit, std::int32_t entry, const char* name16,
                                      std::int32_t origin)
{
    if (origin == kOriginConsole || !m_output.IsOpen()) return false;
    const CZKT09MidiDevInfo device(port, unit);
    CZKT09LibMemoryNameSetupper setupper(port, unit, entry);
    setupper.SetName(name16);
    return SendFrames(libmsg::BuildLibPUT1Msg(device, setupper));
}

const CSceneRW* CConsoleLink::CurrentMix() const noexcept
{
    // The acquire load pairs with the release store in BindStores, so a bound library object is
    // seen fully built.
    const CLinkLibraryAccess* libraries = m_libraries.load(std::memory_order_acquire);
    return libraries != nullptr ? libraries->CurrentMix() : nullptr;
}

void CConsoleLink::SetSyncedOptions(bool scenes, bool libraries) noexcept
{
    // These are two separate stores, so a reader can briefly see the new scenes flag together with
    // the old libraries flag.
    m_scenesSynced.store(scenes, std::memory_order_release);
    m_librariesSynced.store(libraries, std::memory_order_release);
}

void CConsoleLink::BindStores(CLinkLibraryAccess* libraries, CEmuUnitStores* units) noexcept
{
    // The two pointers are stored separately, so a reader may see one of them bound before the
    // other.
    m_libraries.store(libraries, std::memory_order_release);
    m_units.store(units, std::memory_order_release);
}

std::vector<std::int32_t> CConsoleLink::UnitIdsOfPort(std::int32_t port) const
{
    const CEmuUnitStores* units = m_units.load(std::memory_order_acquire);
    // Before the unit stores are bound, an empty list is returned.
    return units ? units->UnitIds(port) : std::vector<std::int32_t>{};
}

std::int32_t CConsoleLink::GetSyncTransferDirection() const { return m_options.speed; }

// The value is clamped to 0..3, so 5 stores 3 and -1 stores 0.
void CConsoleLink::SetSyncTransferDirection(std::int32_t speed) { m_options.speed = std::clamp(speed, 0, 3); }

bool CConsoleLink::GetSyncUserLibraries() const { return m_options.libraries != 0; }

void CConsoleLink::SetSyncUserLibraries(bool on) { m_options.libraries = on ? 1 : 0; }

std::unique_ptr<CEmuMsgParser> CConsoleLink::NewUnitLibReplyParser(std::int32_t port, std::int32_t device)
{
    return std::make_unique<CZKT09LibReplyMsgParser>(port, device);
}

std::unique_ptr<CEmuMsgParser> CConsoleLink::NewUnitLibMsgParser(std::int32_t port, std::int32_t device)
{
    return std::make_unique<CZKT09LibMsgParser>(port, device);
}

std::unique_ptr<CEmuMsgParser> CConsoleLink::NewZiraUnitListParser()
{
    // The parser gets the unit-store pointer as it is at creation, which may be null; a later
    // BindStores does not change that pointer.
    return std::make_unique<CZiraUnitListMsgParser>(m_units.load(std::memory_order_acquire));
}

bool CConsoleLink::IsValidLibKind(std::int32_t kind) const
{
    // The current-scene, effect-rack and GEQ-rack kinds always pass. Kind 0 passes only while
    // scenes are synced, and other library kinds pass only while libraries are synced.
    if (kind == libmsg::kKindCurrentScene || kind == libmsg::kKindFxRack || kind == libmsg::kKindGeqRack) return true;
    if (kind == 0) return m_scenesSynced.load(std::memory_order_acquire);
    return libmsg::IsLibraryKind(kind) && m_librariesSynced.load(std::memory_order_acquire);
}

std::unique_ptr<CEmuMsgParser> CConsoleLink::NewLibEditParser(std::int32_t)
{
    return std::make_unique<CLibEditMsgParser>();
}

std::unique_ptr<CEmuMsgParser> CConsoleLink::NewLibMsgParser()
{
    // Like the unit-list parser, this one keeps the library pointer read at creation, which may be
    // null.
    return std::make_unique<CLibMsgParser>(m_libraries.load(std::memory_order_acquire));
}

SEmuPrmMap CConsoleLink::ConsoleSysExAddressToParam(std::int32_t packedAddress) const
{
    const sysex::SSysExParam p = sysex::SysExToConsoleParam(sysex::UnpackSysExAddress(packedAddress), LiveView());
    // An unmapped address gives id -1, while its type and size still pass through.
    return {p.id == prm::kNoAddress ? -1 : static_cast<std::int32_t>(p.id), p.type, p.size};
}

SEmuPrmMap CConsoleLink::UnitSysExAddressToParam(std::int32_t device, std::int32_t packedAddress) const
{
    const sysex::SUnitSysExParam p = sysex::SysExToUnitParam(device, sysex::UnpackSysExAddress(packedAddress));
    // Unit addresses pass their id through unchanged, with no -1 substitution for a missing
    // mapping.
    return {static_cast<std::int32_t>(p.id), p.type, p.size};
}

std::int32_t CConsoleLink::DecodeConsoleValue(std::int32_t value, std::int32_t type) const
{
    return sysex::DecodeWireValue(value, type);
}

void ApplyConsoleDataSet(const SLinkDataSet& dataSet)
{
    // The data set is applied against the live store, and each parameter id and value that the
    // applier passes to the callback goes to the emulator.
    sysex::ApplyConsoleDataSet(dataSet.packedAddress, dataSet.data, GetCurrentPrmRW(), [](prm::Address id, std::int32_t value) {
        EmuSetPrmFromConsole(static_cast<std::int32_t>(id), value);
    });
}

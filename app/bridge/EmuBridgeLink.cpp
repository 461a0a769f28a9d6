#include "app/bridge/EmuBridgeState.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmRW.h"
#include "framework/LCmdMessageOwning.h"
#include "framework/LThreadMsgHandler.h"

// Values, settings and library parsers of the console link.

using emu_bridge::Console;
using emu_bridge::InputLink;
using emu_bridge::kMixFlags;
using emu_bridge::kSysFlags;
using emu_bridge::SysAddress;

namespace {

// The one system setting the console never sends to us.
constexpr std::int32_t kNeverFromConsole = SysAddress(0x32);
// The system settings sent on connection, in their fixed order.
constexpr int kSentSystemSettings[] = {0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x02, 0x03, 0x24, 0x25};
// The scene's monitor parameters 1 to 15 follow them.
constexpr int kLastSentMonitorParam = 0x0F;

// The areas (top byte) of the library and unit-list messages.
constexpr std::uint32_t kAreaLibMessage = 0x20;
constexpr std::uint32_t kAreaLibEdit = 0x23;
constexpr std::uint32_t kAreaUnitList = 0x30;
constexpr std::int32_t kEntryAckOk = 1;

// One parser being filled per slot; touched on the MIDI input thread, and
// by EmuDiscardParsers once no read call runs.
struct SParserSlots {
    std::unique_ptr<CEmuMsgParser> unit;    // personal-mixer library message and reply
    std::unique_ptr<CEmuMsgParser> library; // library entries and ZIRA unit lists
    std::unique_ptr<CEmuMsgParser> edit;    // library edits
};
constinit SParserSlots g_slots{};

std::uint32_t High(std::int32_t address) { return static_cast<std::uint32_t>(address) >> 24; }

// A parser that completed goes to the main frame, which applies it; the
// message owns it, so it goes also when the frame is gone before dispatch.
void PostParser(std::int32_t message, std::unique_ptr<CEmuMsgParser> parser)
{
    LThreadMsgHandler* frame = emu_bridge::InputFrame();
    if (frame == nullptr || parser == nullptr) return;
    (void)PostOwned(*frame, message, 0, std::move(parser));
}

// The part field of a message address: bits 16-23 (above them the port or
// area); each parser kind takes the bits of it that it counts.
std::int32_t PartOf(std::int32_t address) { return (address >> 16) & 0xFF; }

std::int32_t PackedOffset(std::int32_t address) { return ((address >> 8) & 0x7F) * 128 + (address & 0x7F); }

// Starting deletes the slot's parser first; with no parser the feed is not taken.
template <class Factory>
bool Feed(std::unique_ptr<CEmuMsgParser>& slot, bool starts, Factory&& factory, std::int32_t part,
          std::int32_t address, const std::uint8_t* data, std::int32_t length, std::int32_t message)
{
    if (starts) {
        slot.reset();
        slot = factory();
    }
    if (slot == nullptr) return false;
    switch (slot->Feed(part, PackedOffset(address), data, length)) {
    case CEmuMsgParser::kConsumed:
        return true;
    case CEmuMsgParser::kComplete:
        PostParser(message, std::move(slot));
        return true;
    default:
        return false;
    }
}

} // namespace

namespace emu_bridge {

void ResetParserSlots() { EmuDiscardParsers(); }

} // namespace emu_bridge

void EmuDiscardParsers()
{
    g_slots.edit.reset();
    g_slots.library.reset();
    g_slots.unit.reset();
}

// ---------------------------------------------------- values from the console link

SEmuPrmMap EmuMapConsoleAddress(std::int32_t packedAddress)
{
    CEmuLinkServices* link = InputLink();
    return link ? link->ConsoleSysExAddressToParam(packedAddress) : SEmuPrmMap{};
}

SEmuPrmMap EmuMapUnitAddress(std::int32_t device, std::int32_t packedAddress)
{
    CEmuLinkServices* link = InputLink();
    return link ? link->UnitSysExAddressToParam(device, packedAddress) : SEmuPrmMap{};
}

bool EmuDecodeConsoleValue(std::int32_t address, std::int32_t type, std::int32_t& value)
{
    if (address == -1 || address == kNeverFromConsole) return false;
    if (CEmuLinkServices* link = InputLink()) {
        value = link->DecodeConsoleValue(value, type);
    }
    return true;
}

bool EmuDecodeUnitValue(std::int32_t type, std::int32_t& value)
{
    if (CEmuLinkServices* link = InputLink()) {
        value = link->DecodeConsoleValue(value, type);
    }
    return true;
}

void EmuSetPrmFromConsole(std::int32_t address, std::int32_t value)
{
    if (High(address) == prm::kBlockSys) {
        if (Console().systemFromConsole) (void)SetPrmWithFlags(*Console().systemFromConsole, address, value, kSysFlags);
    } else if (Console().liveMix) {
        (void)SetPrmWithFlags(*Console().liveMix, address, value, kMixFlags);
    }
}

// Area 12 carries indicator values, areas 11 and 13 nothing to keep; every
// other value is applied to the unit's image without going back.
void EmuSetUnitPrm(std::int32_t address, std::int32_t value)
{
    const std::uint32_t a = static_cast<std::uint32_t>(address);
    switch (zkt09::AreaOf(a)) {
    case zkt09::kAreaCommand:
    case zkt09::kAreaError:
        break;
    case zkt09::kAreaIndicator:
        if (CTargetZKT09Server* server = GetTargetZKT09Server()) {
            server->PostIndicator(zkt09::PortOf(a), zkt09::UnitOf(a), value);
        }
        break;
    default:
        (void)GetRemoteZKT09PrmRW().SetClamped(a, value);
        break;
    }
}

void EmuSendSystemSettings()
{
    CEmuLinkServices* link = InputLink();
    if (link == nullptr) return;
    if (Console().systemStore) {
        for (const int param : kSentSystemSettings) {
            const std::int32_t address = SysAddress(param);
            link->SendConsoleParam(address, Console().systemStore->Get(address));
        }
    }
    CPrmRW& scene = GetCurrentPrmRW();
    for (int p = 1; p <= kLastSentMonitorParam; ++p) {
        const auto address = static_cast<std::int32_t>(prm::MakeAddress(prm::kBlockMonitor, 0, 0, p));
        link->SendConsoleParam(address, scene.Get(address));
    }
}

std::int32_t EmuCurrentSceneNumber()
{
    return Console().libraries ? Console().libraries->GetCurrentSceneNumber() : -1;
}

// ------------------------------------------------------------------ parser feeds

bool EmuFeedUnitLibReply(std::int32_t device, std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    CEmuLinkServices* link = InputLink();
    const bool starts = (address & 0xF0FFFF) == 0x200000;
    const std::int32_t port = (address >> 24) & 0x7F;
    auto make = [&] { return link ? link->NewUnitLibReplyParser(port, device) : nullptr; };
    return Feed(g_slots.unit, starts, make, PartOf(address), address, data, length, kMsgUnitLibReply);
}

bool EmuFeedUnitLibMessage(std::int32_t device, std::int32_t address, const std::uint8_t* data,
                           std::int32_t length)
{
    CEmuLinkServices* link = InputLink();
    const bool starts = (address & 0xF0FFFF) == 0x100000;
    const std::int32_t port = (address >> 24) & 0x7F;
    auto make = [&] { return link ? link->NewUnitLibMsgParser(port, device) : nullptr; };
    return Feed(g_slots.unit, starts, make, PartOf(address), address, data, length, kMsgUnitLibMessage);
}

bool EmuFeedUnitList(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (High(address) != kAreaUnitList) return false;
    CEmuLinkServices* link = InputLink();
    const bool starts = (address & 0xFF00FFFF) == 0x30000000;
    auto make = [&] { return link ? link->NewZiraUnitListParser() : nullptr; };
    return Feed(g_slots.library, starts, make, PartOf(address), address, data, length, kMsgUnitList);
}

bool EmuFeedLibEdit(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (High(address) != kAreaLibEdit) return false;
    CEmuLinkServices* link = InputLink();
    const std::int32_t kind = (address >> 16) & 0xFF;
    const bool starts = (address & 0xFF01FFFF) == 0x23000000 && link != nullptr && link->IsValidLibKind(kind);
    auto make = [&] { return link ? link->NewLibEditParser(kind) : nullptr; };
    return Feed(g_slots.edit, starts, make, PartOf(address), address, data, length, kMsgLibEdit);
}

bool EmuFeedLibMessage(std::int32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (High(address) != kAreaLibMessage) return false;
    CEmuLinkServices* link = InputLink();
    const bool starts = (address & 0xFF01FFFF) == 0x20000000;
    auto make = [&] { return link ? link->NewLibMsgParser() : nullptr; };
    return Feed(g_slots.library, starts, make, PartOf(address), address, data, length, kMsgLibEntry);
}

bool EmuFeedLibMessageAt(std::int32_t firstAddress, std::int32_t address, const std::uint8_t* data,
                         std::int32_t length)
{
    CEmuLinkServices* link = InputLink();
    const bool starts = address == firstAddress;
    auto make = [&] { return link ? link->NewLibMsgParser() : nullptr; };
    return Feed(g_slots.library, starts, make, PartOf(address), address, data, length, kMsgLibEntry);
}

void EmuApplyLibEdit(CEmuMsgParser* parser)
{
    if (parser == nullptr) return;
    parser->Apply();
    // Always ok: the console ends its transfer on a 0, and an entry this side
    // cannot keep is no fault of the transfer.
    if (Console().link) Console().link->SendLibEntryAck(parser->GetLibKind(), parser->GetEntry(), kEntryAckOk);
}

CEmuMsgParser* EmuPostedParser(std::intptr_t lParam) { return BorrowPayload<CEmuMsgParser>(lParam); }

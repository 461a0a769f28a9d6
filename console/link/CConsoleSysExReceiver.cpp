/*
 * Recognises each received system-exclusive body and sends it on. An identity reply is posted at
 * once. A PUT1 from the console or a KP-9 unit is checked, its address is packed into one word,
 * and it is handed to the routing the main thread installed. Each routing tries the recognisers in
 * a fixed order; each recogniser posts its result and answers whether it took the message. A data
 * set that none takes is posted raw, except that unit data sets are split into parameters here
 * using only the unit map.
 */
#include "console/link/CConsoleSysExReceiver.h"

#include "console/link/UnitSysExMap.h"

#include <algorithm>
#include <array>

namespace {

using namespace sysex;

// PUT1 addresses as packed words: body bytes 6 to 9, each in its own 8-bit field, so 0F 7F 7F 00
// gives kAlarmAddress.
constexpr std::int32_t kAlarmAddress = 0x0F7F7F00;
constexpr std::int32_t kMeterDataAddress = 0x10100100;
constexpr std::int32_t kZiraPortA = 0x10007100;
constexpr std::int32_t kZiraPortB = 0x10007200;
constexpr std::int32_t kControlFirst = 0x22000000;
constexpr std::int32_t kControlLast = 0x22000004;
constexpr std::int32_t kSceneNumber = 0x22000008;
constexpr std::int32_t kLockFlags = 0x22000010;
// The least data a ZIRA port record and the lock flags need.
constexpr std::int32_t kZiraInfoBytes = 45;
constexpr std::int32_t kLockFlagBytes = 13;

// Bytes 2 to 8 of an identity reply; byte 1 is the device and bytes 9 to 12 the revision.
constexpr std::array<std::uint8_t, 7> kIdentityTail{0x06, 0x02, kManufacturer, kModelConsole, 0x02, 0x00, 0x01};

// The top byte of a packed address is its area: 0x20123456 gives 0x20.
int AreaByte(std::int32_t packed) { return (packed >> 24) & 0x7F; }

bool IsLibraryArea(std::int32_t packed, int area) { return AreaByte(packed) == area; }

} // namespace

bool ParseIdentityReply(std::span<const std::uint8_t> body, SIdentityReply& reply) noexcept
{
    // Any other body, of 13 bytes or not, is left for the PUT1 checks in OnSysEx.
    if (body.size() != 13 || body[0] != 0x7E) return false;
    if (!std::equal(kIdentityTail.begin(), kIdentityTail.end(), body.begin() + 2)) return false;
    reply.device = body[1];
    // The four revision bytes are joined most significant first: 00 01 02 03 gives 0x00010203.
    reply.revision = static_cast<std::int32_t>(static_cast<std::uint32_t>(body[9]) << 24 |
                                               static_cast<std::uint32_t>(body[10]) << 16 |
                                               static_cast<std::uint32_t>(body[11]) << 8 | body[12]);
    return true;
}

void CConsoleSysExReceiver::OnSysEx(std::span<const std::uint8_t> body)
{
    SIdentityReply identity;
    // Identity replies are tried before the routing is read, so they are posted even while no
    // routing is installed.
    if (ParseIdentityReply(body, identity)) {
        (void)m_poster.Post(kMsgIdentityReply, identity.device, identity.revision);
        return;
    }
    // A PUT1 needs the manufacturer byte, two zero bytes and a known model. Only console messages
    // must carry this console's device byte; for a unit, byte 1 is its unit number.
    if (body.size() < 7 || body[0] != kManufacturer) return;
    if (body[2] != 0 || body[3] != 0) return;
    const std::uint8_t model = body[4];
    if (model != kModelConsole && model != kModelUnit) return;
    if (model == kModelConsole && body[1] != GetDeviceByte()) return;
    // A body shorter than kMinPut1Length is dropped before the address bytes are read; at exactly
    // that length the data length is zero.
    if (body[5] != kCmdPut1 || body.size() < static_cast<std::size_t>(kMinPut1Length)) return;
    // Every byte of a body is below 0x80 (the parser ends a message at any status byte).
    const std::int32_t packed = body[6] << 24 | body[7] << 16 | body[8] << 8 | body[9];
    const std::uint8_t* data = body.data() + kDataOffset;
    const auto length = static_cast<std::int32_t>(body.size()) - kMinPut1Length;
    // The routing is read once per message, so a state change on the main thread applies from the
    // next message; with none installed the message is dropped.
    CLinkSyncRouting* routing = GetRouting();
    if (routing == nullptr) return;
    // The last byte is the checksum; it is not checked.
    if (model == kModelConsole) {
        routing->OnConsoleData(*this, packed, data, length);
    } else {
        routing->OnUnitData(*this, body[1], packed, data, length);
    }
}

void CConsoleSysExReceiver::OnPolyPressure(std::int32_t status, std::int32_t key, std::int32_t value)
{
    // Status A0, key 0x10 and value 0x7F give 0xA0107F; the key and the value keep 7 bits each.
    m_hooks.OnMeterWord((status & 0xFF) << 16 | (key & 0x7F) << 8 | (value & 0x7F));
}

// --------------------------------------------------------------------- routings

void CLinkRoutingOnline::OnConsoleData(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                       std::int32_t length)
{
    using namespace linkrx;
    if (packed == kAlarmAddress) {
        // An alarm with no data byte is not taken here and falls through to the recognisers below.
        if (length >= 1) {
            (void)rx.Poster().Post(kMsgConsoleAlarm, data[0], 0);
            return;
        }
    }
    // The order decides which recogniser sees an address first. The library areas are taken only
    // when their hook accepts; otherwise the message falls through.
    if (ReceiveZiraPortInfo(rx, packed, data, length)) return;
    if (IsLibraryArea(packed, 0x20) && rx.Hooks().FeedLibEntry(packed, data, length)) return;
    if (IsLibraryArea(packed, 0x23) && rx.Hooks().FeedLibEdit(packed, data, length)) return;
    // With all true this also covers the entry acknowledgements, the scene number and the lock
    // flags.
    if (ReceiveControlValue(rx, packed, data, length, true)) return;
    if (packed == kMeterDataAddress) {
        rx.Hooks().OnMeterData(data, length);
        return;
    }
    if (IsLibraryArea(packed, 0x30) && rx.Hooks().FeedList(packed, data, length)) return;
    // Whatever no recogniser took goes to the main thread as a raw data set.
    ApplyReceivedParams(rx, packed, data, length);
}

void CLinkSyncRouting::RouteUnitData(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed,
                                     const std::uint8_t* data, std::int32_t length)
{
    // A unit message counts as a library message when the hook takes it; otherwise it is split
    // into parameters on this thread.
    if (rx.Hooks().FeedUnitLibrary(unit, packed, data, length)) return;
    linkrx::ApplyReceivedUnitParams(rx, unit, packed, data, length);
}

void CLinkRoutingOnline::OnUnitData(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed,
                                    const std::uint8_t* data, std::int32_t length)
{
    RouteUnitData(rx, unit, packed, data, length);
}

void CLinkRoutingTransfer::OnConsoleData(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                                         std::int32_t length)
{
    using namespace linkrx;
    const std::int32_t library = GetExpectedLibrary();
    // Later frames of an entry have other addresses, so m_entryActive keeps them going to the
    // entry parser until it refuses one. The refused message then goes through the checks below.
    // An unset library address (kNone) never starts an entry.
    if ((packed == library && library != kNone) || m_entryActive) {
        m_entryActive = rx.Hooks().FeedLibEntryAt(library, packed, data, length);
        if (m_entryActive) return;
    }
    // This routing has no alarm or meter recogniser, so such messages end as data sets unless they
    // match the expected block.
    if (ReceiveControlValue(rx, packed, data, length, true)) return;
    if (ReceiveZiraPortInfo(rx, packed, data, length)) return;
    if (ReceiveBlock(rx, GetExpectedBlock(), packed, data, length)) return;
    if (IsLibraryArea(packed, 0x30) && rx.Hooks().FeedList(packed, data, length)) return;
    ApplyReceivedParams(rx, packed, data, length);
}

void CLinkRoutingTransfer::OnUnitData(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed,
                                      const std::uint8_t* data, std::int32_t length)
{
    RouteUnitData(rx, unit, packed, data, length);
}

// ------------------------------------------------------------------ recognisers

namespace linkrx {

bool ReceiveLibEntryAck(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    // The mask keeps the area and the low two bytes, so 21 kk 00 00 passes for any kind kk. The
    // second word is the 14-bit entry number: data 01 05 gives 133.
    if ((packed & 0xFF00FFFF) != 0x21000000 || length < 3) return false;
    const std::int32_t kind = (packed >> 16) & 0x7F;
    (void)rx.Poster().Post(kMsgLibEntryAck, kind << 8 | data[2], data[0] << 7 | data[1]);
    return true;
}

bool ReceiveCurrentSceneNumber(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data,
                               std::int32_t length)
{
    // Two 7-bit bytes, high first: 01 00 gives scene 128.
    if (packed != kSceneNumber || length < 2) return false;
    (void)rx.Poster().Post(kMsgSceneFromConsole, data[0] << 7 | data[1], 0);
    return true;
}

bool ReceiveLockFlags(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    if (packed != kLockFlags || length < kLockFlagBytes) return false;
    std::int32_t word = 0;
    for (int i = 0; i < kLockFlagBytes; ++i) {
        // Each non-zero flag byte sets its own bit: bytes 0 and 3 set give word 9.
        if (data[i] != 0) word |= 1 << i;
    }
    (void)rx.Poster().Post(kMsgLockFlags, 0, word);
    return true;
}

bool ReceiveControlValue(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data, std::int32_t length,
                         bool all)
{
    // The five control addresses each carry one value byte, which is posted with its address.
    if (packed >= kControlFirst && packed <= kControlLast && length >= 1) {
        (void)rx.Poster().Post(kMsgControlValue, data[0], packed);
        return true;
    }
    // Both routings here pass true.
    if (!all) return false;
    return ReceiveLibEntryAck(rx, packed, data, length) || ReceiveCurrentSceneNumber(rx, packed, data, length) ||
           ReceiveLockFlags(rx, packed, data, length);
}

SLinkZiraRecord BuildZiraPortRecord(const std::uint8_t* b) noexcept
{
    SLinkZiraRecord record{};
    // A wire byte 0x7F stands for 0xFF in the record's first field.
    record[0] = b[0] == 0x7F ? 0xFF : b[0];
    record[1] = b[1];
    record[2] = b[2];
    // Bytes 3 to 7 are skipped. Bytes 8 to 44 fill record bytes 3 to 39 in runs of 20, 1 and 16,
    // which makes 40 bytes out of 45.
    std::copy(b + 8, b + 28, record.begin() + 3);
    record[23] = b[28];
    std::copy(b + 29, b + 45, record.begin() + 24);
    return record;
}

bool ReceiveZiraPortInfo(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    if ((packed != kZiraPortA && packed != kZiraPortB) || length < kZiraInfoBytes) return false;
    // Port A is posted as 0 and port B as 1; the record's ownership passes to the poster.
    auto record = std::make_unique<SLinkZiraRecord>(BuildZiraPortRecord(data));
    (void)rx.Poster().PostZiraRecord(packed == kZiraPortA ? 0 : 1, std::move(record));
    return true;
}

bool ReceiveBlock(CConsoleSysExReceiver& rx, std::int32_t expected, std::int32_t packed, const std::uint8_t* data,
                  std::int32_t length)
{
    // No block is expected while the address is kNone; otherwise only an exact address match is
    // taken.
    if (expected == CLinkRoutingTransfer::kNone || packed != expected) return false;
    ApplyReceivedParams(rx, packed, data, length);
    (void)rx.Poster().Post(kMsgBlockDone, length, packed);
    return true;
}

void ApplyReceivedParams(CConsoleSysExReceiver& rx, std::int32_t packed, const std::uint8_t* data, std::int32_t length)
{
    // An empty or negative length posts nothing. The set holds its own copy of the bytes, and its
    // ownership passes to the poster.
    if (length <= 0) return;
    auto set = std::make_unique<SLinkDataSet>();
    set->packedAddress = packed;
    set->data.assign(data, data + length);
    (void)rx.Poster().PostDataSet(std::move(set));
}

void ApplyReceivedUnitParams(CConsoleSysExReceiver& rx, std::int32_t unit, std::int32_t packed,
                             const std::uint8_t* data, std::int32_t length)
{
    // The linear address moves on by each parameter's size, so the map is asked at every
    // parameter's own address.
    std::int32_t linear = UnpackSysExAddress(packed);
    std::int32_t at = 0;
    while (at < length) {
        const SUnitSysExParam p = SysExToUnitParam(unit, linear);
        // The walk stops where the map gives no size, or where a parameter would run past the
        // data: sizes 2, 2 and 2 over 5 bytes post two parameters and leave one byte.
        if (p.size == 0 || length - at < p.size) break;
        // An id of all ones is a gap: nothing is posted, but its bytes are still stepped over.
        if (p.id != 0xFFFFFFFFu) {
            const std::int32_t value = DecodeWireValue(ReadWireNumber(data + at, p.size), p.type);
            (void)rx.Poster().Post(kMsgUnitPrm, static_cast<std::intptr_t>(p.id), value);
        }
        linear += p.size;
        at += p.size;
    }
}

} // namespace linkrx

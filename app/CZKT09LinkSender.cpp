/*
 * Connects the unit model to the console link. Construction registers the sender as the global
 * sends hook and the unit-parameter reader, and destruction removes them. Values, bulk entries
 * built from unit images converted to bulk mode, memory names, bulk requests and unit lists all go
 * out through the link. Data coming from the console device is never sent back.
 */
#include "app/CZKT09LinkSender.h"

#include "app/CConsoleLink.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/link/CMidiDevInfo.h"

#include <vector>

using namespace zkt09;

namespace {

// Data made by the console itself is never sent back.
constexpr int kDeviceConsole = 1;
constexpr std::int32_t kOriginHere = -1;
constexpr int kModelKP9 = 5;

// The unit's data of a bulk kind in the byte order the unit takes; empty for another kind.
std::vector<std::uint8_t> BulkData(int port, int unit, int kind)
{
    CZKT09Model* model = GetZKT09Model();
    const std::uint8_t* image = model != nullptr ? model->Current().GetUnitImage(port, unit) : nullptr;
    if (image == nullptr) return {};
    switch (kind) {
    case CZKT09LinkSends::kBulkImage: {
        std::vector<std::uint8_t> data(image, image + kImageSize);
        (void)InitZKT09UnitImage(data.data(), kModeBulk, nullptr);
        return data;
    }
    case CZKT09LinkSends::kBulkMixPart:
    case CZKT09LinkSends::kBulkMemory: {
        std::vector<std::uint8_t> data(image, image + kMixPartSize);
        (void)InitZKT09MixPart(data.data(), kModeBulk);
        return data;
    }
    case CZKT09LinkSends::kBulkSystemPart: {
        std::vector<std::uint8_t> data(image + kMixPartSize, image + kImageSize);
        (void)InitZKT09SystemPart(data.data(), kModeBulk, nullptr);
        return data;
    }
    default: return {};
    }
}

// The units' values the link reads, from the store of every unit's image.
std::int32_t ReadUnitParam(std::uint32_t id) { return GetRemoteZKT09PrmRW().Get(id); }

} // namespace

CZKT09LinkSender::CZKT09LinkSender(CConsoleLink& link) noexcept : m_link(link)
{
    SetZKT09LinkSends(this);
    SetZKT09UnitParamReader(&ReadUnitParam);
}

CZKT09LinkSender::~CZKT09LinkSender()
{
    // The reader is cleared every time. The sends hook is cleared only if it is still this sender,
    // so a newer sender keeps its registration.
    SetZKT09UnitParamReader(nullptr);
    if (GetZKT09LinkSends() == this) SetZKT09LinkSends(nullptr);
}

void CZKT09LinkSender::SendValue(prm::Address address, std::int32_t value) { (void)m_link.SendUnitParam(address, value); }

void CZKT09LinkSender::SendBulk(int port, int unit, int kind, int entry, int device)
{
    if (device == kDeviceConsole) return;
    const std::vector<std::uint8_t> data = BulkData(port, unit, kind);
    // Empty data, from an unknown kind or a missing image, sends nothing.
    if (!data.empty()) (void)m_link.SendUnitLibEntry(port, unit, kind, entry, data, kOriginHere);
}

void CZKT09LinkSender::SendMemoryName(int port, int unit, int entry, const char* name16, int device)
{
    // A null name sends nothing.
    if (device == kDeviceConsole || name16 == nullptr) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name16);
    (void)m_link.SendUnitLibEntry(port, unit, kBulkMemoryName, entry, {bytes, kMemoryNameLength}, kOriginHere);
}

// The entry travels in the request's address (bytes 2-3, 7 bits each).
void CZKT09LinkSender::RequestBulk(int port, int unit, int kind, int entry)
{
    const CZKT09MidiDevInfo device(port, unit);
    // The entry is split into two 7-bit bytes ORed onto the kind's address. For example, entry 300
    // puts 2 into bits 8-14 and 44 into bits 0-6; entries 0-16383 fit.
    const std::int32_t address = device.GetLibMsgAddress(kind) | ((entry >> 7) & 0x7F) << 8 | (entry & 0x7F);
    (void)m_link.SendUnitGET1(device.GetDeviceByte(), address, 0);
}

void CZKT09LinkSender::SendUnitList(int port) { (void)m_link.SendUnitList(port, kModelKP9, kOriginHere); }

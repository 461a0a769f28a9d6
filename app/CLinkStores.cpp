/*
 * Connects the link's library entries to the console's scene and library managers, and keeps the
 * ZIRA unit lists and KP-9 unit images received over the link. Reads and stores go through the
 * library manager found for the kind, except kind 64, the current mix, which is built from the
 * scene image plus the current scene's name and info. While the synchronisation manager holds a
 * command, stores are handed to it instead of written. Unit records are kept in host order and
 * converted to and from the big-endian wire form only at the edges.
 */
#include "app/CLinkStores.h"

#include "console/library/CLibDataScene.h"
#include "console/library/CLibManager.h"
#include "console/library/CPrmSyncManager.h"
#include "console/params/CSceneRW.h"
#include "console/screens/scene/CSceneManager.h"

#include <algorithm>
#include <cstring>

namespace {

// A unit record: a 32-bit device id, the 16-bit unit number, a 16-bit
// model field, then four bytes as stored. The wire carries the first three
// fields big-endian; memory holds them in host order.
constexpr std::size_t kUnitNumberOffset = 4;

// Reads a 16-bit field in host order; memcpy avoids reading through a misaligned pointer.
std::uint16_t Read16(const std::uint8_t* p)
{
    std::uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bytes 0–3 are the id, 4–5 the unit and 6–7 the model, each big-endian on the wire; bytes 8–11
// are copied unchanged. E.g. wire bytes 00 2A at offset 4 store unit 42 in host order.
CEmuUnitStores::Record FromWire(const std::uint8_t* wire)
{
    CEmuUnitStores::Record r{};
    const std::uint32_t id = static_cast<std::uint32_t>(wire[0]) << 24 | wire[1] << 16 | wire[2] << 8 | wire[3];
    const auto unit = static_cast<std::uint16_t>(wire[4] << 8 | wire[5]);
    const auto model = static_cast<std::uint16_t>(wire[6] << 8 | wire[7]);
    std::memcpy(r.data(), &id, 4);
    std::memcpy(r.data() + 4, &unit, 2);
    std::memcpy(r.data() + 6, &model, 2);
    std::copy(wire + 8, wire + 12, r.begin() + 8);
    return r;
}

// The inverse of FromWire: appends 12 bytes to out, the three fields most significant byte first,
// then the last four bytes as kept.
void ToWire(const CEmuUnitStores::Record& r, std::vector<std::uint8_t>& out)
{
    std::uint32_t id = 0;
    std::uint16_t unit = 0;
    std::uint16_t model = 0;
    std::memcpy(&id, r.data(), 4);
    std::memcpy(&unit, r.data() + 4, 2);
    std::memcpy(&model, r.data() + 6, 2);
    const std::uint8_t head[8] = {static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
                                  static_cast<std::uint8_t>(id >> 8),  static_cast<std::uint8_t>(id),
                                  static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit),
                                  static_cast<std::uint8_t>(model >> 8), static_cast<std::uint8_t>(model)};
    out.insert(out.end(), head, head + 8);
    out.insert(out.end(), r.begin() + 8, r.end());
}

} // namespace

bool CLinkLibraryStore::ReadCurrentMix(SLinkEntry& out) const
{
    if (m_current == nullptr) return false;
    const prm::MixSceneSpan image = m_current->GetImage();
    out.empty = false;
    out.data.assign(image.begin(), image.end());
    // The buffer is resized to the entry size: a shorter image is zero-padded and a longer one
    // cut, so the name and info can be copied in at their offsets.
    out.data.resize(kMixEntrySize, 0);
    // The image is followed by the current scene's name and info.
    if (const CSceneManager* scenes = GetSceneManager()) {
        const scene::SCurrentScene& record = scenes->GetCurrent();
        std::copy(record.name.begin(), record.name.end(), out.data.begin() + SLibScenePrm::kNameOffset);
        std::copy(record.info.begin(), record.info.end(), out.data.begin() + SLibScenePrm::kInfoOffset);
    }
    return true;
}

bool CLinkLibraryStore::StoreCurrentMix(const SLinkEntry& in)
{
    if (in.empty) return false;
    // With a synchronisation command held, the bytes go to the synchronisation manager, and the
    // store counts as done only if at least the synchroniser's image size arrived.
    if (CPrmSyncManager* sync = GetPrmSyncManager(); sync != nullptr && sync->GetCommand() != nullptr) {
        sync->ReceiveCurrentScene(in.data.data(), in.data.size());
        return in.data.size() >= CCmdPrmSynchronizer::kImageSize;
    }
    // A direct load needs the live-mix target and exactly the entry size; only the first
    // kMixSceneSize bytes are loaded, so the name and info part is not applied here.
    if (m_liveMix == nullptr || in.data.size() != kMixEntrySize) return false;
    // The copy keeps the received bytes apart from the image being replaced.
    std::vector<std::uint8_t> image(in.data.begin(), in.data.begin() + prm::kMixSceneSize);
    m_liveMix->LoadImage(prm::MixSceneSpan(image.data(), prm::kMixSceneSize));
    return true;
}

bool CLinkLibraryStore::ReadEntry(std::int32_t kind, std::int32_t entry, SLinkEntry& out)
{
    out = SLinkEntry{};
    // The current mix has only entry 0.
    if (kind == kCurrentMix) return entry == 0 && ReadCurrentMix(out);
    CLibManager* manager = CLibManager::Find(kind);
    if (manager == nullptr || !manager->IsValidEntry(entry)) return false;
    std::vector<std::uint8_t> form;
    // A valid entry whose raw form cannot be read is reported as read, but as an empty entry.
    if (manager->GetRawEntry(entry, form) != lib::kResultOK) return true;
    out.empty = false;
    out.locked = manager->GetData().IsLocked(entry);
    out.data = std::move(form);
    return true;
}

bool CLinkLibraryStore::StoreEntry(std::int32_t kind, std::int32_t entry, const SLinkEntry& in)
{
    if (kind == kCurrentMix) return entry == 0 && StoreCurrentMix(in);
    // While synchronising, the kind has to map to a sync slot; an empty entry only marks that slot
    // as received.
    if (CPrmSyncManager* sync = GetPrmSyncManager(); sync != nullptr && sync->GetCommand() != nullptr) {
        const int slot = lib::SyncSlotOfLibrary(kind);
        if (slot < 0) return false;
        if (in.empty) {
            sync->MarkLibraryReceived(slot);
        } else {
            sync->ReceiveLibraryEntry(slot, entry, in.data.data(), in.data.size(), in.locked);
        }
        return true;
    }
    CLibManager* manager = CLibManager::Find(kind);
    if (manager == nullptr || !manager->IsValidEntry(entry)) return false;
    if (in.empty) {
        // Clearing an entry that does not exist still counts as stored.
        const int cleared = manager->Clear(entry, kLinkOrigin);
        return cleared == lib::kResultOK || cleared == lib::kResultNotExist;
    }
    if (manager->SetRaw(entry, in.data.data(), in.data.size(), kLinkOrigin) != lib::kResultOK) return false;
    // The lock is set only after a successful write and only when the entry is not already locked;
    // its result is ignored, and an incoming unlocked entry does not remove an existing lock.
    if (in.locked && !manager->GetData().IsLocked(entry)) (void)manager->Lock(entry, true, kLinkOrigin);
    return true;
}

void CEmuUnitStores::ResetZiraSplitDevices()
{
    // Drops both ports' lists and every unit image.
    for (auto& list : m_lists) list.clear();
    m_images.clear();
}

void CEmuUnitStores::StoreZiraUnitList(std::int32_t port, std::int32_t model, std::span<const std::uint8_t> data,
                                       std::int32_t count)
{
    // Only KP-9 lists are kept.
    if (model != kModelKP9) return;
    // Port 0 uses the first list; any other port uses the second.
    std::vector<Record>& list = m_lists[port == 0 ? 0 : 1];
    list.clear();
    // The count is raised to at least 0 and limited to the whole records in data; e.g. count 5
    // with 40 bytes keeps 3 records and ignores the 4 bytes left over.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), data.size() / kUnitRecord);
    for (std::size_t i = 0; i < n; ++i) list.push_back(FromWire(data.data() + i * kUnitRecord));
}

const std::vector<CEmuUnitStores::Record>& CEmuUnitStores::UnitList(std::int32_t port) const
{
    return m_lists[port == 0 ? 0 : 1];
}

std::vector<std::uint8_t> CEmuUnitStores::WireUnitList(std::int32_t port) const
{
    std::vector<std::uint8_t> out;
    for (const Record& r : UnitList(port)) ToWire(r, out);
    return out;
}

std::vector<std::int32_t> CEmuUnitStores::UnitIds(std::int32_t port) const
{
    std::vector<std::int32_t> ids;
    // Only the low seven bits of each unit number are returned.
    for (const Record& r : UnitList(port)) ids.push_back(Read16(r.data() + kUnitNumberOffset) & 0x7F);
    return ids;
}

void CEmuUnitStores::SetUnitImage(std::int32_t port, std::int32_t unit, std::span<const std::uint8_t> image)
{
    // Images of the wrong size, or with a unit outside 0–127, are ignored; a later image for the
    // same port and unit replaces the earlier one.
    if (image.size() != kUnitImageSize || unit < 0 || unit > 127) return;
    m_images[{port == 0 ? 0 : 1, unit}].assign(image.begin(), image.end());
}

const std::vector<std::uint8_t>* CEmuUnitStores::GetUnitImage(std::int32_t port, std::int32_t unit) const
{
    const auto it = m_images.find({port == 0 ? 0 : 1, unit});
    // Null when nothing was stored for that port and unit; the pointer stays valid until
    // ResetZiraSplitDevices clears the map.
    return it == m_images.end() ? nullptr : &it->second;
}

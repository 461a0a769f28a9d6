/*
 * Maps packed parameter addresses onto bytes of a fixed-layout unit image and initialises images
 * from per-parameter descriptors. Each address selects a block, a parameter row, an item and an
 * element. BlockOf gives the row table and base offset, and ItemOffset, ElementStride and MemberOf
 * turn a row into a byte pointer, bounds-checked against the image. The reader/writer classes
 * resolve through the same function, either on one image or on an array indexed by unit. Change
 * notifications are forwarded to a notifier and to senders. CZKT90PrmStore owns every unit image,
 * fills them with defaults, and installs itself globally while alive.
 */
#include "console/recorder/CZKT90PrmRW.h"

#include "console/lcd/CHMITask.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/PrmValueMode.h"
#include "console/runtime/TaskMsgBase.h"
#include "console/surface/CPrmListenerZKT90.h"

#include <algorithm>
#include <span>

namespace {

using zkt90::Image;

// Where a parameter's values live in the image.
enum class EPlace : std::uint8_t {
    kNone,     // a descriptor without storage: never resolves
    kFlat,     // at the offset, elements side by side
    kWide,     // a byte parameter kept in a 32-bit field
    kSetupRow, // setup A parameters 14-17: 4 items x 80 elements x 4 interleaved bytes
    kStatus,   // status parameters 8-11: one record of 20 bytes per item 0-3
    kTrackA,   // track record A of the item (inside setup A)
    kTrackB,   // track record B of the item (inside setup B)
    kMarker,   // marker record of the item (inside setup B)
};

// One parameter: its descriptor (range, default, type, element count), where its storage lives,
// and the byte offset used by ItemOffset.
struct SRow {
    SPrmDesc desc;
    EPlace place;
    std::uint16_t offset; // from the block's record (kFlat, kWide) or the item record
};

constexpr std::int16_t S8 = kPrmTypeS8;
constexpr std::int16_t S16 = kPrmTypeS16;
constexpr std::int16_t S32 = kPrmTypeS32;
constexpr std::int16_t U8 = kPrmTypeU8;
constexpr std::int32_t kMaxS32 = 2147483647;

// Rows are built in descriptor order lo, hi, def, type, count; the parameter number is the row's
// index in its table.
constexpr SRow Flat(std::int16_t type, std::int16_t count, std::int32_t lo, std::int32_t hi, std::int32_t def,
                    std::uint16_t offset) noexcept
{
    return {{lo, hi, def, type, count}, EPlace::kFlat, offset};
}
// A single S8 value whose field occupies four bytes; the four-byte gaps between Wide offsets in
// the tables account for this.
constexpr SRow Wide(std::int32_t lo, std::int32_t hi, std::int32_t def, std::uint16_t offset) noexcept
{
    return {{lo, hi, def, S8, 1}, EPlace::kWide, offset};
}
constexpr SRow In(EPlace place, std::int16_t type, std::int16_t count, std::int32_t lo, std::int32_t hi,
                  std::int32_t def, std::uint16_t offset) noexcept
{
    return {{lo, hi, def, type, count}, place, offset};
}
// Keeps the parameter's number and descriptor in the table while ItemOffset always returns -1 for
// it.
constexpr SRow None(std::int16_t type, std::int16_t count, std::int32_t lo, std::int32_t hi, std::int32_t def) noexcept
{
    return {{lo, hi, def, type, count}, EPlace::kNone, 0};
}

// Record offsets of the blocks in a unit image.
constexpr std::size_t kHeaderAt = 0;         // 5 bytes
constexpr std::size_t kValues1At = 5;        // 8 bytes
constexpr std::size_t kSetupAAt = 13;        // 1891 bytes
constexpr std::size_t kValues3At = 1904;     // 8 bytes
constexpr std::size_t kSetupBAt = 1912;      // 2666 bytes
constexpr std::size_t kSettingsAt = 4578;    // 24 bytes
constexpr std::size_t kStatusAt = 4602;      // 103 bytes
constexpr std::size_t kSetupRowsAt = 47;     // in setup A
constexpr std::size_t kTracksAAt = 1363;     // in setup A
constexpr std::size_t kMarkersAt = 38;       // in setup B
constexpr std::size_t kTracksBAt = 2138;     // in setup B
constexpr std::size_t kStatusItemsAt = 11;   // in the status record
// Record sizes in bytes: a track record 11, a marker record 21, a status item 20; each setup row
// item spans 80 elements times 4 bytes, 320 bytes.
constexpr std::size_t kTrackRecord = 11;
constexpr std::size_t kMarkerRecord = 21;
constexpr std::size_t kStatusItemRecord = 20;
constexpr int kSetupRowItems = 4;
constexpr int kSetupRowElements = 80;
constexpr int kStatusItems = 4;
// The asserts pin the layout: 13 + 1363 + kTrackCount * 11 = 1904 requires 48 tracks, 1912 + 2138
// + 528 = 4578 agrees, 38 + kMarkerCount * 21 = 2138 requires 100 markers, and 4602 + 11 + 80 + 12
// is the image size.
static_assert(kSetupAAt + kTracksAAt + zkt90::kTrackCount * kTrackRecord == kValues3At);
static_assert(kSetupRowsAt + kSetupRowItems * kSetupRowElements * 4 + 32 + 4 == kTracksAAt);
static_assert(kSetupBAt + kTracksBAt + zkt90::kTrackCount * kTrackRecord == kSettingsAt);
static_assert(kMarkersAt + zkt90::kMarkerCount * kMarkerRecord == kTracksBAt);
static_assert(kStatusAt + kStatusItemsAt + kStatusItems * kStatusItemRecord + 12 == zkt90::kImageSize);

// Offsets 0, 1, 2 and 3-4 fill the five header bytes; the last row has two U8 elements.
constexpr SRow kHeader[] = {
    Flat(S8, 1, 0, 1, 1, 0),
    Flat(S8, 1, 0, 1, 0, 1),
    Flat(S8, 1, -1, 8, -1, 2),
    Flat(U8, 2, 0, 255, 0, 3),
};

// Shared by blocks 1 and 3: two S32 values filling each eight-byte block.
constexpr SRow kTwoValues[] = {
    Flat(S32, 1, 0, kMaxS32, 0, 0),
    Flat(S32, 1, 0, kMaxS32, 0, 4),
};

// Setup A; setup B has parameters 0-7 of it.
constexpr SRow kSetup[] = {
    Flat(S8, 16, 0, 127, 0, 0),
    Flat(S32, 1, 0, kMaxS32, 0, 16),
    Flat(S32, 1, 0, kMaxS32, 0, 20),
    Flat(S32, 1, 0, kMaxS32, 0, 24),
    Wide(0, 2, 0, 28),
    Wide(0, 2, 0, 32),
    Flat(S8, 1, 0, 2, 0, 36),
    Flat(S8, 1, 0, 4, 0, 37),
    Flat(S8, 1, 0, 1, 0, 38),
    Flat(S32, 1, 0, 16777215, 0, 39),
    Flat(S8, 1, 0, 2, 0, 43),
    Flat(S8, 1, 0, 1, 0, 44),
    Flat(S8, 1, 0, 3, 1, 45),
    Flat(S8, 1, 0, 1, 0, 46),
    In(EPlace::kSetupRow, S8, 80, 0, 55, 0, 0),
    In(EPlace::kSetupRow, S8, 80, 0, 1, 0, 1),
    In(EPlace::kSetupRow, S8, 80, 0, 1, 0, 2),
    In(EPlace::kSetupRow, S8, 80, 0, 127, 0, 3),
    Flat(S8, 32, 0, 127, 0, 1327),
    Wide(0, 5, 0, 1359),
};
// Setup B reuses the first eight setup rows with the same offsets relative to its own base, so it
// ends at byte 39 of setup B, before its markers at 38 + 1.
constexpr int kSetupBCount = 8;

// Offsets are relative to the item's track record. The parameters are split between record A (in
// setup A) and record B (in setup B), and each entry names the record it uses. The block base is 0
// because ItemOffset adds the absolute record bases itself.
constexpr SRow kTrack[] = {
    In(EPlace::kTrackA, S8, 6, 0, 127, 0, 0),
    In(EPlace::kTrackA, S16, 1, -1, 159, -1, 6),
    In(EPlace::kTrackB, S16, 1, -1, 159, -1, 0),
    In(EPlace::kTrackB, S8, 1, 0, 1, 0, 2),
    In(EPlace::kTrackB, S8, 1, 0, 2, 0, 3),
    In(EPlace::kTrackB, S16, 1, -32768, 0, 0, 4),
    In(EPlace::kTrackB, S8, 1, 0, 1, 0, 6),
    In(EPlace::kTrackA, S8, 1, 0, 1, 0, 8),
    In(EPlace::kTrackB, S8, 1, 0, 1, 0, 7),
    In(EPlace::kTrackA, S16, 1, -1, 75, 0, 9),
    In(EPlace::kTrackB, S16, 1, 0, 74, 0, 8),
    In(EPlace::kTrackB, S8, 1, 0, 99, 0, 10),
};

// A marker record is 4 + 16 + 1 = 21 bytes, matching kMarkerRecord.
constexpr SRow kMarker[] = {
    In(EPlace::kMarker, S32, 1, 0, 2147483646, 0, 0),
    In(EPlace::kMarker, S8, 16, 0, 127, 0, 4),
    In(EPlace::kMarker, S8, 1, 0, 1, 0, 20),
};

// The last Wide field at 20 ends at byte 24, the settings block size.
constexpr SRow kSettings[] = {
    Wide(0, 6, 6, 0),
    Flat(S8, 1, 0, 1, 0, 4),
    Flat(S8, 1, 0, 2, 0, 5),
    Flat(S8, 2, 0, 127, 0, 6),
    Flat(S8, 1, 0, 1, 1, 8),
    Flat(S8, 1, 0, 1, 0, 9),
    Flat(S8, 1, 0, 4, 0, 10),
    Flat(S8, 1, 0, 18, 18, 11),
    Flat(S8, 1, 0, 2, 1, 12),
    Flat(S8, 1, 0, 1, 0, 13),
    Flat(S8, 1, 0, 36, 18, 14),
    Flat(S8, 1, 0, 25, 1, 15),
    Wide(0, 1, 1, 16),
    Wide(0, 1, 0, 20),
};

// Rows 8-11 are per-item (kStatus); rows 12-15 start at 91, right after 11 + 4 * 20 item bytes,
// and the last Flat row at 102 ends the 103-byte block. None rows and the trailing zero-count rows
// keep parameter numbers but never resolve.
constexpr SRow kStatus[] = {
    Flat(S32, 1, 0, 2147483646, 0, 0),
    Flat(S32, 1, 1, kMaxS32, 1, 4),
    Flat(S8, 1, 0, 2, 0, 8),
    Flat(S8, 2, 0, 4, 0, 9),
    None(S8, 2, 0, 127, 0),
    None(S16, 2, 0, 16383, 0),
    None(S32, 2, 0, 16777215, 0),
    None(S32, 2, 0, 16777215, 0),
    In(EPlace::kStatus, S8, 4, 0, 2, 0, 0),
    In(EPlace::kStatus, S8, 4, 0, 40, 0, 1),
    In(EPlace::kStatus, S8, 4, 0, 40, 0, 2),
    In(EPlace::kStatus, S8, 16, 0, 127, 32, 4),
    Flat(S8, 1, 0, 2, 0, 91),
    Flat(S8, 1, 0, 2, 0, 92),
    Flat(S8, 1, 0, 2, 2, 93),
    Flat(S8, 1, 0, 1, 0, 94),
    None(S8, 1, 0, 13, 0),
    None(S8, 1, -7, 7, 0),
    None(S32, 1, 0, 2147483646, 0),
    Flat(S32, 1, 0, 16777215, 0, 95),
    Flat(S8, 1, 0, 1, 0, 99),
    Flat(S8, 1, 1, 48, 0, 100),
    Flat(S8, 1, -1, 6, -1, 101),
    Flat(S8, 1, 0, 100, 0, 102),
    None(S32, 1, 0, 268435455, 0),
    None(S8, 16, 32, 127, 32),
    None(S8, 1, 0, 2, 0),
    None(S8, 1, 0, 1, 1),
    None(S8, 1, 0, 1, 0),
    None(S8, 8, 0, 1, 0),
    None(S8, 1, 0, 1, 0),
    None(S8, 0, 0, 0, 0),
    None(S8, 0, 0, 0, 0),
    None(S8, 0, 0, 0, 0),
};

// Resolves a block number to its row table, base offset and item count.
struct SBlock {
    std::span<const SRow> rows;
    std::size_t at;
    int items; // item count of a repeated block; 1 otherwise
};

// Blocks 0-12 by number; an empty row list does not exist.
[[nodiscard]] SBlock BlockOf(int block) noexcept
{
    // Blocks 0, 6, 10 and 11 and any number above 12 give an empty row list, so every parameter
    // number in them fails the size check in ResolveZKT90Address.
    switch (block) {
    case 1:
        return {kTwoValues, kValues1At, 1};
    case 2:
        return {kSetup, kSetupAAt, 1};
    case 3:
        return {kTwoValues, kValues3At, 1};
    case 4:
        return {std::span<const SRow>(kSetup).first(kSetupBCount), kSetupBAt, 1};
    case 5:
        return {kTrack, 0, zkt90::kTrackCount};
    case 7:
        return {kMarker, kSetupBAt + kMarkersAt, zkt90::kMarkerCount};
    case 8:
        return {kSettings, kSettingsAt, 1};
    case 9:
        return {kStatus, kStatusAt, 1};
    case 12:
        return {kHeader, kHeaderAt, 1};
    default:
        return {{}, 0, 0};
    }
}

// Offset of the first element of an item's value; -1 when the item does not exist.
[[nodiscard]] std::ptrdiff_t ItemOffset(const SBlock& block, const SRow& row, int item) noexcept
{
    // Example for setup row param 15 (offset 1), item 2: 13 + 47 + 2 * 320 + 1 = 701. Track items
    // use absolute bases, so track param 0 of item 3 is 13 + 1363 + 33 = 1409. Flat and Wide rows
    // exist only as item 0.
    const auto i = static_cast<std::size_t>(item);
    switch (row.place) {
    case EPlace::kFlat:
    case EPlace::kWide:
        return item == 0 ? static_cast<std::ptrdiff_t>(block.at + row.offset) : -1;
    case EPlace::kSetupRow:
        return item < kSetupRowItems
                   ? static_cast<std::ptrdiff_t>(block.at + kSetupRowsAt + i * kSetupRowElements * 4 + row.offset)
                   : -1;
    case EPlace::kStatus:
        return item < kStatusItems ? static_cast<std::ptrdiff_t>(block.at + kStatusItemsAt +
                                                                 i * kStatusItemRecord + row.offset)
                                   : -1;
    case EPlace::kTrackA:
        return item < block.items ? static_cast<std::ptrdiff_t>(kSetupAAt + kTracksAAt + i * kTrackRecord + row.offset)
                                  : -1;
    case EPlace::kTrackB:
        return item < block.items ? static_cast<std::ptrdiff_t>(kSetupBAt + kTracksBAt + i * kTrackRecord + row.offset)
                                  : -1;
    case EPlace::kMarker:
        return item < block.items ? static_cast<std::ptrdiff_t>(block.at + i * kMarkerRecord + row.offset) : -1;
    case EPlace::kNone:
        break;
    }
    return -1;
}

// Elements that have storage: interleaved rows step by 4 bytes, the status
// items hold one value each except their text.
[[nodiscard]] int StoredElements(const SRow& row) noexcept
{
    // The per-item status rows declare four elements, one per item, but each item stores one
    // value, so only element 0 exists; the 16-element text row keeps its 16.
    if (row.place == EPlace::kStatus && row.desc.count == kStatusItems) {
        return 1;
    }
    return row.desc.count;
}

// Setup row elements interleave four parameters, so they step 4 bytes; every other row steps by
// its value width, at least 1.
[[nodiscard]] std::size_t ElementStride(const SRow& row) noexcept
{
    if (row.place == EPlace::kSetupRow) {
        return 4;
    }
    const int width = PrmValueWidth(&row.desc);
    return static_cast<std::size_t>(width > 0 ? width : 1);
}

[[nodiscard]] std::uint8_t* MemberOf(Image& image, const SBlock& block, const SRow& row, int item, int element) noexcept
{
    // Null when the element is outside the stored count, the item has no storage, or the first
    // byte lies beyond the image. For example, element 5 of setup row param 15, item 2, lies at
    // 701 + 5 * 4 = 721.
    if (element < 0 || element >= StoredElements(row)) {
        return nullptr;
    }
    const std::ptrdiff_t at = ItemOffset(block, row, item);
    if (at < 0) {
        return nullptr;
    }
    const std::size_t offset = static_cast<std::size_t>(at) + static_cast<std::size_t>(element) * ElementStride(row);
    return offset < image.size() ? image.data() + offset : nullptr;
}

} // namespace

bool ResolveZKT90Address(Image& image, prm::Address address, SPrmResolved& resolved) noexcept
{
    // The address packs block in bits 24-27, item in bits 16-23, element in bits 8-15 and
    // parameter in bits 0-7; bits above 27 are ignored here.
    const SBlock block = BlockOf(static_cast<int>(address >> 24 & 0x0F));
    const auto param = static_cast<std::size_t>(address & 0xFF);
    if (param >= block.rows.size()) {
        return false;
    }
    const SRow& row = block.rows[param];
    std::uint8_t* member =
        MemberOf(image, block, row, static_cast<int>(address >> 16 & 0xFF), static_cast<int>(address >> 8 & 0xFF));
    if (member == nullptr) {
        return false;
    }
    resolved = {address, member, &row.desc};
    return true;
}

bool InitZKT90Image(Image& image, int mode) noexcept
{
    // Only the default mode zeroes the image first, so bytes that no row covers are 0 after a
    // default init and kept otherwise.
    if (mode == kPrmModeDefault) {
        image.fill(0);
    }
    bool ok = true;
    for (int b = 0; b <= 12; ++b) {
        const SBlock block = BlockOf(b);
        for (const SRow& row : block.rows) {
            // Setup row and status rows repeat over four items even in single-item blocks; other
            // rows use the block's item count, for example 48 for tracks.
            const int items = row.place == EPlace::kSetupRow || row.place == EPlace::kStatus ? 4 : block.items;
            for (int item = 0; item < items; ++item) {
                for (int e = 0; e < StoredElements(row); ++e) {
                    if (std::uint8_t* member = MemberOf(image, block, row, item, e)) {
                        // The call stays ahead of ok, so a failure is recorded but every remaining
                        // member is still processed.
                        ok = ApplyPrmValueMode(mode, &row.desc, member) && ok;
                    }
                }
            }
        }
    }
    return ok;
}

bool CZKT90PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    // Fails with no image attached.
    return m_image != nullptr && ResolveZKT90Address(*m_image, address, resolved);
}

bool CEveryZKT90PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    // The unit comes from the address's top bits; an out-of-range unit gives no image and the
    // resolve fails.
    zkt90::Image* image = GetUnitImage(static_cast<int>(address >> zkt90::kUnitShift));
    return image != nullptr && ResolveZKT90Address(*image, address, resolved);
}

// Sends only the changed address; the value itself is not forwarded.
void CEveryZKT90PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t /*value*/) { SendValue(resolved.address); }

void CEveryZKT90PrmRW::OnImageChanged(int unit) { SendImage(unit); }

void CEveryZKT90PrmRW::OnRangeChanged(prm::Address first, prm::Address step, int count)
{
    SendRange(first, step, count);
}

zkt90::Image* CEveryZKT90PrmRW::GetUnitImage(int unit) noexcept
{
    // Null when the array is absent or unit is outside 0 to m_count - 1.
    return unit >= 0 && unit < m_count && m_images != nullptr ? m_images + unit : nullptr;
}

void CEveryZKT90PrmRW::SetUnitImage(int unit, const zkt90::Image& image)
{
    // The whole image is replaced and then reported once as changed; an invalid unit does nothing.
    if (zkt90::Image* target = GetUnitImage(unit)) {
        *target = image;
        OnImageChanged(unit);
    }
}

void CRemoteZKT90PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    // The notifier is marked before the base class sends, for each of the three change kinds.
    if (m_notifier != nullptr) {
        m_notifier->MarkChanged(resolved.address);
    }
    CEveryZKT90PrmRW::OnChanged(resolved, value);
}

void CRemoteZKT90PrmRW::OnImageChanged(int unit)
{
    if (m_notifier != nullptr) {
        m_notifier->MarkAllChanged();
    }
    CEveryZKT90PrmRW::OnImageChanged(unit);
}

void CRemoteZKT90PrmRW::OnRangeChanged(prm::Address first, prm::Address step, int count)
{
    if (m_notifier != nullptr) {
        // Marks every address of the range separately, first + i * step for i from 0 to count - 1.
        for (int i = 0; i < count; ++i) {
            m_notifier->MarkChanged(first + static_cast<prm::Address>(i) * step);
        }
    }
    CEveryZKT90PrmRW::OnRangeChanged(first, step, count);
}

bool WritePrmString(CEveryZKT90PrmRW& store, prm::Address first, prm::Address step, const char* text, int length)
{
    // Writes one character per element address, skipping addresses that do not resolve. Each byte
    // is read as unsigned and clamped to the element's range, so with a range of 0 to 127 a byte
    // of 200 is stored as 127. A single range notification covering all length addresses follows
    // only if some value changed, and the result is true regardless.
    bool changed = false;
    for (int i = 0; i < length; ++i) {
        SPrmResolved r;
        if (!store.Resolve(first + static_cast<prm::Address>(i) * step, r)) {
            continue;
        }
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        store.GetRangeResolved(r, lo, hi);
        const std::int32_t code = std::clamp<std::int32_t>(static_cast<unsigned char>(text[i]), lo, hi);
        if (store.GetResolved(r) != code) {
            (void)store.SetResolved(r, code);
            changed = true;
        }
    }
    if (changed) {
        store.OnRangeChanged(first, step, length);
    }
    return true;
}

// ---- the whole-run store ----------------------------------------------------------------

namespace {

// Runs on the HMI task: the unit's image back to its defaults.
class CZKT90UnitReset {
public:
    // Carries the store pointer into the HMI task; the unit travels in the packet's parameter
    // word.
    explicit CZKT90UnitReset(CZKT90PrmStore* store) noexcept : m_store(store) {}
    void Run(ViaTaskParam* param)
    {
        // A missing parameter gives unit -1, which SetUnitImage rejects, so nothing is reset.
        m_store->ResetUnitImage(param != nullptr ? static_cast<int>(param->word[0]) : -1);
    }

private:
    CZKT90PrmStore* m_store;
};

void PostUnitReset(int unit)
{
    // Does nothing when no store is installed as the current instance.
    CZKT90PrmStore* installed = common::CurrentInstance<CZKT90PrmStore>::Get();
    if (installed == nullptr) {
        return;
    }
    CZKT90UnitReset reset(installed);
    ViaTaskParam param;
    param.word[0] = unit;
    ViaTaskPacket<CZKT90UnitReset, void> packet(&reset, &CZKT90UnitReset::Run, param);
    (void)RunForTask(GetHMITask(), packet);
}

} // namespace

// The notifier is created first because both reader/writers take its pointer; both share the same
// unit images.
CZKT90PrmStore::CZKT90PrmStore(CPeriodicalService* service)
    : m_notifier(std::make_unique<CPrmNotifier32>(service)),
      m_remote(m_images.data(), zkt90::kUnitCount, m_notifier.get()),
      m_current(m_images.data(), zkt90::kUnitCount, m_notifier.get())
{
    // Builds one default image and copies it into every unit, rather than initialising each unit
    // separately.
    zkt90::Image fresh{};
    (void)InitZKT90Image(fresh, kPrmModeDefault);
    m_images.fill(fresh);
    // Installs the current and remote stores and the notifier globally, and routes unit-offline
    // events to PostUnitReset.
    SetZKT90PrmStore(&m_current, m_notifier.get(), &m_remote);
    SetZKT90OfflineHandler(&PostUnitReset);
}

CZKT90PrmStore::~CZKT90PrmStore()
{
    // Each global registration is cleared only if it still points at this store, so a newer
    // store's registration is left alone.
    if (common::CurrentInstance<CZKT90PrmStore>::Get() == this) {
        SetZKT90OfflineHandler(nullptr);
    }
    if (GetZKT90PrmNotifier() == m_notifier.get()) {
        SetZKT90PrmStore(nullptr, nullptr, nullptr);
    }
}

void CZKT90PrmStore::ResetUnitImage(int unit)
{
    zkt90::Image fresh{};
    (void)InitZKT90Image(fresh, kPrmModeDefault);
    // Goes through SetUnitImage, so an out-of-range unit is ignored and a valid one triggers the
    // image-changed notification.
    m_current.SetUnitImage(unit, fresh);
}

/*
 * Builds, converts, resets and copies KP-9 parameter images by walking the per-area descriptor
 * rows. Defaults and byte-order conversion both go through ApplyPrmValueMode over every stored
 * member. A fresh mix part first gets its header and name, and afterwards overrides the descriptor
 * defaults for levels, assignments and group names. ResolveZKT09 turns an address into a pointer
 * by picking the record base and checking index and sub ranges. Preference and mirror copies go
 * through it element by element; source, assignment and group sections are copied as raw byte
 * blocks.
 */
#include "console/kp9/ZKT09Image.h"

#include "console/params/PrmValueMode.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace zkt09;

namespace {

// Row 14 of the source table is the S16 at record offset 24 whose range starts at -32768, the
// value written as kLevelOff.
constexpr int kSourceLevel = 14;
constexpr std::int16_t kLevelOff = -32768;
// On a fresh mix, sources 16 to 39 start at the off level and unassigned.
constexpr int kFirstOffSource = 16;
// The sub field starts at bit 7, so the next element of a parameter is 1 << 7 = 0x80 further on.
constexpr int kSubStep = 0x80;

// memcpy keeps unaligned reads and writes defined and leaves the word in host order.
void WriteWord(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, sizeof value); }

std::uint16_t ReadWord(const std::uint8_t* at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The image's modes turn host-order words around to make them big-endian,
// and back: on a big-endian host they would have to leave them alone.
static_assert(big_endian::kHostReversed, "the KP-9 image modes are written for a little-endian host");
void SwapWord(std::uint8_t* at) { std::swap(at[0], at[1]); }

// Every element of every stored row of an area, the rows placed from base on.
template <class Fn>
void ForEachMember(std::uint8_t* base, int area, Fn&& fn)
{
    for (const SPrmRow& row : AreaRows(area)) {
        // Rows with offset -1 have no storage and are skipped.
        if (row.offset < 0) continue;
        // Elements are taken one byte apart; the only rows with more than one element are
        // byte-wide names.
        for (int e = 0; e < row.desc.count; ++e) fn(row.desc, base + row.offset + e);
    }
}

// The descriptor default of every member of the area, placed from base on.
void DefaultArea(std::uint8_t* base, int area)
{
    ForEachMember(base, area, [](const SPrmDesc& desc, std::uint8_t* member) {
        (void)ApplyPrmValueMode(kPrmModeDefault, &desc, member);
    });
}

// Example: source 2 starts at 18 + 38 * 2 = 94.
std::uint8_t* SourceRecord(std::uint8_t* image, int s) { return image + kSourceRecords + kSourceRecordSize * s; }
// Group 15 starts at 1548 + 22 * 15 = 1878 and ends at 1900, where the source assignments begin.
std::uint8_t* GroupRecord(std::uint8_t* image, int g) { return image + kGroupRecords + kGroupRecordSize * g; }

void SetSourceLevel(std::uint8_t* image, int s, std::int16_t level)
{
    SetTypedValue(&AreaRows(kAreaSource)[kSourceLevel].desc,
                  SourceRecord(image, s) + AreaRows(kAreaSource)[kSourceLevel].offset, level);
}

void DefaultSources(std::uint8_t* image)
{
    for (int s = 0; s < kSourceCount; ++s) DefaultArea(SourceRecord(image, s), kAreaSource);
}

// Group records to their defaults, the six name characters kept.
void DefaultGroupsKeepingNames(std::uint8_t* image)
{
    for (int g = 0; g < kGroupCount; ++g) {
        std::uint8_t name[kGroupNameLength];
        // The six name bytes are saved first because DefaultArea would overwrite them with the
        // name row's descriptor default.
        std::memcpy(name, GroupRecord(image, g), sizeof name);
        DefaultArea(GroupRecord(image, g), kAreaGroup);
        std::memcpy(GroupRecord(image, g), name, sizeof name);
    }
}

// 0xFF is -1 as an S8, the assignment row's lowest value and its default.
void UnassignSources(std::uint8_t* image) { std::memset(image + kSourceAssigns, 0xFF, kSourceCount); }

// The mode over every parameter of the mix part (header and name aside).
void ApplyModeToMixParameters(std::uint8_t* mix, int mode)
{
    auto apply = [mode](const SPrmDesc& desc, std::uint8_t* member) { (void)ApplyPrmValueMode(mode, &desc, member); };
    for (int s = 0; s < kSourceCount; ++s) ForEachMember(SourceRecord(mix, s), kAreaSource, apply);
    ForEachMember(mix, kAreaReverb, apply);
    for (int g = 0; g < kGroupCount; ++g) ForEachMember(GroupRecord(mix, g), kAreaGroup, apply);
    // Each assignment is a single byte at kSourceAssigns + s, because the assignment row's offset
    // is 0.
    for (int s = 0; s < kSourceCount; ++s) ForEachMember(mix + kSourceAssigns + s, kAreaAssign, apply);
    ForEachMember(mix, kAreaTone, apply);
    ForEachMember(mix, kAreaLineOut, apply);
    // The mix header and memory name belong to no area, so InitZKT09MixPart handles them itself.
    ForEachMember(mix, kAreaInputs, apply);
}

// The defaults that differ from the descriptors': the first 16 sources
// sound and are assigned to groups 1-16, the groups are named GRP1-GRP16.
void WriteFreshMixDefaults(std::uint8_t* mix)
{
    for (int s = kFirstOffSource; s < kSourceCount; ++s) SetSourceLevel(mix, s, kLevelOff);
    for (int s = 0; s < kSourceCount; ++s) {
        // Example: source 3 goes to 3 and source 20 to -1, stored as 0xFF.
        mix[kSourceAssigns + s] = static_cast<std::uint8_t>(s < kFirstOffSource ? s : -1);
    }
    for (int g = 0; g < kGroupCount; ++g) {
        char name[kGroupNameLength + 2];
        // The buffer holds "GRP16" and its terminator; only strlen bytes reach the image, so the
        // record has no terminator.
        std::snprintf(name, sizeof name, "GRP%d", g + 1);
        std::uint8_t* at = GroupRecord(mix, g);
        // Spaces first, so shorter names such as GRP1 are padded to six characters.
        std::memset(at, ' ', kGroupNameLength);
        std::memcpy(at, name, std::strlen(name));
    }
}

// The value at an address of one image into another, element by element.
void CopyAddress(std::uint8_t* dst, const std::uint8_t* src, prm::Address address)
{
    const SPrmDesc* desc = GetZKT09PrmDesc(address);
    if (desc == nullptr) return;
    for (int e = 0; e < desc->count; ++e) {
        // Adding e * 0x80 selects element e in the address's sub field.
        const prm::Address element = address + static_cast<prm::Address>(e * kSubStep);
        SPrmResolved from;
        SPrmResolved to;
        // Both images must resolve the element or it is skipped; ResolveZKT09 only computes a
        // pointer, so the const_cast leaves src unwritten.
        if (ResolveZKT09(const_cast<std::uint8_t*>(src), element, from) && ResolveZKT09(dst, element, to)) {
            SetTypedValue(to.desc, to.member, GetTypedValue(from.desc, from.member));
        }
    }
}

} // namespace

bool InitZKT09UnitImage(std::uint8_t* image, int mode, const char* name)
{
    // Only default mode clears the buffer; the other modes convert the bytes already there.
    if (mode == kModeDefault) std::memset(image, 0, kImageSize);
    (void)InitZKT09SystemPart(image + kMixPartSize, mode, name);
    (void)InitZKT09MixPart(image, mode);
    return true;
}

bool InitZKT09MixPart(std::uint8_t* mixPart, int mode)
{
    if (mode == kModeDefault) {
        WriteWord(mixPart + kMixHeader, 0);
        std::memset(mixPart + kMemoryName, 0, kMemoryNameLength);
        std::memcpy(mixPart + kMemoryName, "MEMORY", 6);
    } else if (mode == kModeFromBE) {
        // The header word is in no area, so it is swapped here; the memory name bytes are left as
        // they are.
        SwapWord(mixPart + kMixHeader);
    }
    ApplyModeToMixParameters(mixPart, mode);
    // Runs after the descriptor defaults, so these overrides are not overwritten by them.
    if (mode == kModeDefault) WriteFreshMixDefaults(mixPart);
    return true;
}

bool InitZKT09SystemPart(std::uint8_t* systemPart, int mode, const char* name)
{
    // The part's own offsets are the image's less the mix part.
    std::uint8_t* const asImage = systemPart - kMixPartSize;
    if (mode == kModeDefault) {
        WriteWord(asImage + kSystemHeader, kDefaultSystemHeader);
        WriteWord(asImage + kSystemVersion, kDefaultSystemVersion);
        WriteWord(asImage + kPanelVersion, kDefaultPanelVersion);
    } else if (mode == kModeFromBE) {
        for (const int word : {kSystemHeader, kSystemVersion, kPanelVersion}) SwapWord(asImage + word);
    }
    // Unit-area offsets are image offsets, hence asImage as the base.
    ForEachMember(asImage, kAreaUnit, [mode](const SPrmDesc& desc, std::uint8_t* member) {
        (void)ApplyPrmValueMode(mode, &desc, member);
    });
    if (mode == kModeDefault) {
        const char* text = name != nullptr ? name : "NO NAME";
        // A null name becomes "NO NAME"; a name longer than eight characters is cut, and a shorter
        // one is padded with spaces by the memset.
        const std::size_t length = std::min<std::size_t>(std::strlen(text), kUnitNameLength);
        std::memset(asImage + kUnitName, ' ', kUnitNameLength);
        std::memcpy(asImage + kUnitName, text, length);
    }
    return true;
}

const SPrmDesc* GetZKT09PrmDesc(prm::Address address) noexcept
{
    // From 0x58000000 on the area field is 11 or more, which has no descriptor.
    if (address >= kFirstUnstoredAddress) return nullptr;
    const std::span<const SPrmRow> rows = AreaRows(AreaOf(address));
    // Only area and parameter pick the row; index, sub, port and unit bits do not matter here.
    const auto param = static_cast<std::size_t>(ParamOf(address));
    return param < rows.size() ? &rows[param].desc : nullptr;
}

std::uint16_t ReadZKT09SystemVersion(const std::uint8_t* image) noexcept { return ReadWord(image + kSystemVersion); }

bool ResolveZKT09(std::uint8_t* image, prm::Address address, SPrmResolved& resolved) noexcept
{
    if (image == nullptr || address >= kFirstUnstoredAddress) return false;
    const int area = AreaOf(address);
    const std::span<const SPrmRow> rows = AreaRows(area);
    const auto param = static_cast<std::size_t>(ParamOf(address));
    if (param >= rows.size() || rows[param].offset < 0) return false;
    const int index = IndexOf(address);
    const int sub = SubOf(address);
    int base = 0;
    switch (area) {
    case kAreaSource:
        // The index field can hold 0 to 63, but only 40 source records exist.
        if (index >= kSourceCount) return false;
        base = kSourceRecords + kSourceRecordSize * index;
        break;
    case kAreaGroup:
        if (index >= kGroupCount) return false;
        base = kGroupRecords + kGroupRecordSize * index;
        break;
    case kAreaAssign:
        // An assignment has one parameter and one element per source.
        if (index >= kSourceCount || param != 0 || sub != 0) return false;
        base = kSourceAssigns + index;
        break;
    default:
        // The remaining areas have a single instance in the image, so only index 0 resolves.
        if (index != 0) return false;
        break;
    }
    const SPrmRow& row = rows[param];
    // Example: the group name has six elements, so sub 0 to 5 resolve and sub 6 fails.
    if (sub >= row.desc.count) return false;
    resolved.address = address;
    // Example: source 2, parameter 14 resolves to 18 + 38 * 2 + 24 = 118.
    resolved.member = image + base + row.offset + sub;
    resolved.desc = &row.desc;
    return true;
}

bool ResetZKT09Sections(std::uint8_t* image, std::uint32_t bits)
{
    if ((bits & kSectionSources) != 0) {
        DefaultSources(image);
        // Overrides the level defaults just written, so all 40 sources end up at the off level.
        for (int s = 0; s < kSourceCount; ++s) SetSourceLevel(image, s, kLevelOff);
    }
    if ((bits & kSectionAssigns) != 0) UnassignSources(image);
    if ((bits & kSectionGroups) != 0) {
        DefaultGroupsKeepingNames(image);
        // The reverb area is reset together with the groups, as CopyZKT09Groups also copies it
        // with them.
        DefaultArea(image, kAreaReverb);
    }
    if ((bits & kSectionPrefs) != 0) {
        for (const prm::Address address : PreferenceList()) {
            const SPrmDesc* desc = GetZKT09PrmDesc(address);
            // A null descriptor ends the loop before any element is touched.
            for (int e = 0; desc != nullptr && e < desc->count; ++e) {
                SPrmResolved r;
                if (ResolveZKT09(image, address + static_cast<prm::Address>(e * kSubStep), r)) {
                    // Unlike DefaultArea, this writes the descriptor's defaultValue directly.
                    SetTypedValue(r.desc, r.member, r.desc->defaultValue);
                }
            }
        }
    }
    // The mask 63 covers bits 1 to 32, so kSectionNone alone returns true while changing nothing.
    return (bits & 63u) != 0;
}

void CopyZKT09Sources(std::uint8_t* dst, const std::uint8_t* src)
{
    // 38 * 40 = 1520 bytes, offsets 18 to 1537.
    std::memcpy(dst + kSourceRecords, src + kSourceRecords, kSourceRecordSize * kSourceCount);
}

void CopyZKT09SourceAssigns(std::uint8_t* dst, const std::uint8_t* src)
{
    std::memcpy(dst + kSourceAssigns, src + kSourceAssigns, kSourceCount);
}

// Area 4 lies right before the group records: one copy takes both.
void CopyZKT09Groups(std::uint8_t* dst, const std::uint8_t* src)
{
    // 1900 - 1538 = 362 bytes: 10 of reverb and 16 * 22 of group records.
    std::memcpy(dst + kArea4, src + kArea4, kSourceAssigns - kArea4);
}

bool CopyZKT09Sections(std::uint8_t* dst, const std::uint8_t* src, std::uint32_t bits)
{
    if ((bits & kSectionSources) != 0) CopyZKT09Sources(dst, src);
    if ((bits & kSectionAssigns) != 0) CopyZKT09SourceAssigns(dst, src);
    if ((bits & kSectionGroups) != 0) CopyZKT09Groups(dst, src);
    if ((bits & kSectionPrefs) != 0) {
        for (const prm::Address address : PreferenceList()) CopyAddress(dst, src, address);
    }
    if ((bits & kSectionUnitName) != 0) std::memcpy(dst + kUnitName, src + kUnitName, kUnitNameLength);
    return (bits & 63u) != 0;
}

bool CopyZKT09Section(std::uint8_t* dst, const std::uint8_t* src, int section)
{
    // Only sources, assignments, groups and preferences can be chosen by number; the unit name bit
    // is 16.
    if (section < 0 || section > 3) return false;
    return CopyZKT09Sections(dst, src, 1u << section);
}

void CopyZKT09MirrorList(std::uint8_t* dst, const std::uint8_t* src)
{
    for (const SMirrorRow& row : MirrorList()) {
        for (int i = 0; i < row.count; ++i) {
            // Example: with first 0x08000000 and step 0x2000, i = 5 gives 0x0800A000, source index
            // 5.
            const prm::Address address = row.first + row.step * static_cast<prm::Address>(i);
            if (address != kMixOnlyAssigned) {
                CopyAddress(dst, src, address);
            } else if (ReadWord(src + kSystemVersion) >= kDefaultSystemVersion) {
                CopyAddress(dst, src, address);
            } else {
                SPrmResolved r;
                if (ResolveZKT09(dst, address, r)) SetTypedValue(r.desc, r.member, 0);
            }
        }
    }
}

#pragma once

// The parameter image of one KP-9 personal mixer: 2,042 bytes, a mix part
// (the unit's current mix, what a unit memory holds) and a system part (the
// unit's own settings). This file holds the layout, the addresses that
// select its values, the per-area descriptor tables and the operations that
// build, convert, reset and copy images or their sections.

#include "console/params/CPrmRW.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <span>

namespace zkt09 {

inline constexpr int kImageSize = 2042;
inline constexpr int kMixPartSize = 2010;
inline constexpr int kSystemPartSize = 32;
inline constexpr int kPortCount = 2;
inline constexpr int kUnitCount = 128;
inline constexpr int kSourceCount = 40;
inline constexpr int kGroupCount = 16;
inline constexpr int kUnitNameLength = 8;
inline constexpr int kGroupNameLength = 6;
inline constexpr int kMemoryNameLength = 16;

// Offsets in the image.
inline constexpr int kMixHeader = 0;
inline constexpr int kMemoryName = 2;
inline constexpr int kSourceRecords = 18;
inline constexpr int kSourceRecordSize = 38;
inline constexpr int kArea4 = 1538;
inline constexpr int kGroupRecords = 1548;
inline constexpr int kGroupRecordSize = 22;
inline constexpr int kSourceAssigns = 1900;
inline constexpr int kSystemHeader = 2010;
inline constexpr int kSystemVersion = 2012;
inline constexpr int kPanelVersion = 2014;
inline constexpr int kUnitName = 2016;

inline constexpr std::uint16_t kDefaultSystemHeader = 1;
inline constexpr std::uint16_t kDefaultSystemVersion = 0x1003;
inline constexpr std::uint16_t kDefaultPanelVersion = 0x1000;

// Address fields: area << 27 | unit << 20 | port << 19 | index << 13 | sub << 7 | parameter.
enum EArea : int {
    kAreaSource = 1,
    kAreaLineOut = 2,
    kAreaTone = 3,
    kAreaReverb = 4,
    kAreaInputs = 5,
    kAreaGroup = 6,
    kAreaAssign = 7,
    kAreaUnit = 10,
    kAreaCommand = 11,
    kAreaIndicator = 12,
    kAreaError = 13,
};
// Every address from here up fails to resolve in every store.
inline constexpr prm::Address kFirstUnstoredAddress = 0x58000000;

[[nodiscard]] constexpr int AreaOf(prm::Address a) noexcept { return static_cast<int>(a >> 27); }
[[nodiscard]] constexpr int UnitOf(prm::Address a) noexcept { return static_cast<int>((a >> 20) & 0x7F); }
[[nodiscard]] constexpr int PortOf(prm::Address a) noexcept { return static_cast<int>((a >> 19) & 1); }
[[nodiscard]] constexpr int IndexOf(prm::Address a) noexcept { return static_cast<int>((a >> 13) & 0x3F); }
[[nodiscard]] constexpr int SubOf(prm::Address a) noexcept { return static_cast<int>((a >> 7) & 0x3F); }
[[nodiscard]] constexpr int ParamOf(prm::Address a) noexcept { return static_cast<int>(a & 0x7F); }
// The port and unit bits of an address.
[[nodiscard]] constexpr prm::Address UnitOffset(int port, int unit) noexcept
{
    return static_cast<prm::Address>(port & 1) << 19 | static_cast<prm::Address>(unit & 0x7F) << 20;
}
[[nodiscard]] constexpr prm::Address MakeAddress(int area, int index, int sub, int param) noexcept
{
    return static_cast<prm::Address>(area & 0x1F) << 27 | static_cast<prm::Address>(index & 0x3F) << 13 |
           static_cast<prm::Address>(sub & 0x3F) << 7 | static_cast<prm::Address>(param & 0x7F);
}
// A unit command (area 11): 1 clear memory, 2 recall memory, 3 store memory, 4 indicator.
[[nodiscard]] constexpr prm::Address CommandAddress(int port, int unit, int command) noexcept
{
    return kFirstUnstoredAddress | UnitOffset(port, unit) | static_cast<prm::Address>(command & 0x7F);
}

// One parameter of an area: where its value lies (relative to the source or
// group record in areas 1 and 6, else in the image; -1 no storage) and its descriptor.
struct SPrmRow {
    std::int16_t offset;
    SPrmDesc desc;
};

// The rows of an area (empty for areas without parameters).
[[nodiscard]] std::span<const SPrmRow> AreaRows(int area) noexcept;

// Section bits.
enum ESection : std::uint32_t {
    kSectionSources = 1,
    kSectionAssigns = 2,
    kSectionGroups = 4,
    kSectionPrefs = 8,
    kSectionUnitName = 16,
    kSectionNone = 32,
};
// The preference section: its addresses (port and unit 0).
[[nodiscard]] std::span<const prm::Address> PreferenceList() noexcept;

// One row of the engineer's monitor copy list: count entries from the
// first address on, the address advancing by the step.
struct SMirrorRow {
    std::int16_t count;
    prm::Address first;
    prm::Address step;
};
[[nodiscard]] std::span<const SMirrorRow> MirrorList() noexcept;
// The unit parameter copied only from images of this system version on.
inline constexpr prm::Address kMixOnlyAssigned = 0x50000007;

// Image modes.
enum EImageMode : int {
    kModeDefault = 0,  // write defaults
    kModeFromBE = 2,   // project and library images: every 16-bit value and the header words swapped
    kModeBulk = 3,     // bulk data, both directions: every 16-bit parameter swapped
};

} // namespace zkt09

// Whole images and parts; true for the modes above.
bool InitZKT09UnitImage(std::uint8_t* image, int mode, const char* name);
bool InitZKT09MixPart(std::uint8_t* mixPart, int mode);
bool InitZKT09SystemPart(std::uint8_t* systemPart, int mode, const char* name);

// The descriptor of an address from its area and parameter alone; null when none.
[[nodiscard]] const SPrmDesc* GetZKT09PrmDesc(prm::Address address) noexcept;
// The system version word of one image (the unit's software version).
[[nodiscard]] std::uint16_t ReadZKT09SystemVersion(const std::uint8_t* image) noexcept;
// The place and descriptor of an address in one image (port and unit bits ignored).
[[nodiscard]] bool ResolveZKT09(std::uint8_t* image, prm::Address address, SPrmResolved& resolved) noexcept;

// Sections of one image; true when any of the bits 1 to 32 is given.
bool ResetZKT09Sections(std::uint8_t* image, std::uint32_t bits);
bool CopyZKT09Sections(std::uint8_t* dst, const std::uint8_t* src, std::uint32_t bits);
// One section (0-3) by its number: bit 1 << section.
bool CopyZKT09Section(std::uint8_t* dst, const std::uint8_t* src, int section);
void CopyZKT09Sources(std::uint8_t* dst, const std::uint8_t* src);
void CopyZKT09SourceAssigns(std::uint8_t* dst, const std::uint8_t* src);
void CopyZKT09Groups(std::uint8_t* dst, const std::uint8_t* src);
// The monitor copy list from one image to another (no notification).
void CopyZKT09MirrorList(std::uint8_t* dst, const std::uint8_t* src);

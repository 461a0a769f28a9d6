#pragma once

// The library packs of the project file as data: per pack its tag, the
// library it carries, the section map bit, the entry record and where the
// record's parts stand in the console image that the current mix's section
// records are bound to, so that an entry travels as the same records.

#include <cstdint>
#include <span>

namespace project {

// The image a part of an entry record is copied to and from.
enum class EXNPJLibArea : std::uint8_t {
    kConsole, // the console memory (mix image at 8)
    kPmUnit,  // the KP-9 unit image
    kExtra,   // the entry's own bytes: the scene info, the output channel's fader group
};

struct SXNPJLibPart {
    std::uint16_t record; // offset in the entry record
    EXNPJLibArea area;
    std::uint16_t at; // offset in the area
    std::uint16_t size;
};

// Which entries a read pack takes.
enum class EXNPJLibRule : std::uint8_t {
    kAlways,
    kEqBands,   // only when the EQ section took its band list
    kAlgorithm, // only an effect algorithm that loads back (0 to 12, 16 to 18)
};

struct SXNPJLibKind {
    const char* tag; // the pack's tag
    int libraryId;
    int section; // bit of the section map
    int entries; // the library's number of entries
    int recordSize;
    int nameLength;
    const char* top;   // the top section that holds the data sections
    const char* data;  // path of the data section
    const char* extra; // path of the section that follows it, or none
    std::span<const SXNPJLibPart> parts;
    EXNPJLibRule rule;
    int eqBands;     // console offset of the EQ bands (kEqBands)
    bool faderGroup; // the output channel's "GRP " follows its strip
    bool recall;     // the scene's recall settings follow its mix
};

inline constexpr int kSceneLibraryId = 0;
inline constexpr int kSceneRecordSize = 14960;
inline constexpr int kSceneNameOffset = 14924;
inline constexpr int kSceneInfoOffset = 14940;
inline constexpr int kSceneInfoSize = 18;
inline constexpr int kLibExtraSize = kSceneInfoSize;

// The scene pack "DATA" of "SCN ".
[[nodiscard]] const SXNPJLibKind& SceneLibKind() noexcept;
// The eleven packs of "LIB ", in their file order.
[[nodiscard]] std::span<const SXNPJLibKind> LibPackKinds() noexcept;

} // namespace project

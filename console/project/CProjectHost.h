#pragma once

// What the project reader and writer need of the console: a copy of its
// state to save or to base a load on, and the apply step that takes a
// loaded image into the live stores (run by the command task).

#include "console/project/CProjectLibrary.h"
#include "console/runtime/CDataBitMap.h"
#include "console/stage/CZiraInfoPrms.h"

#include <cstdint>
#include <string>

namespace project {

inline constexpr int kConsoleMemorySize = 15868;
inline constexpr int kPmUnitImageSize = 2042;
inline constexpr int kUserRecordSize = 272;
// The logged-in user's number (0 to 2) in the console memory, and the
// system image byte that the USER block's common record sets.
inline constexpr int kLoggedInUserOffset = 15223;
inline constexpr int kUserCommonOffset = 15227;

// Section map bits: the same numbering in the skip map, the failed map and
// the console's LOAD screen.
enum ESection : int {
    kSectionMix = 0,
    kSectionSystem = 1,
    kSectionScenes = 2,
    kSectionFirstLibrary = 3,
    kSectionNoLibrary = 11, // the GEQ library travels in no project file
    kSectionLastLibrary = 14,
    kSectionUser = 15,
    kSectionPmUnit = 16,
    kSectionZira = 17,
    kSectionNetwork = 18,
    kSectionCount = 19,
};

// The console state a project file carries, as one block.
struct SProjectState {
    std::uint8_t console[kConsoleMemorySize] = {};
    std::uint8_t pmUnit[kPmUnitImageSize] = {};
    SZiraPortBlock ziraA;
    SZiraPortBlock ziraB;
    // The logged-in console user's record; a load takes the USER block's
    // current user into it.
    std::uint8_t user[kUserRecordSize] = {};
};

class CProjectHost {
public:
    virtual ~CProjectHost() = default;

    // The console's model name ("KQ-52"), program version word and revision.
    [[nodiscard]] virtual std::string GetModelName() const = 0;
    [[nodiscard]] virtual std::uint16_t GetProgramVersion() const = 0;
    [[nodiscard]] virtual std::uint16_t GetProgramRevision() const = 0;
    // Byte 6 of the flash configuration record, 0 when none was read.
    [[nodiscard]] virtual std::uint8_t GetConfigByte6() const { return 0; }
    [[nodiscard]] virtual bool IsOnline() const = 0;

    // The console's libraries and scene memory; none carries no entries.
    [[nodiscard]] virtual CProjectLibraries* GetLibraries() { return nullptr; }

    // The present state, laid over every byte of the block: a save and a
    // load hand it a block that still holds the last one's state.
    virtual void Snapshot(SProjectState& state) const = 0;
    // Takes the sections of a loaded state into the live stores, in the
    // fixed order: ZIRA information, the scene-related system parameters
    // (11 to 24, with the scene memory), mix, system and monitor, personal
    // mixers, the current user's preferences, network; then the scene's
    // modified mark is re-evaluated. The
    // libraries and the scene memory were replaced just before.
    virtual void Apply(const SProjectState& state, const CDataBitMap& sections) = 0;
};

} // namespace project

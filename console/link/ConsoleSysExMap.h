#pragma once

// The two-way map between console parameter addresses and the console's
// system-exclusive address space. Forward: a parameter's linear address,
// size and wire type (size 0: no mapping). Reverse: the parameter that
// starts at a linear address, or a filler (id -1) whose size is the number
// of bytes to skip, or nothing (size 0). Board layouts and effect and GEQ
// algorithm parameters depend on live values, read through a view.

#include "console/link/SysExMapTypes.h"
#include "console/link/SysExWire.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <span>

class CPrmRW;

namespace sysex {

// Areas: address byte 0.
enum class EConsoleArea : std::int32_t {
    kInBoard = 0,
    kOutBoard = 1,
    kInPatch = 2,
    kOutPatch = 3,
    kChannel = 4,
    kMain = 5,
    kAux = 6,
    kMtx = 7,
    kMonitor = 8,
    kTalkback = 9,    // instance 0-15
    kMuteGroup = 10,
    kDca = 11,
    kFx = 12,         // instance 0-15 effect units
    kMemRec = 13,
    kAllSetup = 14,
    kTempo = 15,
    kSystem = 16,
    kLibSync = 34,
    // Not area numbers: the kinds of area 9 and 12 instances.
    kOscillator = 0x109,
    kGeq = 0x10C,
    kExtIns = 0x20C,
};

enum class EBoardLayout : std::int32_t { kInA, kInB, kInC, kInD, kInE, kInF, kOutA, kOutB };

// The sections of an area in their search order (none for boards).
[[nodiscard]] std::span<const SMapSection> ConsoleAreaSections(EConsoleArea area) noexcept;
[[nodiscard]] const SMapSection& BoardLayout(EBoardLayout layout) noexcept;
// One 10-byte PEQ band at offset 0 (codes 0-4 are the band's fields).
[[nodiscard]] const SMapSection& PeqBandLayout() noexcept;
// One 2-byte algorithm parameter slot at offset 0.
[[nodiscard]] const SMapSection& AlgorithmSlotLayout() noexcept;

// The live values the map depends on: board kinds, effect and GEQ types
// and EQ modes. Read on the thread that owns the stores.
class CSysExLiveView {
public:
    virtual ~CSysExLiveView() = default;
    [[nodiscard]] virtual std::int32_t Get(prm::Address address) const = 0;
};

// A view over a parameter store.
class CSysExStoreView : public CSysExLiveView {
public:
    explicit CSysExStoreView(CPrmRW& store) noexcept : m_store(store) {}
    [[nodiscard]] std::int32_t Get(prm::Address address) const override;

private:
    CPrmRW& m_store;
};

// A view over whatever store is current when it is read.
class CSysExCurrentView : public CSysExLiveView {
public:
    [[nodiscard]] std::int32_t Get(prm::Address address) const override;
};

struct SSysExParam {
    std::int32_t size = 0;         // 0: none
    std::int32_t linear = 0;       // forward: linear address
    prm::Address id = prm::kNoAddress; // reverse: parameter (kNoAddress for a filler)
    std::int32_t type = 0;
};

[[nodiscard]] SSysExParam ConsoleParamToSysEx(prm::Address id, const CSysExLiveView& live);
[[nodiscard]] SSysExParam SysExToConsoleParam(std::int32_t linear, const CSysExLiveView& live);

} // namespace sysex

#pragma once

// Port numbers and their names, the sources the output patch offers, and the
// patch of a channel or bus. Input ports 0-103 (ZIRA A, ZIRA B, CONSOLE,
// PLAY, FX returns, RECORDER), output ports 0-91 (ZIRA A, ZIRA B, CONSOLE),
// output-patch source codes 0-159 with -1 for none.

#include "console/params/SPrmDesc.h"
#include "console/params/CTargetCh.h"

#include <cstdint>
#include <string>

namespace patch {
inline constexpr int kInputChannels = 32;
inline constexpr int kInputPorts = 104;
inline constexpr int kOutputPorts = 92;
inline constexpr std::int32_t kNone = -1;
// The input patch of channel ch and the output patch of port p.
[[nodiscard]] constexpr prm::Address InputPatchAddress(int ch) noexcept
{
    return 0x03000000u | static_cast<prm::Address>(ch) << 16;
}
[[nodiscard]] constexpr prm::Address OutputPatchAddress(int port) noexcept
{
    return 0x0c000000u | static_cast<prm::Address>(port) << 16;
}
} // namespace patch

struct SPBPortInfo {
    const char* bankName = nullptr;   // long name ("ZIRA A"), none for some ports
    const char* bankPrefix = nullptr; // "A:", none for some banks
    const char* portText = "";        // "IN", "OUT", "PLAY", "FX1 OUT", "D OUT"
    const char* suffix = nullptr;     // replaces the number where present
    std::int32_t bank = -1;           // -1: the port is out of range
    std::int32_t index = 0;           // 0-based within the bank
};

struct SPBPortBankName {
    const char* longName;
    const char* prefix;
};
// Six rows: ZIRA A, ZIRA B, CONSOLE, TALKBACK, RECORDER, FX.
[[nodiscard]] const SPBPortBankName& PortBankName(int bank) noexcept;

// False (bank -1) for a negative port or one beyond the last bank.
bool GetInputPortInfo(int port, SPBPortInfo& info);
bool GetOutputPortInfo(int port, SPBPortInfo& info);
// The bank of an input port with the PLAY, FX and RECORDER ports folded into
// CONSOLE, and its row there; -1 (row -1) outside.
[[nodiscard]] int GetInputPortBank(int port, int* row = nullptr);
// The output bank 0-2 of a port and its index there; -1 outside.
[[nodiscard]] int GetOutputPortBank(int port, int* index = nullptr);

// "A: IN 1", "C: D OUT L": the names of the narrow lists.
void FormatPortShortName(const SPBPortInfo& info, std::string& text);
// "ZIRA A IN1": the bank part ("ZIRA A ", with its blank) and the port part
// ("IN1"), each when asked for.
void FormatPortName(const SPBPortInfo& info, std::string& text, bool withBank = true, bool withPort = true);
// Both parts of an input or output port; false (empty text) for a port without a name.
bool GetInputPortLongName(int port, std::string& text);
bool GetOutputPortLongName(int port, std::string& text);

// ---- sources of the output patch ------------------------------------------------

struct SPBOutputSource {
    std::int8_t kind;           // a target-channel kind, -1 none
    std::int8_t index;          // target or port index, -1 none
    const char* longName;       // none for channel entries
    const char* shortName;      // none for channel entries
    std::int16_t code;          // the value of the output patch
};
inline constexpr int kOutputSourceCount = 145;

[[nodiscard]] int GetOutputSourceCount() noexcept;
// Null outside 0-144.
[[nodiscard]] const SPBOutputSource* GetOutputSource(int n) noexcept;
// List position of a source code; -1 for codes without an entry.
[[nodiscard]] int FindOutputSourceIndex(int code) noexcept;
// The entry's strip (kind none for named sources and positions outside the list).
[[nodiscard]] CTargetCh GetOutputSourceTarget(int n);
// First position whose strip is the target's; -1 when none.
[[nodiscard]] int FindOutputSourceOfTarget(const CTargetCh& target) noexcept;
// A named entry gives its name (numbered when indexed) and true; a strip
// entry its strip's name and false; empty text and false outside the list.
bool GetOutputSourceName(int n, std::string& text);
// The strip a source code carries: MAIN, MAIN C, AUX, MTX and CH; none otherwise.
[[nodiscard]] CTargetCh SourceCodeToTarget(int code);
// The source code of a bus (AUX, MAIN, MTX, MAIN C); -1 for every other kind.
[[nodiscard]] int BusSourceCode(const CTargetCh& target) noexcept;
[[nodiscard]] CTargetCh MakeInputChTarget(int n);

// ---- patch of a channel or bus ----------------------------------------------------

// First output port whose patch carries the bus; -1 when none or for a
// target that is no bus. `further` (when given) tells whether another port
// carries it too; it is left alone for a target that is no bus.
[[nodiscard]] int FindFirstOutputPort(const CTargetCh& target, bool* further = nullptr);
// The input patch of an input channel from the current store; -1 for other kinds.
[[nodiscard]] int GetInputPatchOfTarget(const CTargetCh& target);

// The names the channel and stage screens call these by.
[[nodiscard]] inline int FindOutputPortOfTarget(const CTargetCh& target) { return FindFirstOutputPort(target); }
[[nodiscard]] inline int FindPortByKey(int code) noexcept { return FindOutputSourceIndex(code); }
[[nodiscard]] inline CTargetCh ChannelOfPatchCode(int code) { return SourceCodeToTarget(code); }

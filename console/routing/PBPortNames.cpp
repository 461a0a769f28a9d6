/*
 * Fixed bank start lists and override tables give every port its bank, index and texts. A list
 * built at compile time gives every output-patch source its code and display position.
 * FillPortInfo does the bank search for both port directions, and the Format functions turn its
 * result into text. The patch lookups read the current parameter store, either scanning the output
 * patches for a bus or reading one channel's input patch.
 */
#include "console/routing/PBPortNames.h"

#include "console/params/CPrmRW.h"

#include <array>
#include <span>

namespace {

// Indexed by the bank number FillPortInfo finds; the prefix is null in the last three rows.
constexpr std::array<SPBPortBankName, 6> kPortBankNames{{
    {"ZIRA A", "A:"},
    {"ZIRA B", "B:"},
    {"CONSOLE", "C:"},
    {"TALKBACK", nullptr},
    {"RECORDER", nullptr},
    {"FX", nullptr},
}};

// The first port of every bank, then the end.
constexpr std::array<int, 6> kInputBankStarts{0, 40, 80, 92, 94, 104};
constexpr std::array<int, 4> kOutputBankStarts{0, 40, 80, 92};

// Ports whose name is not the bank's port text and number. The long name of
// every one of them is none. The recorder's inputs 102 and 103 need none:
// the RECORDER bank names them "IN" 9 and 10.
struct SPortOverride {
    int port;
    const char* portText;
    const char* suffix;
};
// Ports 92-93 lie in bank 3 and 94-101 in bank 4, whose prefixes are null, so their short names
// start with the port text.
constexpr std::array<SPortOverride, 10> kInputPortOverrides{{
    {92, "PLAY", " L"},
    {93, "PLAY", " R"},
    {94, "FX1 OUT", " L"},
    {95, "FX1 OUT", " R"},
    {96, "FX2 OUT", " L"},
    {97, "FX2 OUT", " R"},
    {98, "FX3 OUT", " L"},
    {99, "FX3 OUT", " R"},
    {100, "FX4 OUT", " L"},
    {101, "FX4 OUT", " R"},
}};
// Indices 8 and 9 of the CONSOLE bank; these keep its "C:" prefix.
constexpr std::array<SPortOverride, 2> kOutputPortOverrides{{
    {88, "D OUT", "L"},
    {89, "D OUT", "R"},
}};

bool FillPortInfo(int port, std::span<const int> starts, std::span<const SPortOverride> overrides,
                  const char* portText, SPBPortInfo& info)
{
    info = SPBPortInfo{};
    // starts.back() is the end marker, so the bank search below always stops inside the list.
    if (port < 0 || port >= starts.back()) return false;
    std::size_t next = 1;
    while (starts[next] <= port) ++next;
    // Example: input port 85 passes starts 40 and 80 and stops at 92, so bank is 2 and index 5.
    const std::size_t bank = next - 1;
    info.bank = static_cast<std::int32_t>(bank);
    info.index = port - starts[bank];
    info.bankName = kPortBankNames[bank].longName;
    info.bankPrefix = kPortBankNames[bank].prefix;
    info.portText = portText;
    for (const SPortOverride& entry : overrides) {
        if (entry.port == port) {
            // Only the long name is dropped; the bank prefix and the index stay.
            info.bankName = nullptr;
            info.portText = entry.portText;
            info.suffix = entry.suffix;
            break;
        }
    }
    return true;
}

using K = CTargetCh;
constexpr SPBOutputSource Strip(int kind, int index, int code)
{
    return {static_cast<std::int8_t>(kind), static_cast<std::int8_t>(index), nullptr, nullptr,
            static_cast<std::int16_t>(code)};
}
constexpr SPBOutputSource Named(const char* longName, const char* shortName, int index, int code)
{
    return {-1, static_cast<std::int8_t>(index), longName, shortName, static_cast<std::int16_t>(code)};
}

// The list in display order, each group as one row of its table: MONITOR
// comes before REC although its codes are higher.
constexpr std::array<SPBOutputSource, kOutputSourceCount> MakeOutputSources()
{
    std::array<SPBOutputSource, kOutputSourceCount> list{};
    std::size_t n = 0;
    // Appends count entries made from 0 to count-1, advancing the shared position n.
    auto run = [&](auto make, int count) {
        for (int i = 0; i < count; ++i) list[n++] = make(i);
    };
    run([](int i) { return Strip(K::kMain, i, i); }, 2);
    list[n++] = Strip(K::kMainC, 0, 2);
    list[n++] = Named("MAIN MONO", "MAIN M", -1, 6);
    // Codes 3-5 are skipped; AUX takes 7-14 and MTX takes 15-18.
    run([](int i) { return Strip(K::kAux, i, 7 + i); }, 8);
    run([](int i) { return Strip(K::kMtx, i, 15 + i); }, 4);
    list[n++] = Named("MONITOR L", "MON L", -1, 21);
    list[n++] = Named("MONITOR R", "MON R", -1, 22);
    // REC keeps codes 19 and 20 but sits after MONITOR, so from here on position and code differ:
    // REC L is position 18.
    list[n++] = Named("REC L", "REC L", -1, 19);
    list[n++] = Named("REC R", "REC R", -1, 20);
    run([](int i) { return Strip(K::kCh, i, 23 + i); }, 32);
    list[n++] = Named("TALKBACK/OSC", "TB/OSC", -1, 55);
    // Codes 56-67 have no entry; ZIRA A IN takes 68-107, ZIRA B IN 108-147 and CONSOLE IN 148-159.
    run([](int i) { return Named("ZIRA A IN", "A: IN", i, 68 + i); }, 40);
    run([](int i) { return Named("ZIRA B IN", "B: IN", i, 108 + i); }, 40);
    run([](int i) { return Named("CONSOLE IN", "C: IN", i, 148 + i); }, 12);
    return list;
}
constexpr std::array<SPBOutputSource, kOutputSourceCount> kOutputSources = MakeOutputSources();
// The counts add up to 145; this checks that the last entry got code 159.
static_assert(kOutputSources.back().code == 159, "the list ends with CONSOLE IN 12");

// Bus kinds and the first source code of each.
struct SBusCode {
    int kind;
    int count;
    int firstCode;
};
// CH is listed so that SourceCodeToTarget maps codes 23-54 to channels; BusSourceCode turns CH
// away before reading this table.
constexpr std::array<SBusCode, 5> kBusCodes{{
    {K::kMain, 2, 0},
    {K::kMainC, 1, 2},
    {K::kAux, 8, 7},
    {K::kMtx, 4, 15},
    {K::kCh, 32, 23},
}};

} // namespace

const SPBPortBankName& PortBankName(int bank) noexcept
{
    static constexpr SPBPortBankName kNoName{nullptr, nullptr};
    // An out-of-range bank gets a row with both names null instead of a failure.
    if (bank < 0 || bank >= static_cast<int>(kPortBankNames.size())) return kNoName;
    return kPortBankNames[static_cast<std::size_t>(bank)];
}

bool GetInputPortInfo(int port, SPBPortInfo& info)
{
    return FillPortInfo(port, kInputBankStarts, kInputPortOverrides, "IN", info);
}

bool GetOutputPortInfo(int port, SPBPortInfo& info)
{
    return FillPortInfo(port, kOutputBankStarts, kOutputPortOverrides, "OUT", info);
}

int GetInputPortBank(int port, int* row)
{
    constexpr int kConsoleBank = 2;
    SPBPortInfo info;
    int bank = -1;
    int bankRow = -1;
    if (GetInputPortInfo(port, info)) {
        // Banks 3 and 4 are folded into CONSOLE, whose rows run 0-11 for ports 80-91.
        bank = info.bank > kConsoleBank ? kConsoleBank : info.bank;
        if (bank < kConsoleBank) {
            bankRow = info.index;
        } else if (port < 92) {
            bankRow = port - 80;
        } else if (port < 94) {
            // Ports 92 and 93 give rows 20 and 21; the next branch maps ports 94-103 to rows
            // 12-21.
            bankRow = port - 72;
        } else {
            bankRow = port - 82;
        }
    }
    if (row != nullptr) *row = bankRow;
    return bank;
}

int GetOutputPortBank(int port, int* index)
{
    SPBPortInfo info;
    const bool known = GetOutputPortInfo(port, info);
    if (index != nullptr) *index = known ? info.index : -1;
    return known ? info.bank : -1;
}

void FormatPortShortName(const SPBPortInfo& info, std::string& text)
{
    text.clear();
    if (info.bankPrefix != nullptr) {
        text += info.bankPrefix;
        text += ' ';
    }
    if (info.portText != nullptr) {
        text += info.portText;
        text += ' ';
    }
    if (info.suffix != nullptr) {
        text += info.suffix;
    } else {
        // Example: input port 85 gives "C: IN 6".
        text += std::to_string(info.index + 1);
    }
}

void FormatPortName(const SPBPortInfo& info, std::string& text, bool withBank, bool withPort)
{
    text.clear();
    if (withBank && info.bankName != nullptr) {
        text += info.bankName;
        text += ' ';
    }
    if (withPort && info.portText != nullptr) {
        text += info.portText;
        // No blank goes between port text and number: input port 45 gives "ZIRA B IN6".
        text += info.suffix != nullptr ? std::string(info.suffix) : std::to_string(info.index + 1);
    }
}

bool GetInputPortLongName(int port, std::string& text)
{
    SPBPortInfo info;
    text.clear();
    if (!GetInputPortInfo(port, info)) return false;
    // Override ports have no long bank name, so input port 94 gives just "FX1 OUT L".
    FormatPortName(info, text);
    return true;
}

bool GetOutputPortLongName(int port, std::string& text)
{
    SPBPortInfo info;
    text.clear();
    if (!GetOutputPortInfo(port, info)) return false;
    FormatPortName(info, text);
    return true;
}

// ---- output sources ---------------------------------------------------------------

int GetOutputSourceCount() noexcept { return kOutputSourceCount; }

const SPBOutputSource* GetOutputSource(int n) noexcept
{
    if (n < 0 || n >= kOutputSourceCount) return nullptr;
    return &kOutputSources[static_cast<std::size_t>(n)];
}

int FindOutputSourceIndex(int code) noexcept
{
    // Negative codes, including -1 for no source, are rejected before the linear scan; codes such
    // as 3 or 60 scan the whole list and give -1.
    if (code < 0) return -1;
    for (int n = 0; n < kOutputSourceCount; ++n) {
        if (kOutputSources[static_cast<std::size_t>(n)].code == code) return n;
    }
    return -1;
}

CTargetCh GetOutputSourceTarget(int n)
{
    const SPBOutputSource* source = GetOutputSource(n);
    // Named entries have kind -1, so they give no strip.
    if (source == nullptr || source->kind < 0) return CTargetCh(CTargetCh::kNone, -1);
    return CTargetCh(source->kind, source->index);
}

int FindOutputSourceOfTarget(const CTargetCh& target) noexcept
{
    // Named entries have kind -1, so only strip entries can match; for example, AUX 2 is position
    // 6.
    if (target.GetKind() < 0) return -1;
    for (int n = 0; n < kOutputSourceCount; ++n) {
        const SPBOutputSource& source = kOutputSources[static_cast<std::size_t>(n)];
        if (source.kind == target.GetKind() && source.index == target.GetIndex()) return n;
    }
    return -1;
}

bool GetOutputSourceName(int n, std::string& text)
{
    text.clear();
    const SPBOutputSource* source = GetOutputSource(n);
    if (source == nullptr) return false;
    if (source->longName == nullptr) {
        // The strip's own name is given, but the false result marks it as a strip name rather than
        // a list name.
        text = GetOutputSourceTarget(n).GetName();
        return false;
    }
    text = source->longName;
    // Example: the ZIRA A IN entry with index 4 gives "ZIRA A IN5"; index -1 adds no number.
    if (source->index >= 0) text += std::to_string(source->index + 1);
    return true;
}

CTargetCh SourceCodeToTarget(int code)
{
    for (const SBusCode& bus : kBusCodes) {
        if (code >= bus.firstCode && code < bus.firstCode + bus.count) {
            // Example: code 10 lies in AUX's 7-14 and gives AUX index 3; code 55 or 60 gives none.
            return CTargetCh(bus.kind, code - bus.firstCode);
        }
    }
    return CTargetCh(CTargetCh::kNone, -1);
}

int BusSourceCode(const CTargetCh& target) noexcept
{
    // Channels share the table with the buses but have no bus code.
    if (target.GetKind() == CTargetCh::kCh) return -1;
    for (const SBusCode& bus : kBusCodes) {
        if (bus.kind == target.GetKind() && target.GetIndex() >= 0 && target.GetIndex() < bus.count) {
            // Example: AUX index 3 gives 7 + 3 = 10.
            return bus.firstCode + target.GetIndex();
        }
    }
    return -1;
}

CTargetCh MakeInputChTarget(int n) { return CTargetCh(CTargetCh::kCh, n); }

// ---- patch of a channel or bus --------------------------------------------------------

int FindFirstOutputPort(const CTargetCh& target, bool* further)
{
    const int code = BusSourceCode(target);
    if (code < 0) return -1;
    CPrmRW& store = GetCurrentPrmRW();
    int first = -1;
    bool more = false;
    for (int port = 0; port < patch::kOutputPorts; ++port) {
        // A port counts only when its patch value equals the bus's code.
        if (store.Get(patch::OutputPatchAddress(port)) != code) continue;
        if (first < 0) {
            first = port;
        } else {
            more = true;
            // The scan stops at the second match, since only the first port and whether any other
            // exists are needed.
            break;
        }
    }
    if (further != nullptr) *further = more;
    return first;
}

int GetInputPatchOfTarget(const CTargetCh& target)
{
    // Only input channels 0-31 have an input patch.
    if (target.GetKind() != CTargetCh::kCh || target.GetIndex() < 0 || target.GetIndex() >= patch::kInputChannels) {
        return -1;
    }
    // GetPatchPortInfo uses the stored value as an input port number.
    return GetCurrentPrmRW().Get(patch::InputPatchAddress(target.GetIndex()));
}

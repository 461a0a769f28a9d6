/*
 * Implements SOURCE LEV/PAN's COPY MIX LEVEL and RESET actions. For each source of the selected
 * unit's port, the copy reads the console's output-patch entry, maps its code to a console
 * channel, keeps only the channel kinds the chosen bus mixes, works out the level and pan that
 * channel sends to that bus, and writes both clamped into the KP-9 source level and pan. The bus
 * choice and the copy-pan flag live in this file and are handed out by reference, so the popup
 * edits them directly and they hold for the whole run. Each Confirm function opens a confirm
 * window whose OK runs the matching Execute function.
 */
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"

#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/screens/kp9/ZKT09GroupKit.h"
#include "console/screens/kp9/ZKT09SetupPopups.h"

#include <optional>

namespace {

// Both start as the header states: MAIN, and PAN copying on.
constinit char g_choice = kp9::kChoiceMain;
constinit char g_copyPan = 1;

// The values a source gets when its channel sends nothing to the bus: level off, pan centred.
constexpr std::int32_t kLevelOff = -32768;
constexpr std::int32_t kSourcePanCentre = 64;
constexpr int kAuxCount = 8;
constexpr prm::Address kAuxLink = 0x07000003;
constexpr prm::Address kMtxLink = 0x11000003;

enum EChParam : int {
    kOwnLevel = 8,
    kPan = 9,
    kChMainSwitch = 10,
    kAuxOn = 70,
    kAuxLevel = 72,
    kAuxPan = 73,
    kAuxPanFollows = 74,
    kAuxBusMainSwitch = 75,
    kAuxBusPan = 78,
    kMtxOn = 84,
    kMtxLevel = 86,
    kMtxPan = 87,
    kMtxPanFollows = 88,
    kLcr = 93,
    kLrAssign = 95,
    kCAssign = 96,
};

// The send parameters of one kind of bus.
struct SSendPrms {
    prm::Address link;
    int on;
    int level;
    int pan;
    int follows;
};
// One table per bus kind, so SendMix serves both AUX and MTX sends.
constexpr SSendPrms kAuxSend{kAuxLink, kAuxOn, kAuxLevel, kAuxPan, kAuxPanFollows};
constexpr SSendPrms kMtxSend{kMtxLink, kMtxOn, kMtxLevel, kMtxPan, kMtxPanFollows};

CPrmRW& Console() { return GetCurrentPrmRW(); }

std::int32_t Read(const CTargetCh& ch, int param, int sub = 0) { return Console().Get(ch.PrmAddress(param, sub)); }

// Every bus of a pair reads one flag at the pair's first bus, shifted into the high half; bus 5
// and bus 4 both read link | 4 << 16.
bool LinkOn(prm::Address link, int bus) { return Console().Get(link | static_cast<prm::Address>(bus & ~1) << 16) != 0; }

// The channel an output-patch code carries, none for anything else.
std::optional<CTargetCh> ChannelOfCode(std::int32_t code)
{
    // Codes 3-6, 19-22 and anything above 54 give no channel, so CopyZKT09MixLevels leaves that
    // source untouched; code 30, for example, gives input channel index 7.
    if (code == 0 || code == 1) return CTargetCh(CTargetCh::kMain, code);
    if (code == 2) return CTargetCh(CTargetCh::kMainC, 0);
    if (code >= 7 && code <= 14) return CTargetCh(CTargetCh::kAux, code - 7);
    if (code >= 15 && code <= 18) return CTargetCh(CTargetCh::kMtx, code - 15);
    if (code >= 23 && code <= 54) return CTargetCh(CTargetCh::kCh, code - 23);
    return std::nullopt;
}

// Which channel kinds feed the chosen bus: AUX choices take input channels only, MTX choices also
// take AUX buses, MAIN and MAIN C, and MAIN takes input channels and AUX buses.
bool TakesPart(int choice, int kind)
{
    if (choice < kp9::kChoiceFirstMtx) return kind == CTargetCh::kCh;
    if (choice < kp9::kChoiceMain) {
        return kind == CTargetCh::kCh || kind == CTargetCh::kAux || kind == CTargetCh::kMain ||
               kind == CTargetCh::kMainC;
    }
    return kind == CTargetCh::kCh || kind == CTargetCh::kAux;
}

struct SMix {
    std::int32_t level = kLevelOff;
    std::int32_t pan = kSourcePanCentre;
};

// On a linked pair the parameters are read at the pair's first bus, so bus 3 reads sub-index 2.
// The level is read only while the send is on. The pan is read only for a linked pair, and is the
// channel's own pan when the send's follow flag is set; an unlinked send keeps the centre pan.
SMix SendMix(const CTargetCh& ch, const SSendPrms& prms, int bus)
{
    const bool linked = LinkOn(prms.link, bus);
    if (linked) bus &= ~1;
    SMix mix;
    if (Read(ch, prms.on, bus) != 0) mix.level = Read(ch, prms.level, bus);
    // Follow flag set: the channel's own pan; otherwise the send's own pan.
    if (linked) mix.pan = Read(ch, prms.follows, bus) != 0 ? Read(ch, kPan) : Read(ch, prms.pan, bus);
    return mix;
}

// AUX buses keep their main switch and pan in other parameters. In LCR mode the level and pan
// count only while the main switch is on. Otherwise an L/R assign gives level and pan, and a
// C-only assign gives the level with a centred pan.
SMix MainMix(const CTargetCh& ch)
{
    const bool aux = ch.GetKind() == CTargetCh::kAux;
    const bool mainSwitch = Read(ch, aux ? kAuxBusMainSwitch : kChMainSwitch) != 0;
    const std::int32_t pan = Read(ch, aux ? kAuxBusPan : kPan);
    SMix mix;
    if (Read(ch, kLcr) != 0) {
        if (mainSwitch) mix = {Read(ch, kOwnLevel), pan};
    } else if (Read(ch, kLrAssign) != 0) {
        mix = {Read(ch, kOwnLevel), pan};
    } else if (Read(ch, kCAssign) != 0) {
        mix.level = Read(ch, kOwnLevel);
    }
    return mix;
}

SMix MixOf(const CTargetCh& ch, int choice)
{
    // Choices 0-7 index the AUX buses directly; choice 10 selects MTX index 2.
    if (choice < kp9::kChoiceFirstMtx) return SendMix(ch, kAuxSend, choice);
    if (choice < kp9::kChoiceMain) return SendMix(ch, kMtxSend, choice - kp9::kChoiceFirstMtx);
    return MainMix(ch);
}

} // namespace

// References, so the popup's controls write the stored values themselves.
char& ZKT09CopyMixChoice() noexcept { return g_choice; }
char& ZKT09CopyMixPan() noexcept { return g_copyPan; }

// Only an odd AUX choice (1, 3, 5 or 7) whose pair is linked moves, to the pair's first bus: 5
// becomes 4. Even AUX, MTX and MAIN choices are left as they are.
bool SnapZKT09CopyMixChoice()
{
    const int choice = g_choice;
    if (choice < 0 || choice >= kAuxCount || (choice & 1) == 0 || !LinkOn(kAuxLink, choice)) return false;
    g_choice = static_cast<char>(choice & ~1);
    return true;
}

// Any choice outside 0-11, negatives included, is named MAIN.
std::string ZKT09CopyMixBusName(int choice)
{
    if (choice >= 0 && choice < kp9::kChoiceFirstMtx) return CTargetCh(CTargetCh::kAux, choice).GetName();
    if (choice >= kp9::kChoiceFirstMtx && choice < kp9::kChoiceMain) {
        return CTargetCh(CTargetCh::kMtx, choice - kp9::kChoiceFirstMtx).GetName();
    }
    return "MAIN";
}

// Returns true once the unit and choice are valid, even when no source takes part.
bool CopyZKT09MixLevels(int choice, bool copyPan)
{
    const SZKT09Unit unit = SelectedZKT09Unit();
    if (!unit.IsValid() || choice < 0 || choice > kp9::kChoiceMain) return false;
    for (int s = 0; s < kp9::kSourceCount; ++s) {
        // Each port's patch entries are consecutive: entry kSourceCount * port + s, in the
        // address's high half.
        const prm::Address patch = kp9::kOutputPatch | static_cast<prm::Address>(kp9::kSourceCount * unit.port + s) << 16;
        const std::optional<CTargetCh> ch = ChannelOfCode(Console().Get(patch));
        // A source whose patch carries no channel, or a channel the bus does not mix, keeps its
        // stored level and pan.
        if (!ch || !TakesPart(choice, ch->GetKind())) continue;
        const SMix mix = MixOf(*ch, choice);
        CPrmRW& kp9Store = GetCurZKT09PrmRW();
        (void)kp9Store.SetClamped(ZKT09OnUnit(ZKT09OnIndex(kp9::kSourceLevel, s), unit.port, unit.unit), mix.level);
        if (copyPan) {
            (void)kp9Store.SetClamped(ZKT09OnUnit(ZKT09OnIndex(kp9::kSourcePan, s), unit.port, unit.unit), mix.pan);
        }
    }
    return true;
}

namespace kp9_levpan {

// A choice outside 0-12 opens nothing and returns false.
bool ConfirmCopyMixLevel(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (g_choice > kp9::kChoiceMain || g_choice < 0) return false;
    static std::string first;
    first = "Are you sure you want to copy " + ZKT09CopyMixBusName(g_choice) + " MIX levels";
    CUIMsgWinReqConfirm request(first.c_str(), "to the KP-9?");
    request.buttonLabel = "COPY";
    // OK runs ExecuteCopyMixLevel, which reads the choice and flag as they are at that moment.
    request.onOK = &ExecuteCopyMixLevel;
    return request.Open(ZKT09KeyOwner(commander));
}

// The message window's opener is read before the message is closed. Then the opener (the COPY MIX
// LEVEL popup) is asked to close, and the copy runs last.
bool ExecuteCopyMixLevel(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* message = ZKT09KeyOwner(commander);
    CHMIWindow* popup = message != nullptr ? message->GetOpener() : nullptr;
    (void)CloseWindowFKeyCallback(0, commander);
    if (popup != nullptr) (void)popup->RequestClose();
    return CopyZKT09MixLevels(g_choice, g_copyPan != 0);
}

bool ConfirmSourceReset(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The question is built once and kept for every later reset.
    static CConfirmMsgCreater question("Reset", nullptr, false);
    CUIMsgWinReqConfirm request(question.Build(), "This resets all AUX sw=ON, PAN=C, LEV=-Inf dB.");
    request.buttonLabel = "RESET";
    request.onOK = &ExecuteSourceReset;
    return request.Open(ZKT09KeyOwner(commander));
}

// The message is closed before the unit's source section is reset.
bool ExecuteSourceReset(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    (void)ResetSelectedZKT09Sections(zkt09::kSectionSources, false);
    return true;
}

} // namespace kp9_levpan

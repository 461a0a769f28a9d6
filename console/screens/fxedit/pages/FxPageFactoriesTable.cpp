// The element classes of the effect page files and the files that use them.

#include "console/screens/fxedit/pages/FxPageFactories.h"

#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <array>

namespace {

// Page file n maps to bit n of a row's mask; for example kChStrip, the tenth enumerator (9), gives
// 1 << 9 = 512.
constexpr std::uint16_t Bit(EFxPageFile file) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(file)); }

constexpr std::uint16_t kFpP = Bit(EFxPageFile::kPShifter);
constexpr std::uint16_t kFpD = Bit(EFxPageFile::kDelayX2);
constexpr std::uint16_t kFpL = Bit(EFxPageFile::kLongDelay);
constexpr std::uint16_t kFpM = Bit(EFxPageFile::kMTapDelay);
constexpr std::uint16_t kFpRG = Bit(EFxPageFile::kReverbGate);
constexpr std::uint16_t kFpC = Bit(EFxPageFile::kStChorus);
constexpr std::uint16_t kFpF = Bit(EFxPageFile::kStFlanger);
constexpr std::uint16_t kFpPH = Bit(EFxPageFile::kStPhaser);
constexpr std::uint16_t kFpR = Bit(EFxPageFile::kStReverb);
constexpr std::uint16_t kFpCS = Bit(EFxPageFile::kChStrip);
constexpr std::uint16_t kFpX = Bit(EFxPageFile::kXModDelay);
// Bits 0 to 10 all set: (1 << 11) - 1 = 2047, so one row marked this way is used by each of the
// eleven page files.
constexpr std::uint16_t kFpAll = (1u << kFxPageFiles) - 1;
constexpr std::uint16_t kFpDelays = kFpD | kFpL | kFpM | kFpCS | kFpX;

// One row per class, with exactly one of the pane or control factory set. The array size must
// match the row count: a size larger than the initialiser list would leave value-initialised rows
// with no factory, which registration skips without counting. Rows whose mask names no file are
// still registered, since registration does not look at the mask.
const std::array<SFxPageFactory, 20> kFxPageFactoryRows = {{
    {"CHMIPaneScript", &CHMIPaneScript::Create, nullptr, kFpAll},
    {"CHMIPane", &CHMIPane::Create, nullptr, kFpAll},
    {"CLCDPaneBGC", &CLCDPaneBGC::Create, nullptr, kFpAll},
    {"CHMIPaneGen", &CHMIPaneGen::Create, nullptr, kFpP | kFpD | kFpL | kFpM | kFpCS | kFpX},
    {"CLCDCrsDialSP", &CLCDCrsDialSP::Create, nullptr, kFpAll},
    {"CUICtrlPrmSelFx", nullptr, &CUICtrlPrmSelFx::Create, kFpAll},
    {"CLCDPaneVBoxEditFxWS", &CLCDPaneVBoxEditFxWS::Create, nullptr, kFpAll},
    {"CLCDPaneVBoxEditFxWideWS", &CLCDPaneVBoxEditFxWideWS::Create, nullptr, kFpRG | kFpR | kFpCS},
    {"CLCDPaneVBoxEditFxAtkTime", &CLCDPaneVBoxEditFxAtkTime::Create, nullptr, kFpRG | kFpCS},
    {"CLCDPaneFrameVBoxDSH", &CLCDPaneFrameVBoxDSH::Create, nullptr, kFpRG | kFpR | kFpCS},
    {"CLCDCrsColorBtnSwBF", &CLCDCrsColorBtnSwBF::Create, nullptr, kFpRG | kFpC | kFpF | kFpPH | kFpR | kFpCS},
    {"CLCDPaneSelBtnBox", &CLCDPaneSelBtnBox::Create, nullptr, kFpP | kFpD | kFpRG | kFpPH | kFpCS | kFpX},
    {"CLCDCrsRadioBlue", &CLCDCrsRadioBlue::Create, nullptr, kFpP | kFpD | kFpRG | kFpPH | kFpCS | kFpX},
    {"CLCDPaneVBoxEditFxDelayTime", &CLCDPaneVBoxEditFxDelayTime::Create, nullptr, kFpDelays},
    {"CUICtrlPrmSelFxDelayUSec", nullptr, &CUICtrlPrmSelFxDelayUSec::Create, kFpDelays},
    {"CUICtrlPrmSelFxDelayUSecWS", nullptr, &CUICtrlPrmSelFxDelayUSecWS::Create, kFpDelays},
    {"CLCDCrsVBoxSqrEditFxDelayUnit", &CLCDCrsVBoxSqrEditFxDelayUnit::Create, nullptr, kFpDelays},
    {"CLCDPaneEditFxDelayMSec", &CLCDPaneEditFxDelayMSec::Create, nullptr, kFpDelays},
    {"CLCDPanePrmBlkFxChStripGate", &CLCDPanePrmBlkFxChStripGate::Create, nullptr, kFpCS},
    {"CLCDPanePrmBlkFxChStripEnh", &CLCDPanePrmBlkFxChStripEnh::Create, nullptr, kFpCS},
}};

} // namespace

// The span views a namespace-scope array, so it stays valid for the whole program and callers may
// keep it.
std::span<const SFxPageFactory> FxPageFactories() noexcept { return kFxPageFactoryRows; }

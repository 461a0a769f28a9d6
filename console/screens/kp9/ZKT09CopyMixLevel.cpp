/*
 * Builds the COPY MIX LEVEL popup and runs the invisible pane that keeps its bus choice
 * consistent. The pane listens to the shared choice variable and to the link parameter of each of
 * the four AUX pairs; any change runs Snap, which lets SnapZKT09CopyMixChoice move the choice and
 * then reports the move. For each of the six bus pairs the screen data builds two layouts: two
 * separate radios for the unlinked pair and one radio for the linked pair. The popup gives each
 * pair's toggle block both layouts and a control bound to that pair's link address. OK hands over
 * to ConfirmCopyMixLevel, and CANCEL closes the popup.
 */
#include "console/screens/kp9/ZKT09CopyMixLevel.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUICtrlVar.h"
#include "console/params/CTargetCh.h"
#include "console/screens/kp9/ZKT09SourceLevPanActions.h"
#include "console/surface/CUICtrlPrm.h"

namespace {

using CopyS = std::int16_t;
using CopyU8 = std::uint8_t;

// Link addresses of the first AUX and MTX pair; each further pair adds 0x20000, which is 2 in the
// bits from 16 up, as in the constructor's (2 * k) << 16. For example the third AUX pair is
// 0x07040003.
constexpr prm::Address kCopyAuxLink = 0x07000003;
constexpr prm::Address kCopyMtxLink = 0x11000003;

// One block of a bus pair: where it stands, its link and the first bus.
struct SCopyPair {
    CopyS x;
    CopyS y;
    prm::Address link;
    // kind is the CTargetCh bus kind. value runs over one range for all buses: AUX pairs take 0 to
    // 7 and MTX pairs 8 to 11, so a pair's second bus is value + 1.
    int kind;
    int first;   // the first bus's index in its kind
    int value;   // the first bus's choice
};
constexpr std::array<SCopyPair, 6> kCopyPairs{{
    {145, 32, kCopyAuxLink, CTargetCh::kAux, 0, 0},
    {145, 72, kCopyAuxLink | 0x20000, CTargetCh::kAux, 2, 2},
    {145, 112, kCopyAuxLink | 0x40000, CTargetCh::kAux, 4, 4},
    {145, 152, kCopyAuxLink | 0x60000, CTargetCh::kAux, 6, 6},
    {345, 32, kCopyMtxLink, CTargetCh::kMtx, 0, 8},
    {345, 72, kCopyMtxLink | 0x20000, CTargetCh::kMtx, 2, 10},
}};

// Every radio built from this record edits the same shared choice char, so only one bus in the
// popup is chosen at a time.
SHMICtrlRecord CopyChoiceControl()
{
    return {&CUICtrlVar<char>::Create, [](CHMILayoutBuilder& b) {
                CUICtrlVar<char>::WriteRecord(b, &ZKT09CopyMixChoice(), 0, kp9::kChoiceMain);
            }};
}

} // namespace

// Each link listener is created with this pane as its owner, so a link change reaches Notify. The
// first Snap corrects a choice left on a linked pair's second bus before the popup shows.
CLCDPaneZKT09CopyMixLevel::CLCDPaneZKT09CopyMixLevel(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CPrmListenerVar<char>(this)
{
    BindVariable(&ZKT09CopyMixChoice());
    for (int k = 0; k < kAuxPairs; ++k) {
        auto link = std::make_unique<CPrmListener>(static_cast<CPrmListener*>(this));
        (void)link->BindAddress(kCopyAuxLink | static_cast<prm::Address>(2 * k) << 16);
        m_links[static_cast<std::size_t>(k)] = std::move(link);
    }
    Snap();
}

// The variable is marked changed only when the snap really moved the choice, so an unchanged
// choice causes no further notifications.
void CLCDPaneZKT09CopyMixLevel::Snap()
{
    if (SnapZKT09CopyMixChoice()) MarkVariableChanged(&ZKT09CopyMixChoice());
}

struct CZKT09CopyMixLevelScreens::SData {
    // Index [0] of each pair is its unlinked form and [1] its linked form. The popup's toggle
    // blocks point into this array, so it lives as long as popup.
    std::array<std::array<CHMILayout, 2>, kCopyPairs.size()> pairs;
    CHMILayout popup;

    void WritePairs()
    {
        for (std::size_t n = 0; n < kCopyPairs.size(); ++n) {
            const SCopyPair& p = kCopyPairs[n];
            {
                CHMILayoutBuilder b;
                // The two radios stand 20 apart, and each takes p.value + side as its choice and
                // p.first + side as its bus. The third AUX pair, for example, gives choices 4 and
                // 5 on AUX buses 4 and 5.
                for (int side = 0; side < 2; ++side) {
                    b.Add<CLCDCrsRadioChNameBox>(CopyS{0}, static_cast<CopyS>(20 * side), CopyChoiceControl(),
                                                 static_cast<const char*>(nullptr),
                                                 static_cast<std::int8_t>(p.value + side),
                                                 static_cast<std::int8_t>(p.kind),
                                                 static_cast<std::int8_t>(p.first + side));
                }
                b.End();
                b.BuildInto(pairs[n][0]);
            }
            // The linked form has one radio, for the first bus only, so a linked pair is chosen
            // through its first bus value.
            CHMILayoutBuilder b;
            b.Add<CLCDCrsRadioOutLinkChNameBox>(CopyS{0}, CopyS{0}, CopyChoiceControl(),
                                                static_cast<const char*>(nullptr), static_cast<std::int8_t>(p.value),
                                                static_cast<std::int8_t>(p.kind), static_cast<std::int8_t>(p.first));
            b.End();
            b.BuildInto(pairs[n][1]);
        }
    }

    void WritePopup()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopupX>(CopyS{-1}, CopyS{-1}, CopyS{-1}, CopyS{294}, "COPY MIX LEVEL",
                                static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(CopyS{0}, CopyS{-1}, CopyS{-1}, CopyS{-1}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneZKT09CopyMixLevel>(CopyS{0}, CopyS{0});
        b.Add<CLCDPaneSelBtnBox>(CopyS{43}, CopyS{8}, CopyS{616}, CopyS{194}, "Select MIX levels to be copied to KP-9")
            .Children();
        b.Add<SetSelBtnCaptionPos>(CopyS{163}, CopyS{5});
        for (std::size_t n = 0; n < kCopyPairs.size(); ++n) {
            const SCopyPair& p = kCopyPairs[n];
            // The block's record is followed directly by CHMICtrlPrm's record of the pair's link
            // address, which forms the block's control.
            b.Add<CLCDPaneToggleCtrlPrmBlk>(p.x, p.y, CopyS{65}, CopyS{36}, static_cast<const CHMILayout*>(&pairs[n][0]),
                                            static_cast<const CHMILayout*>(&pairs[n][1]), &CUICtrlPrm::Create);
            CHMICtrlPrm::WriteRecord(b, p.link);
        }
        b.Add<CLCDCrsRadioBlue>(CopyS{345}, CopyS{132}, CopyChoiceControl(), "MAIN LCR",
                                static_cast<std::int8_t>(kp9::kChoiceMain));
        b.End();
        b.Add<CLCDPaneSelBtnBox>(CopyS{43}, CopyS{206}, CopyS{616}, CopyS{26}, static_cast<const char*>(nullptr))
            .Children();
        // When this switch is on it writes 1 to ZKT09CopyMixPan, which decides whether the pans
        // are copied with the levels.
        b.Add<CLCDCrsSelBtnBlue>(CopyS{50}, CopyS{5},
                                 SHMICtrlRecord{&CUICtrlVar<char>::Create,
                                                [](CHMILayoutBuilder& f) {
                                                    CUICtrlVar<char>::WriteRecord(f, &ZKT09CopyMixPan(), 0, 1);
                                                }},
                                 "Copy PAN (All center on MONO MIX)");
        b.End();
        b.End();
        b.Add<AddLCDFKeyCmdrCmd>(CopyU8{6}, "CANCEL", &CloseWindowFKeyCallback, 0);
        b.Add<AddLCDFKeyCmdrCmd>(CopyU8{7}, "OK", &kp9_levpan::ConfirmCopyMixLevel, 0);
        b.End().End();
        b.BuildInto(popup);
    }
};

// WritePairs runs first because WritePopup takes the addresses of the pair layouts.
CZKT09CopyMixLevelScreens::CZKT09CopyMixLevelScreens() : m_data(std::make_unique<SData>())
{
    m_data->WritePairs();
    m_data->WritePopup();
}

CZKT09CopyMixLevelScreens::~CZKT09CopyMixLevelScreens() = default;

const CHMILayout& CZKT09CopyMixLevelScreens::GetLayout() const noexcept { return m_data->popup; }

// The GEQ x1 page: the unit's 31 band faders over the console-fader ranges,
// "EQ ATT", the "0.5dB STEP" switch, and its soft keys (pair link, FLAT,
// library, the three band ranges), which stand before the window's own.

#include "console/params/PrmNumbers.h"
#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/UserRights.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <type_traits>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

// The one pair lock that FxPairLinkLock returns and the link key uses.
constinit CUICtrlLockSelFxPair g_pairLock;

constexpr S kWidth = 702;
// The GEQ's parameter group. Band b is index b + 2 in it and EQ ATT is index 1.
constexpr int kBandGroup = 2;
constexpr int kAttIndex = 1;

[[nodiscard]] int SelectedUnit() { return GetTargetFxServer().GetTarget(); }

[[nodiscard]] bool FxUnitAllowed(int unit)
{
    return user_rights::IsAllowed(user_rights::WithSub(rack_rights::kFx, unit));
}

} // namespace

// The lock holds when either the selected unit or its partner unit ^ 1 is not allowed. For
// example, unit 4 checks 4 and 5, and unit 3 checks 3 and 2.
bool CUICtrlLockSelFxPair::IsLocked() { return !FxUnitAllowed(SelectedUnit()) || !FxUnitAllowed(SelectedUnit() ^ 1); }

CUICtrlLockSelFxPair& FxPairLinkLock() noexcept { return g_pairLock; }

prm::Address CFxEditPaneGeqFaderHolder::BandParamAddress(int band) { return SelectedFxAddress(kBandGroup, band + 2); }

// The key starts out following the current unit. OnRackTargetChanged makes it follow the new one.
CFxEditFKeyGeqLink::CFxEditFKeyGeqLink(CDataStream& stream)
    : CGeqLinkFKeyBase(stream, &FxPairLinkLock(), SelectedUnit())
{
}

void CFxEditFKeyGeqLink::OnRackTargetChanged() { Follow(SelectedUnit()); }

bool FxEditGeqFlatKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return GeqFlatConfirm(commander, &FxSourceLock());
}

// ---- the page stream ------------------------------------------------------------------------------


void CFxEditPageFiles::WriteGeqX1()
{
    {
        // The frame 606..663 by 7..24 surrounds the ATT box, which sits at (607, 8) and is 55 x
        // 15, so it covers 607..662 by 8..23.
        CHMIDrawScriptBuilder d;
        d.HLineIn(kLCDColorLine, 0, -1, kWidth);
        d.LCDTextStyle().Pen(kLCDColorCaptionText).TextAt(S{551}, S{10}, "EQ ATT");
        d.Pen(kLCDColorLine).Frame(SRect16{606, 7, 663, 24});
        d.End();
        d.BuildInto(m_attBlock);
    }
    {
        CHMILayoutBuilder b;
        for (int band = 0; band < geq_fader::kBands; ++band) {
            b.Element(&CFxEditPaneGeqFader::Create);
            // The faders are 20 apart, so band 30 sits at x 603. The id is the band number.
            CHMIPaneCtrlHolder::WriteRecord(b, static_cast<S>(3 + 20 * band), S{26}, &CUICtrlPrmSelFx::Create);
            CUICtrlPrmS::WriteRecord(b, kBandGroup);
            WriteBindFxPrmIndex(b, static_cast<S>(band + 2));
            b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
            b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().gain));
            b.Add<SetCtrlIdCmd>(static_cast<S>(band));
            b.Add<SetCtrlDefaultCmd>(0);
            b.Add<LayoutCmdCursorMargins>(S{-2}, S{-12}, S{2}, S{12});
        }
        b.End();
        // The holder below keeps a pointer to m_bandFaders, so the faders are built first, and the
        // member must outlive the page.
        b.BuildInto(m_bandFaders);
    }
    CHMILayoutBuilder b;
    // The upper frame is 205 high. The ATT frame starts right below it at y 206.
    b.Add<CLCDPaneFrameDBlueB>(S{0}, S{0}, S{-1}, S{205}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Add<CFxEditPaneGeqFaderHolder>(S{39}, S{40}, geq_fader::kHolderWidth, geq_fader::kHolderHeight,
                                     static_cast<const CHMILayout*>(&m_bandFaders),
                                     static_cast<const CHMILayout*>(nullptr));
    b.End();
    b.Add<CLCDPaneFrameDBlueB>(S{0}, S{206}, S{-1}, S{-1}, m_attBlock.Script()).Children();
    b.Element(&CLCDCrsValueBoxSqr::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, S{607}, S{8}, &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, kBandGroup);
    CLCDPaneValueBox::WriteLabels(b, nullptr, &UIValueFormatters().level);
    // The ATT box's size is set here rather than in its record.
    b.Add<SetPaneSizeCmd>(S{55}, S{15});
    WriteBindFxPrmIndex(b, static_cast<S>(kAttIndex));
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().gain));
    b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
    b.Add<LayoutCmdCursorMargins>(S{-3}, S{-3}, S{3}, S{3});
    WriteHalfDbStepBlock(b);
    b.End();
    // Soft keys go in slot 0 (pair link), slot 2 (FLAT) and slot 3 (LIBRARY); WriteGeqOnFaderKeys
    // adds more.
    b.Add<CHMIPaneFKeyHandler>(S{0}, S{0}).Children();
    b.Add<AddLCDFKeyCmd<CFxEditFKeyGeqLink>>(U8{0}, std::type_identity<CUICtrlPrmSelFx>{}, "", prm::kUnitPairLink);
    b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "FLAT", &FxEditGeqFlatKey, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "LIBRARY", &FxEditLibraryKey, 0);
    WriteGeqOnFaderKeys(b);
    b.End();
    // Closes the handler's children, then the stream.
    b.End();
    b.BuildInto(m_geqX1);
}

// The P.SHIFTER x2 page: two pitch shifters, A above B, each with its mode
// as three radio buttons and the coarse, fine, wet and dry knobs. Side B is
// written out with its own parameters and ids, so that the A/B link folds it
// onto side A through the addresses alone.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

namespace {

using S = std::int16_t;

struct SPShifterSide {
    const char* title;
    int mode, coarse, fine, wet, dry;
    S coarseId;
};

constexpr std::uint8_t kRight = 3;
// Right from the dry knob names an id no cursor has: the focus stays.
constexpr S kStayId = 1000;
constexpr S kRowDialY = 52;

constexpr SPShifterSide kPShifterSides[2] = {
    {"PITCH SHIFTER A", 0, 1, 2, 3, 4, 1008},
    {"PITCH SHIFTER B", 5, 6, 7, 8, 9, 1013},
};

CHMIValueStepper* Normal() { return &UIValueSteppers().normal0; }

void WritePShifterModes(CHMILayoutBuilder& b, const SPShifterSide& s)
{
    struct SMode {
        S y;
        const char* label;
        int value;
    };
    static constexpr SMode kModes[] = {{5, "POLY FAST", 2}, {25, "POLY MID", 3}, {45, "POLY SLOW", 4}};
    b.Add<CLCDPaneSelBtnBox>(S{79}, S{36}, S{108}, S{66}, static_cast<const char*>(nullptr)).Children();
    for (const SMode& mode : kModes) {
        WriteFxRadio(b, S{5}, mode.y, mode.label, mode.value, s.mode);
        b.Add<SetCursorNeighboursCmd>(kRight, s.coarseId);
    }
    b.End();
}

void WritePShifterSide(CHMILayoutBuilder& b, S y, const SPShifterSide& s)
{
    b.Add<CLCDPaneBGC>(S{1}, y, kLCDColorBackground).Children();
    WriteFxTitlePane(b, S{0}, S{0}, &DrawFxHalfPageTitle, s.title);
    b.Add<CHMIPane>(S{0}, S{0}).Children();
    WritePShifterModes(b, s);
    WriteFxParamBoxAndDial(b, S{270}, kRowDialY, s.coarse, Normal());
    b.Add<SetCtrlIdCmd>(s.coarseId);
    WriteFxParamBoxAndDial(b, S{330}, kRowDialY, s.fine, Normal());
    WriteFxParamBoxAndDial(b, S{390}, kRowDialY, s.wet, Normal());
    WriteFxParamBoxAndDial(b, S{450}, kRowDialY, s.dry, Normal());
    b.Add<SetCursorNeighboursCmd>(kRight, kStayId);
    b.End();
    b.End();
}

} // namespace

void CFxEditPageFiles::WritePShifter()
{
    const CFxEditScreens* screens = CFxEditScreens::Get();
    CHMILayoutBuilder b;
    b.Add<CHMIPaneScript>(S{0}, S{0}, screens != nullptr ? screens->GetPageBackground() : nullptr);
    b.Add<CHMIPane>(S{3}, S{3}).Children();
    WritePShifterSide(b, S{3}, kPShifterSides[0]);
    WritePShifterSide(b, S{117}, kPShifterSides[1]);
    b.End();
    b.End();
    b.BuildInto(m_pShifter);
}

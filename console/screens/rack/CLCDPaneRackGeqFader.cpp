/*
 * Builds the band faders of one GEQ unit as child panes. A pane reads its unit from its record,
 * and while reading its properties it builds its children from a layout script that every pane of
 * the same unit shares. The scripts, one per unit, are all written the first time any of them is
 * asked for. Each script holds one element per band, kBandPitch apart along x. Each element is a
 * gain control of that unit with the unit's user-right lock, the band as its id, the gain stepper
 * and a default of 0.
 */
#include "console/screens/rack/CLCDPaneRackGeqFader.h"

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/params/CTargetRack.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/RackLayoutParts.h"

#include <array>

namespace {

using S = std::int16_t;

// Writes one fader element per band into a fresh builder, then builds the result into layout.
void WriteBandFaders(CHMILayout& layout, int unit)
{
    using namespace rack_layout;
    CHMILayoutBuilder b;
    for (int band = 0; band < CLCDPaneRackGeqFader::kBands; ++band) {
        b.Element(&CLCDPaneFaderGEqVS::Create);
        // UnitAddress puts the unit in bits 16-23, parameter 2 in the low byte and band + 2 in the
        // sub-index byte, so band 0 uses sub-index 2 and band 30 uses sub-index 32.
        Control(&CUICtrlPrmGeq::Create, UnitAddress(kGeqBlock, unit, 2, band + 2))
            .Write(b, static_cast<S>(CLCDPaneRackGeqFader::kBandPitch * band), S{0});
        UserLock(b, UnitRight(rack_rights::kGeq, unit));
        // The control id is the band index, 0 to 30.
        b.Add<SetCtrlIdCmd>(static_cast<S>(band));
        b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().gain));
        b.Add<SetCtrlDefaultCmd>(0);
    }
    // The stream is ended before it is built into the layout.
    b.End();
    b.BuildInto(layout);
}

// Written once per unit, on first use (the steppers exist by then).
const std::array<CHMILayout, CTargetRack::kUnits>& BandFaderLayouts()
{
    static std::array<CHMILayout, CTargetRack::kUnits> layouts;
    // The initializer of a function-local static runs only on the first call, so all kUnits
    // scripts are written together then, and later calls only return the array.
    static const bool written = [] {
        for (int unit = 0; unit < CTargetRack::kUnits; ++unit) {
            WriteBandFaders(layouts[static_cast<std::size_t>(unit)], unit);
        }
        return true;
    }();
    (void)written;
    return layouts;
}

} // namespace

// The unit byte follows the base pane record, in the same order that WriteRecord writes it.
CLCDPaneRackGeqFader::CLCDPaneRackGeqFader(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_unit(HMIReadU8(stream))
{
}

void CLCDPaneRackGeqFader::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t unit)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(unit);
}

void CLCDPaneRackGeqFader::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // The faders must not become the enclosing build's current objects.
    const SHMIBuildContext saved = HMIBuildContext();
    (void)BuildFromLayoutScript();
    // The context is put back even though the build result is ignored, so the caller's build goes
    // on from where it was.
    HMIBuildContext() = saved;
}

const CHMILayout* CLCDPaneRackGeqFader::GetLayoutScript() const
{
    // m_unit comes from an unsigned byte, so a value of kUnits up to 255 is the case that yields
    // no script.
    if (m_unit < 0 || m_unit >= CTargetRack::kUnits) {
        return nullptr;
    }
    return &BandFaderLayouts()[static_cast<std::size_t>(m_unit)];
}

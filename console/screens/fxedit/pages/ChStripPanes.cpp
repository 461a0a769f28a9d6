/*
 * Maps a CH STRIP block's mode key to a knob layout and provides the parameter blocks that choose
 * one. Page objects register their layouts into two file-level tables, and key 0 always yields
 * null. Each block reads a side byte after the base record and binds a link parameter and its
 * side's choice parameter of the selected unit. GetMode turns the choice value into the key 1 + 2
 * × value + side, with the side forced to 0 when linked, and the block's kind maps that key
 * through its table. Changes of the value or of the rack target rebind and refresh the block.
 */
#include "console/screens/fxedit/pages/ChStripPanes.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/params/PrmNumbers.h"

#include <array>

namespace {


constinit std::array<const CHMILayout*, fx_chstrip::kGateKeys> g_gateLayouts{};
constinit std::array<const CHMILayout*, fx_chstrip::kEnhancerKeys> g_enhLayouts{};

template <std::size_t N>
const CHMILayout* LayoutAt(const std::array<const CHMILayout*, N>& table, int key) noexcept
{
    // Keys outside 1..N-1 give null, as does any slot not yet registered.
    return key > 0 && key < static_cast<int>(N) ? table[static_cast<std::size_t>(key)] : nullptr;
}

// Plain functions so that SKind can hold them as pointers in a constexpr object.
const CHMILayout* GateLayoutOfKey(int key) noexcept { return FxChStripGateLayout(key); }
const CHMILayout* EnhLayoutOfKey(int key) noexcept { return FxChStripEnhLayout(key); }

// Three gate modes give keys 1 to 6; the two enhancer choices give keys 1 to 4.
constexpr CLCDPanePrmBlkFxChStrip::SKind kGateKind{fx_chstrip::kGateModeIndex, 3, &GateLayoutOfKey};
constexpr CLCDPanePrmBlkFxChStrip::SKind kEnhKind{fx_chstrip::kEnhancerSelIndex, 2, &EnhLayoutOfKey};

} // namespace

void RegisterFxChStripGateLayouts(const CHMILayout* expanderA, const CHMILayout* expanderB, const CHMILayout* gateA,
                                  const CHMILayout* gateB) noexcept
{
    // Ducking shows the gate's knobs again.
    g_gateLayouts = {nullptr, expanderA, expanderB, gateA, gateB, gateA, gateB};
}

void RegisterFxChStripEnhLayouts(const CHMILayout* enhancerA, const CHMILayout* enhancerB,
                                 const CHMILayout* deEsserA, const CHMILayout* deEsserB) noexcept
{
    // Key 1 + 2 × choice + side: 1 and 2 for the enhancer of A and B, 3 and 4 for the de-esser.
    g_enhLayouts = {nullptr, enhancerA, enhancerB, deEsserA, deEsserB};
}

const CHMILayout* FxChStripGateLayout(int key) noexcept { return LayoutAt(g_gateLayouts, key); }

const CHMILayout* FxChStripEnhLayout(int key) noexcept { return LayoutAt(g_enhLayouts, key); }

// ---- CLCDPanePrmBlkFxChStrip ----------------------------------------------------------------------

CLCDPanePrmBlkFxChStrip::CLCDPanePrmBlkFxChStrip(CDataStream& stream, CHMIPane* parent, const SKind& kind)
    : CLCDPanePrmBlk(stream, parent), m_kind(kind), m_side(HMIReadU8(stream) != 0 ? 1 : 0)
{
}

void CLCDPanePrmBlkFxChStrip::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t width, std::int16_t height, std::uint8_t side)
{
    // Null layout and script; the block picks its layout through GetLayoutScript instead.
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, static_cast<const CHMILayout*>(nullptr),
                                static_cast<const SHMIDrawScript*>(nullptr));
    builder.U8(side);
}

void CLCDPanePrmBlkFxChStrip::ReadProperties(CHMIPaneStream& stream)
{
    // Binds before the base reads its properties.
    BindToSelectedUnit();
    CLCDPanePrmBlk::ReadProperties(stream);
}

void CLCDPanePrmBlkFxChStrip::BindToSelectedUnit()
{
    (void)m_link.BindAddress(FxLinkParamAddress(GetTargetFxServer().GetTarget()));
    RebindChoice();
}

void CLCDPanePrmBlkFxChStrip::RebindChoice()
{
    // Side 1 adds kSideBOffset to the kind's side-A index; side 0 uses it as is.
    const int index = m_kind.indexA + (m_side != 0 ? fx_chstrip::kSideBOffset : 0);
    // The link folds a side-B index onto side A's.
    (void)BindAddress(FxPrmAddress(GetTargetFxServer().GetTarget(), prm::kUnitAlgo, index));
}

std::int32_t CLCDPanePrmBlkFxChStrip::GetMode()
{
    (void)m_link.RefreshCache();
    (void)RefreshCache();
    const std::int32_t value = GetCache();
    // While linked, both blocks show side A's layout.
    const int s = IsLinked() ? 0 : m_side;
    // For example, value 1 on side B unlinked gives 1 + 2 + 1 = 4. A value at or past modes gives
    // 0, whose layout is null.
    return value >= 0 && value < m_kind.modes ? 1 + 2 * value + s : 0;
}

// Maps the stored mode through the kind's lookup, which reads the registered table.
const CHMILayout* CLCDPanePrmBlkFxChStrip::GetLayoutScript() const { return m_kind.layoutOfKey(GetStoredMode()); }

void CLCDPanePrmBlkFxChStrip::OnValueChanged()
{
    // Rebinds the choice address before refreshing.
    RebindChoice();
    Refresh();
}

void CLCDPanePrmBlkFxChStrip::OnRackTargetChanged()
{
    // A new rack target rebinds the link as well as the choice to the new unit.
    BindToSelectedUnit();
    Refresh();
}

// ---- the two blocks ------------------------------------------------------------------------------

CLCDPanePrmBlkFxChStripGate::CLCDPanePrmBlkFxChStripGate(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkFxChStrip(stream, parent, kGateKind)
{
}

// The enhancer block, whose choice has two values.
CLCDPanePrmBlkFxChStripEnh::CLCDPanePrmBlkFxChStripEnh(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkFxChStrip(stream, parent, kEnhKind)
{
}

#pragma once

// The two CH STRIP x2 blocks whose children follow a parameter of the
// effect: the gate block (expander, gate or ducker knobs, chosen by the
// side's MODE) and the enhancer block (enhancer or de-esser knobs, chosen by
// the side's SEL). Each block builds the sub-layout of its layout key and
// rebuilds only when the key changes. While the unit's A/B link is on both
// sides fold onto side A: the key and the parameter read are side A's.

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/params/CPrmListener.h"
#include "console/params/CTargetRack.h"

#include <cstdint>

class CHMILayoutBuilder;

namespace fx_chstrip {
inline constexpr int kType = 11;
// Side B's index of a side-A parameter of the strip sections.
inline constexpr int kSideBOffset = 51;
// The side-A indexes the blocks listen to (group 2).
inline constexpr int kGateModeIndex = 1;
inline constexpr int kEnhancerSelIndex = 18;
// Layout keys run 0 (nothing) to 2 x modes.
inline constexpr int kGateKeys = 7;
inline constexpr int kEnhancerKeys = 5;
} // namespace fx_chstrip

// The sub-layouts of the CH STRIP page file, registered by the page file at
// start-up (null removes). Gate block: key 1 + s expander, 3 + s gate, 5 + s
// gate again (ducking); enhancer block: 1 + s enhancer, 3 + s de-esser;
// s = 0 side A, 1 side B.
void RegisterFxChStripGateLayouts(const CHMILayout* expanderA, const CHMILayout* expanderB, const CHMILayout* gateA,
                                  const CHMILayout* gateB) noexcept;
void RegisterFxChStripEnhLayouts(const CHMILayout* enhancerA, const CHMILayout* enhancerB,
                                 const CHMILayout* deEsserA, const CHMILayout* deEsserB) noexcept;
// The registered sub-layout of a key; none for key 0 or outside the table.
[[nodiscard]] const CHMILayout* FxChStripGateLayout(int key) noexcept;
[[nodiscard]] const CHMILayout* FxChStripEnhLayout(int key) noexcept;

// A block of one side that listens to one choice parameter of the selected
// unit (index a on side A, a + 51 on side B) and to the unit's A/B link.
// Record: the parameter block's (position, size, two unused words), u8 side.
class CLCDPanePrmBlkFxChStrip : public CLCDPanePrmBlk, public CPrmListener, public CTargetFxListener {
public:
    // What tells the two blocks apart.
    struct SKind {
        int indexA;                               // the choice parameter of side A
        int modes;                                // the values that have a layout: 0 .. modes - 1
        const CHMILayout* (*layoutOfKey)(int key) noexcept;
    };

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t side);

    // Binds both listeners to the selected unit, then builds the key's layout.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The layout key: 1 + 2 x value + s for a value with a layout, else 0;
    // s is 0 while linked, else the side.
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;

    // The choice or the link changed: rebind, rebuild when the key changed.
    void OnValueChanged() override;
    // Another unit: both listeners follow it and the key is evaluated again
    // (the page stays when the new unit runs the same type).
    void OnRackTargetChanged() override;

    [[nodiscard]] int GetSide() const noexcept { return m_side; }
    [[nodiscard]] bool IsLinked() const noexcept { return m_link.GetCache() != 0; }
    [[nodiscard]] prm::Address GetLinkAddress() const noexcept { return m_link.GetAddress(); }

protected:
    CLCDPanePrmBlkFxChStrip(CDataStream& stream, CHMIPane* parent, const SKind& kind);

private:
    class CLinkListener : public CPrmListener {
    public:
        explicit CLinkListener(CLCDPanePrmBlkFxChStrip& owner) : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnValueChanged(); }

    private:
        CLCDPanePrmBlkFxChStrip& m_owner;
    };

    // The link listener to the selected unit's link, the choice listener to
    // its side's index through the link fold.
    void BindToSelectedUnit();
    void RebindChoice();

    const SKind& m_kind;
    std::uint8_t m_side;
    CLinkListener m_link{*this};
};

// MODE of the side's gate (index 1 / 52): EXPANDER, GATE, DUCKING.
class CLCDPanePrmBlkFxChStripGate : public CLCDPanePrmBlkFxChStrip {
public:
    CLCDPanePrmBlkFxChStripGate(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkFxChStripGate>(stream, parent);
    }
};

// SEL of the side's enhancer (index 18 / 69): Enhancer, De-esser.
class CLCDPanePrmBlkFxChStripEnh : public CLCDPanePrmBlkFxChStrip {
public:
    CLCDPanePrmBlkFxChStripEnh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkFxChStripEnh>(stream, parent);
    }
};

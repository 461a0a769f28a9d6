#pragma once

// Small sub-layouts for the CH STRIP x2 gate and enhancer blocks (a
// parameter knob per parameter: dial and value box) and a popup holding
// both blocks of both sides, registered while the object lives (the ones
// registered before come back after it). Without its own layouts the popup
// shows the blocks with the layouts the page file registered.

#include "console/fx/CUIValueFormatterFxPrmInfo.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/FxTypeTable.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/surface/CUICtrlPrm.h"

#include <deque>
#include <vector>

namespace test {

class CChStripTestLayouts {
public:
    static constexpr int kType = fx_chstrip::kType;
    static constexpr int kB = fx_chstrip::kSideBOffset;
    static constexpr int kAlgo = 2;
    static constexpr const char* kTitle = "CH STRIP";

    // Side-A knobs of each sub-layout; side B's are 51 further on.
    static inline const std::vector<int> kExpanderKnobs{2, 3, 4};  // THRE, RATIO, KNEE
    static inline const std::vector<int> kGateKnobs{2, 5, 8};      // THRE, RANGE, HOLD
    static inline const std::vector<int> kEnhancerKnobs{20, 19, 21}; // SENS, FREQ, MIX
    static inline const std::vector<int> kDeEsserKnobs{19, 22};    // FREQ, THRE

    explicit CChStripTestLayouts(bool ownLayouts = true)
        : m_own(ownLayouts),
          m_savedGate{FxChStripGateLayout(1), FxChStripGateLayout(2), FxChStripGateLayout(3), FxChStripGateLayout(4)},
          m_savedEnh{FxChStripEnhLayout(1), FxChStripEnhLayout(2), FxChStripEnhLayout(3), FxChStripEnhLayout(4)}
    {
        WritePopup();
        if (!m_own) return;
        WriteKnobs(m_expA, kExpanderKnobs, 0);
        WriteKnobs(m_expB, kExpanderKnobs, kB);
        WriteKnobs(m_gateA, kGateKnobs, 0);
        WriteKnobs(m_gateB, kGateKnobs, kB);
        WriteKnobs(m_enhA, kEnhancerKnobs, 0);
        WriteKnobs(m_enhB, kEnhancerKnobs, kB);
        WriteKnobs(m_deEsA, kDeEsserKnobs, 0);
        WriteKnobs(m_deEsB, kDeEsserKnobs, kB);
        RegisterFxChStripGateLayouts(&m_expA, &m_expB, &m_gateA, &m_gateB);
        RegisterFxChStripEnhLayouts(&m_enhA, &m_enhB, &m_deEsA, &m_deEsB);
    }
    ~CChStripTestLayouts()
    {
        if (!m_own) return;
        RegisterFxChStripGateLayouts(m_savedGate[0], m_savedGate[1], m_savedGate[2], m_savedGate[3]);
        RegisterFxChStripEnhLayouts(m_savedEnh[0], m_savedEnh[1], m_savedEnh[2], m_savedEnh[3]);
    }
    CChStripTestLayouts(const CChStripTestLayouts&) = delete;
    CChStripTestLayouts& operator=(const CChStripTestLayouts&) = delete;

    // The popup: gate blocks on the left, enhancer blocks on the right, side A above side B.
    [[nodiscard]] const CHMILayout* Popup() const noexcept { return &m_popup; }

private:
    using S = std::int16_t;

    // A parameter knob per index: the dial and its value box below it.
    void WriteKnobs(CHMILayout& layout, const std::vector<int>& knobs, int offset)
    {
        CHMILayoutBuilder b;
        S x = 4;
        for (int n : knobs) {
            const int index = n + offset;
            auto& formatter = m_formatters.emplace_back(FxParamRecord(kType, index, 0));
            b.Element(&CLCDCrsDialSP::Create);
            CHMIPaneCtrlHolder::WriteRecord(b, static_cast<S>(x + 24), S{2}, &CUICtrlPrmSelFx::Create);
            CUICtrlPrmS::WriteRecord(b, kAlgo);
            WriteBindFxPrmIndex(b, static_cast<S>(index));
            b.Element(&CLCDPaneVBoxEditFxWide::Create);
            CLCDPaneValueBox::WriteRecord(b, x, S{36}, &CUICtrlPrmSelFx::Create);
            CUICtrlPrmS::WriteRecord(b, kAlgo);
            CLCDPaneValueBox::WriteLabels(b, formatter.GetPrmInfo()->name, &formatter);
            b.Add<SetPaneSizeCmd>(CLCDPaneVBoxEditFxWide::kWidth, CLCDPaneVBoxEditFxWide::kHeight);
            WriteBindFxPrmIndex(b, static_cast<S>(index));
            x = static_cast<S>(x + 84);
        }
        b.End();
        b.BuildInto(layout);
    }
    void WritePopup()
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(S{1}, S{46}, S{720}, S{270}, "CH STRIP", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        for (std::uint8_t side = 0; side < 2; ++side) {
            const S y = static_cast<S>(28 + 96 * side);
            b.Element(&CLCDPanePrmBlkFxChStripGate::Create);
            CLCDPanePrmBlkFxChStrip::WriteRecord(b, S{8}, y, S{256}, S{68}, side);
            b.Element(&CLCDPanePrmBlkFxChStripEnh::Create);
            CLCDPanePrmBlkFxChStrip::WriteRecord(b, S{360}, y, S{256}, S{68}, side);
        }
        b.End().End();
        b.BuildInto(m_popup);
    }

    bool m_own;
    const CHMILayout* m_savedGate[4];
    const CHMILayout* m_savedEnh[4];
    std::deque<CUIValueFormatterFxPrmInfo> m_formatters;
    CHMILayout m_expA, m_expB, m_gateA, m_gateB, m_enhA, m_enhB, m_deEsA, m_deEsB, m_popup;
};

} // namespace test

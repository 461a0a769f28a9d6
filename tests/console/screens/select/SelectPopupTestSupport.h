/*
 * Test scaffolding for the select popups. The fixture starts the emulated console and wraps the
 * panel output in a recorder that keeps each strip's last SEL lamp state. It also offers key
 * presses through the bridge, clicks in the middle of LCD panes, pixel reads, and pane searches by
 * dynamic type. Popups are searched from the front window down, so asking for a base popup type
 * also finds its derived popups. On teardown the fixture puts the original panel output back and
 * selects unit 0 on the FX, GEQ and external insert servers.
 */
#pragma once

// The console side of the application started, a select popup opened the
// way the rack's buttons open it (the unit selected, then the current tab
// of the popup's memorizer over the screen), keys pressed through the
// bridge, clicks on the LCD, and the panel's SEL lamps recorded.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/params/UserRights.h"
#include "console/screens/select/SelectPopups.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIPanelOutput.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace test {

// Records the SEL lamps and passes every update on.
class CSelLampRecorder : public CUIPanelOutput {
public:
    // Every override forwards to next. When next is null, updates are only recorded, and
    // PanelLedNumber answers -1.
    explicit CSelLampRecorder(CUIPanelOutput* next) : m_next(next) {}
    [[nodiscard]] int PanelLedNumber(int id) const override { return m_next != nullptr ? m_next->PanelLedNumber(id) : -1; }
    void SetPanelLedByNumber(int number, int state) override { Pass(&CUIPanelOutput::SetPanelLedByNumber, number, state); }
    void SetPanelFaderPane(int strip, int position) override { Pass(&CUIPanelOutput::SetPanelFaderPane, strip, position); }
    void SetPanelSelLamp(int strip, int state) override
    {
        // A lamp for a strip outside 0 to 63 is still passed on but not recorded.
        if (strip >= 0 && strip < static_cast<int>(sel.size())) sel[static_cast<std::size_t>(strip)] = state;
        Pass(&CUIPanelOutput::SetPanelSelLamp, strip, state);
    }
    void SetPanelSoloLamp(int strip, int state) override { Pass(&CUIPanelOutput::SetPanelSoloLamp, strip, state); }
    void SetPanelMuteLamp(int strip, int state) override { Pass(&CUIPanelOutput::SetPanelMuteLamp, strip, state); }
    void RefreshPanelPane(int id) override
    {
        if (m_next != nullptr) m_next->RefreshPanelPane(id);
    }
    void RefreshPanelStripPanes() override
    {
        if (m_next != nullptr) m_next->RefreshPanelStripPanes();
    }
    void RefreshPanelStripDisplay(int strip) override
    {
        if (m_next != nullptr) m_next->RefreshPanelStripDisplay(strip);
    }
    void SetPanelStripFrameKind(int kind) override
    {
        if (m_next != nullptr) m_next->SetPanelStripFrameKind(kind);
    }
    void SetPanelAlternative(bool alternative) override
    {
        if (m_next != nullptr) m_next->SetPanelAlternative(alternative);
    }

    // Holds the last state sent per strip, zero until a lamp update arrives. The master strip 16
    // fits within the 64 entries.
    std::array<int, 64> sel{};

private:
    // Calls the same two-int member on next through a member pointer, and does nothing when there
    // is no next.
    template <class F>
    void Pass(F f, int a, int b)
    {
        if (m_next != nullptr) (m_next->*f)(a, b);
    }
    CUIPanelOutput* m_next;
};

// The source parameter of an effect unit's input.
[[nodiscard]] constexpr prm::Address FxSource(int unit, int input)
{
    return 0x0d000005u | static_cast<prm::Address>(unit) << 16 | static_cast<prm::Address>(input) << 8;
}

// The radio of the value among the radios, or null.
[[nodiscard]] inline CLCDCrsRadioBlue* RadioOf(const std::vector<CLCDCrsRadioBlue*>& radios, std::int32_t value)
{
    for (CLCDCrsRadioBlue* r : radios) {
        if (r->GetOwnValue() == value) return r;
    }
    return nullptr;
}
// Where a pane stands in its parent.
[[nodiscard]] inline SPoint16 PlaceOf(CHMIPane& pane) { return {pane.GetRect().left, pane.GetRect().top}; }

class SelectPopupFixture : public EmuSystemFixture {
protected:
    // Key codes are these bases plus a strip or soft-key index counted from 0, so PressF(7) sends
    // 0x0307.
    static constexpr std::int32_t kHostSel1 = 0x0900;
    static constexpr std::int32_t kHostF1 = 0x0300;
    // StripOf searches strips 0 to 15. Index 16 is used for the master's SEL key and lamp.
    static constexpr int kMasterStrip = 16;

    // Five ticks let startup settle before the swap. The recorder takes the current output as its
    // next, so lamps still reach the panel.
    SelectPopupFixture()
    {
        system->Start();
        Ticks(5);
        m_recorder = std::make_unique<CSelLampRecorder>(GetPanelOutput());
        m_previous = GetPanelOutput();
        SetPanelOutput(m_recorder.get());
    }
    ~SelectPopupFixture() override
    {
        // The previous output is restored here, before m_recorder is destroyed with the members,
        // so the system never holds the freed recorder. The three server selections are reset to
        // unit 0, and their results are ignored.
        SetPanelOutput(m_previous);
        (void)GetTargetFxServer().Set(0, 0, true);
        (void)GetTargetGeqServer().Select(0, true);
        (void)GetTargetExtInsServer().Select(0, true);
    }

    void PressF(int n) { Press(kHostF1 + n); }
    void PressSel(int strip) { Press(kHostSel1 + strip); }
    void PutUser(prm::Address address, std::int32_t value)
    {
        // A failing ASSERT ends only PutUser. The two ticks let the rights change take effect
        // before the next key.
        ASSERT_TRUE(GetUsrPrmRW().SetClamped(address, value));
        Ticks(2);
    }
    [[nodiscard]] CHMIWindow* Front() { return system->GetToolkit().lcdGroup.GetFront(); }
    // Soft key n (1 to 8) of the key row, rebuilt first.
    [[nodiscard]] CHMIFKeyCmdr* KeyAt(int n)
    {
        // Rebuilding first makes the key row match the current front window.
        CHMIFKeyManager& keys = system->GetToolkit().lcdFKeyManager;
        keys.Rebuild();
        return keys.GetBuffer(0).At(n - 1);
    }
    // Opens the memorizer's current tab over the front window, as the rack's buttons do.
    void Open(CUITabWindowMemorizer& memorizer)
    {
        // Three ticks let the popup appear before any lookup.
        ASSERT_TRUE(memorizer.OpenTab(-1, Front()));
        Ticks(3);
    }
    template <class T>
    [[nodiscard]] T* Popup()
    {
        for (CHMIWindow* w = Front(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<T*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    template <class T>
    static void Collect(CHMIPane& pane, std::vector<T*>& found)
    {
        // Collects in preorder, each pane before its children, so results follow the child order.
        if (auto* match = dynamic_cast<T*>(&pane); match != nullptr) found.push_back(match);
        pane.GetChildren().ForEach([&found](CHMIPane& child) { Collect(child, found); });
    }
    template <class T>
    [[nodiscard]] std::vector<T*> Find(CHMIPane* root)
    {
        std::vector<T*> found;
        if (root != nullptr) Collect(*root, found);
        return found;
    }
    template <class T>
    [[nodiscard]] T* FindOne(CHMIPane* root)
    {
        auto all = Find<T>(root);
        // Returns null both when nothing matches and when more than one pane matches.
        return all.size() == 1 ? all[0] : nullptr;
    }
    // A click in the middle of a pane.
    void Click(CHMIPane& pane)
    {
        const SRect16 abs = pane.GetAbsRect();
        // Presses and releases at the centre, using integer halves; a pane spanning 10 to 21 is
        // clicked at 15.
        EmuLcdMouseDown((abs.left + abs.right) / 2, (abs.top + abs.bottom) / 2);
        EmuLcdMouseUp((abs.left + abs.right) / 2, (abs.top + abs.bottom) / 2);
        Ticks(3);
    }
    [[nodiscard]] bool LcdPixelIs(int x, int y, int index)
    {
        SColorARGB c;
        // Copies one SColorARGB from the LCD buffer and compares it with the palette colour for
        // the given index.
        std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
        return c == LCDIndexColor(index);
    }
    [[nodiscard]] static bool DeniedShown()
    {
        CLCDSubDisplay* display = GetLCDSubDisplay();
        // The refusal counts as shown while the sub-display's current layer is its prm layer.
        return display != nullptr && &display->manager.GetCurrentLayer() == &display->prm;
    }
    // The panel strip that holds the channel, after a layer change if needed; -1 none.
    int StripOf(int kind, int index)
    {
        CUIPanelLayer* layer = GetPanelLayer();
        // Checks the current layer first, then requests layer n and waits three ticks before the
        // next check. The panel is left on the layer where the channel turned up, or on the last
        // layer requested.
        for (int n = 0; layer != nullptr && n < 8; ++n) {
            for (int strip = 0; strip < kMasterStrip; ++strip) {
                CUIPanelChStrip* s = layer->GetAssignedStrip(strip);
                if (s != nullptr && s->Equals(kind, index)) return strip;
            }
            layer->RequestLayer(n);
            Ticks(3);
        }
        return -1;
    }
    [[nodiscard]] int SelLamp(int strip) const { return m_recorder->sel[static_cast<std::size_t>(strip)]; }
    [[nodiscard]] CSelectPopups& Popups() { return *CSelectPopups::Get(); }

private:
    std::unique_ptr<CSelLampRecorder> m_recorder;
    CUIPanelOutput* m_previous = nullptr;
};

} // namespace test

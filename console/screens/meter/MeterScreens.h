#pragma once

// The meter screens: the METER screen, the METER LAYER VIEW screen and the
// METER SETUP popups, their shared tab row and the METER key. The NAME LIST
// tab is written by its own screen into the slot the tab row names; until
// then the slot is empty and its soft key opens nothing.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/lcd/CUIValueFormatter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CHMIFKeyCmdr;
class CHMILayoutBuilder;
class CHMIWindow;
class CLCDDrawObjects;
class CUITabScrKeyHandler;

namespace meter_screen {
inline constexpr std::int16_t kScreenKey = 256;
inline constexpr std::int16_t kScreenLed = 0;
inline constexpr std::int32_t kSetupWithMainKey = 0x1005;
inline constexpr std::uint32_t kOverLevel = 0x17000004;
inline constexpr std::uint32_t kHoldTime = 0x17000005;
inline constexpr std::uint32_t kPeakHold = 0x17000006;
inline constexpr std::uint32_t kChPoint = 0x17000007;
inline constexpr std::uint32_t kBusPoint = 0x17000008;
inline constexpr std::uint32_t kMainMode = 0x17000009;
} // namespace meter_screen

// The HOLD TIME texts: "1sec" to "4sec" for 0 to 3, "CONTINUE" for 4.
class CMeterVFrmtHoldTime : public CUIValueFormatter {
public:
    static constexpr std::int32_t kContinue = 4;
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
};
[[nodiscard]] const CMeterVFrmtHoldTime& MeterHoldTimeFormatter() noexcept;

// The METER key hook of the METER and LAYER VIEW screens: key 4101 opens
// METER SETUP with the MAIN meter mode over the screen.
bool OnMeterScreenKey(CHMIWindow* window, std::int32_t key);
// Opens METER SETUP (with or without the MAIN meter mode); true when it opened.
bool OpenMeterSetup(bool withMainMode, CHMIWindow* opener);
// Soft keys: METER SETUP without the MAIN meter mode; PEAK CLEAR.
bool MeterSetupFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool PeakClearFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The screens' streams and scripts and the METER key; built once by the
// console's start-up, after the UI manager.
class CMeterScreens : public common::CurrentInstance<CMeterScreens> {
public:
    explicit CMeterScreens(const CLCDDrawObjects& objects);
    ~CMeterScreens();
    CMeterScreens(const CMeterScreens&) = delete;
    CMeterScreens& operator=(const CMeterScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetMeterLayout() const noexcept { return &m_meter; }
    [[nodiscard]] const CHMILayout* GetLayerViewLayout() const noexcept { return &m_layerView; }
    [[nodiscard]] const CHMILayout* GetSetupLayout(bool withMainMode) const noexcept
    {
        return withMainMode ? &m_setupMain : &m_setup;
    }
    [[nodiscard]] CLCDTabScreenMemorizer& GetMemorizer() noexcept { return m_memorizer; }
    // The NAME LIST tab: its screen, its keys written after the current tab
    // key (a later key of the same position wins), built into the slot.
    void WriteNameListScreen(HMIElementFn screen, const std::function<void(CHMILayoutBuilder&)>& page,
                             const std::function<void(CHMILayoutBuilder&)>& keys);
    [[nodiscard]] const CHMILayout* GetNameListLayout() const noexcept { return &m_nameList; }

private:
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteTabRow();
    void WriteMeterLayout();
    void WriteMeterStrips();
    void WriteSetupLayout(bool withMainMode);
    void WriteLayerViewLayouts(const CLCDDrawObjects& objects);
    // A screen of the tab row: the screen object, its key hook (none: null),
    // keys and LED, the page the writer adds, the tab line, the memorizer
    // mark and the tab row with the screen's own current tab, then its own keys.
    using KeyHook = bool (*)(CHMIWindow* window, std::int32_t key);
    void WriteTabScreen(CHMILayout& layout, HMIElementFn screen, KeyHook hook,
                        const std::function<void(CHMILayoutBuilder&)>& page, std::uint8_t tab, const char* label,
                        const std::function<void(CHMILayoutBuilder&)>& keys = nullptr);

    CHMIDrawScriptData m_meterBack;
    CHMIDrawScriptData m_chRowScript;
    CHMIDrawScriptData m_busRowScript;
    CHMIDrawScriptData m_pointCaption;
    CHMIDrawScriptData m_modeCaption;
    CHMIDrawScriptData m_peakCaption;
    std::vector<std::unique_ptr<CHMIDrawScriptData>> m_lvScripts;
    std::vector<std::unique_ptr<CHMILayout>> m_lvLayouts;
    CHMILayout m_tabRow;
    CHMILayout m_meter;
    CHMILayout m_meterStrips;
    CHMILayout m_layerView;
    CHMILayout m_nameList;
    CHMILayout m_setup;
    CHMILayout m_setupMain;
    CLCDTabScreenMemorizer m_memorizer;
    std::unique_ptr<CUITabScrKeyHandler> m_meterKey;
};

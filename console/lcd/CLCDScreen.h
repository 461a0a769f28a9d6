#pragma once

// One full LCD screen inside the permanent frame: the screen area
// (1, 46, 721, 427) on layer 700, exactly one open at a time. Its screen key
// pressed again (and EXIT) leads home; EXIT leads to the back screen
// instead when the screen was opened from another one.

#include "console/lcd/CLCDWindow.h"

#include <cstdint>

class CLCDScreen : public CLCDWindow {
public:
    static constexpr std::int32_t kLayer = 700;
    static constexpr SRect16 kScreenRect{1, 46, 721, 427};
    static constexpr std::int32_t kExitKey = 1923;
    static constexpr std::int32_t kHomeKey = 0x101;
    static constexpr std::int32_t kHomeMeterKey = 0x100;
    static constexpr std::uint32_t kHomeScreenAddress = 0x18000016;

    // Record: title, frame draw script. Becomes the current screen.
    explicit CLCDScreen(CDataStream& stream, CHMIWindowGroup* group = nullptr);
    ~CLCDScreen() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* title, const SHMIDrawScript* frameScript);

    // The blue B frame around the whole screen.
    void DrawFrame(CHMIGraphPort& port) override;
    // The LCD window's activation, then the title server shows the title.
    void Activate() override;
    // Own handling first; then EXIT to the back screen, then home on the screen key or EXIT.
    bool OnKeyDown(std::int32_t key) override;

    // ---- added operations ---------------------------------------------------------------
    virtual void ResetScreenDefaults();
    // True when the screen handles its own key itself (none in the base).
    virtual bool OnScreenKeyAgain() { return false; }

    [[nodiscard]] std::int16_t GetScreenKey() const noexcept { return m_screenKey; }
    void SetScreenKey(std::int16_t key) noexcept { m_screenKey = key; }
    [[nodiscard]] std::uint8_t GetHomeOnExit() const noexcept { return m_homeOnExit; }
    void SetHomeOnExit(std::uint8_t home) noexcept { m_homeOnExit = home; }
    [[nodiscard]] const CHMILayout* GetBackScreen() const noexcept { return m_backScreen; }
    void SetBackScreen(const CHMILayout* screen) noexcept { m_backScreen = screen; }

private:
    std::int16_t m_screenKey = -1;
    std::uint8_t m_homeOnExit = 1;
    const CHMILayout* m_backScreen = nullptr;
};

// The screen built last that still lives (null when none).
[[nodiscard]] CLCDScreen* GetCurrentLCDScreen() noexcept;
// True when the home screen preference is the meter screen.
[[nodiscard]] bool IsHomeScreenMeter();

// Stores a 16-bit key code as the current screen's screen key.
struct SetScreenKeyCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t key);
};

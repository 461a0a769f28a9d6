#pragma once

// Single-purpose keys: a global key handler owns one key code and acts when
// a press carries exactly that code (all 16 bits, so a key pressed with
// SHIFT or HELP misses it). Handlers join the UI manager's list when built
// and leave it when destroyed.

#include "console/hmi/CHMIUniWindow.h"
#include "console/params/CTargetCh.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMILayout;

class CUIGlobalKeyHandler : public CObjLinker<CUIGlobalKeyHandler> {
public:
    explicit CUIGlobalKeyHandler(std::int32_t code = -1) noexcept;
    CUIGlobalKeyHandler(const CUIGlobalKeyHandler&) = delete;
    CUIGlobalKeyHandler& operator=(const CUIGlobalKeyHandler&) = delete;
    virtual ~CUIGlobalKeyHandler();

    // Its own key (all 16 bits): OnOwnKey; any other: false.
    virtual bool OnKeyDown(std::int32_t code) { return code == m_code && OnOwnKey(); }
    virtual bool OnOwnKey() { return false; }
    virtual bool OnKeyUp(std::int32_t /*code*/) { return false; }

    [[nodiscard]] std::int32_t GetKeyCode() const noexcept { return m_code; }

private:
    std::int32_t m_code;
};

// Opens one screen.
class CUIScrKeyHandler : public CUIGlobalKeyHandler {
public:
    CUIScrKeyHandler(std::int32_t code, const CHMILayout* screen) noexcept : CUIGlobalKeyHandler(code), m_screen(screen) {}

    // Asks the LCD window group for the screen (a pending request is replaced).
    bool OnOwnKey() override;
    [[nodiscard]] virtual const CHMILayout* GetScreenStream() const { return m_screen; }

private:
    const CHMILayout* m_screen;
};

// Toggles one popup of a strip.
class CUIPUWKeyHandler : public CUIGlobalKeyHandler, public CHMIUniWindow {
public:
    CUIPUWKeyHandler(std::int32_t code, const CHMILayout* popup, const CTargetCh& target = {}) noexcept
        : CUIGlobalKeyHandler(code), CHMIUniWindow(popup), m_target(target)
    {
    }

    // Closes the popup when open, else opens it.
    bool OnOwnKey() override;
    // Closes the windows of layers 201-400; the popup opens only when none remains.
    virtual bool PrepareOpen();
    [[nodiscard]] bool MayOpen(std::uint8_t /*flag*/) override { return PrepareOpen(); }

    [[nodiscard]] CTargetCh& GetTarget() noexcept { return m_target; }

private:
    CTargetCh m_target;
};

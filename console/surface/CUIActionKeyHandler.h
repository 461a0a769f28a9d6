#pragma once

// Global keys that run a function: for one key code, or for a range of codes.

#include "console/surface/CUIGlobalKeyHandler.h"

#include <cstdint>

class CUIActionKeyHandler : public CUIGlobalKeyHandler {
public:
    // (key code) -> handled.
    using Callback = bool (*)(std::uint16_t code);

    CUIActionKeyHandler(std::int32_t code, Callback callback) noexcept
        : CUIGlobalKeyHandler(code), m_callback(callback)
    {
    }
    // Its own code calls the callback with that code (false without one).
    bool OnOwnKey() override;

protected:
    [[nodiscard]] bool Call(std::int32_t code) const
    {
        return m_callback != nullptr && m_callback(static_cast<std::uint16_t>(code));
    }

private:
    Callback m_callback;
};

// Every code from the lowest (its own code) to the highest calls the callback.
class CUIActionRangeKeyHandler : public CUIActionKeyHandler {
public:
    CUIActionRangeKeyHandler(std::int32_t lowest, std::int32_t highest, Callback callback) noexcept
        : CUIActionKeyHandler(lowest, callback), m_highest(highest)
    {
    }
    bool OnKeyDown(std::int32_t code) override;

private:
    std::int32_t m_highest;
};

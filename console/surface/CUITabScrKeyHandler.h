#pragma once

// A screen key over a set of tab screens: it opens the tab that was shown
// last, which its memorizer remembers.

#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/surface/CUIGlobalKeyHandler.h"

class CUITabScrKeyHandler : public CUIScrKeyHandler {
public:
    CUITabScrKeyHandler(std::int32_t code, const CLCDTabScreenMemorizer& memorizer) noexcept
        : CUIScrKeyHandler(code, nullptr), m_memorizer(memorizer)
    {
    }

    // The memorizer's current entry.
    [[nodiscard]] const CHMILayout* GetScreenStream() const override { return m_memorizer.GetCurrentEntry(); }

private:
    const CLCDTabScreenMemorizer& m_memorizer;
};

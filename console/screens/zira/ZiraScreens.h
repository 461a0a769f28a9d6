#pragma once

// ZIRA CONFIG's tab windows (SETUP, ZIRA A, ZIRA B and the empty SPLIT),
// their tab memory and the example diagrams; built once by the console's
// start-up, they answer SYSTEM's ZIRA CONFIG page while they live.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"

#include <memory>

class CLCDDrawObjects;

namespace zira_tabs {
inline constexpr int kSetup = 0;
inline constexpr int kZiraA = 1;
inline constexpr int kZiraB = 2;
inline constexpr int kSplit = 3;
inline constexpr int kTabCount = 4;
} // namespace zira_tabs

class CZiraScreens : public common::CurrentInstance<CZiraScreens> {
public:
    explicit CZiraScreens(const CLCDDrawObjects& objects);
    ~CZiraScreens();
    CZiraScreens(const CZiraScreens&) = delete;
    CZiraScreens& operator=(const CZiraScreens&) = delete;

    [[nodiscard]] CUITabWindowMemorizer& Tabs() noexcept;
    [[nodiscard]] const CHMILayout* GetTab(int tab) const noexcept;
    // ZIRA INFORMATION, SYSTEM's SHIFT+F2.
    [[nodiscard]] const CHMILayout* GetInformation() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

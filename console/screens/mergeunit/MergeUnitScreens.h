#pragma once

// NB-70M CONFIGURATION: its MERGE and OUTPUT views over the merge-unit
// target, their tab memory and art. Built once by the console's start-up,
// they answer ZIRA CONFIG's "NB-70M CONFIG" key while they live.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"

#include <memory>

class CLCDDrawObjects;
class CHMIFKeyCmdr;
class CHMIControl;
class CHMIWindow;

namespace zkt70_views {
inline constexpr int kMerge = 0;
inline constexpr int kOutput = 1;
inline constexpr int kViewCount = 2;
} // namespace zkt70_views

class CMergeUnitScreens : public common::CurrentInstance<CMergeUnitScreens> {
public:
    explicit CMergeUnitScreens(const CLCDDrawObjects& objects);
    ~CMergeUnitScreens();
    CMergeUnitScreens(const CMergeUnitScreens&) = delete;
    CMergeUnitScreens& operator=(const CMergeUnitScreens&) = delete;

    [[nodiscard]] CUITabWindowMemorizer& Views() noexcept;
    [[nodiscard]] const CHMILayout* GetView(int view) const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

// Opens the view shown last over the opener; false while no screens live.
bool OpenZKT70Overview(CHMIWindow* opener);

// AUTO MAP: with the user right, asks "This optimizes the patchbay
// settings." and, confirmed, only closes the question.
bool RequestZKT70AutoMap(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The Split Merged Inputs button's change: asks to turn the option on (a
// non-zero value) or off; only the answer's button writes the target unit.
void RequestSplitMergedInputs(CHMIControl* control, std::int32_t value);

#pragma once

// The window streams of NB-70M MERGE PATCHBAY (one per port, with their tab
// memory) and NB-70M OUTPUT PATCHBAY (one per port), built once with the
// configuration screens.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"

#include <memory>

class CHMIWindow;

class CZKT70PatchbayScreens : public common::CurrentInstance<CZKT70PatchbayScreens> {
public:
    CZKT70PatchbayScreens();
    ~CZKT70PatchbayScreens();
    CZKT70PatchbayScreens(const CZKT70PatchbayScreens&) = delete;
    CZKT70PatchbayScreens& operator=(const CZKT70PatchbayScreens&) = delete;

    [[nodiscard]] CUITabWindowMemorizer& MergeTabs() noexcept;
    // Port 1-4; null otherwise.
    [[nodiscard]] const CHMILayout* GetMergeWindow(int port) const noexcept;
    [[nodiscard]] const CHMILayout* GetOutputWindow(int port) const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

// Opens the merge patchbay of the port shown last over the opener.
bool OpenZKT70MergePatchbay(CHMIWindow* opener);
// Opens the output patchbay of a port (1-4) over the opener.
bool OpenZKT70OutputPatchbay(int port, CHMIWindow* opener);

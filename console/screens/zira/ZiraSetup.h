#pragma once

// The SETUP tab of ZIRA CONFIG: the ZIRA mode radios, which ask before they
// change the mode, and the example diagram of the focused choice.

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CUIModelInfo.h"

#include <array>
#include <cstdint>

class CHMIFKeyCmdr;
struct SHMIDrawScript;

namespace zira_setup {
inline constexpr std::uint32_t kZiraMode = 0x17000001;
inline constexpr std::int16_t kExamplePaneId = 0;
inline constexpr int kDiagramCount = 6; // by cursor id; 0, 1, 4 and 5 are drawn
} // namespace zira_setup

// "set ..." for a mode value 0-5; null outside.
[[nodiscard]] const char* ZiraSetupVerb(std::int32_t value) noexcept;
// "Are you sure you want to set ...?" for a mode value.
[[nodiscard]] const char* ZiraSetupQuestion(std::int32_t value);

// A mode radio: pressed, it asks for confirmation instead of writing; while
// focused in the active window the example diagram follows it.
class CLCDCrsRadioZiraSetup : public CLCDCrsRadioBlue {
public:
    using CLCDCrsRadioBlue::CLCDCrsRadioBlue;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsRadioZiraSetup>(stream, parent);
    }

    // Nothing for the current mode or a refused edit; else the confirmation.
    [[nodiscard]] bool Press() override;
    void OnStateChanged() override;
};

// The confirmation's SET: closes it, then writes the mode.
bool SetZiraModeFKeyCallback(std::intptr_t value, CHMIFKeyCmdr* commander);
// The SETUP window opened: the focus on the radio of the mode (modes 1-3),
// else on "FOH (Default)".
void ZiraSetupWindowEvent(std::int32_t event, std::intptr_t argument, CHMIWindow* window);

// The diagram scripts by cursor id, each ending with its console pictures.
struct SZiraExampleArt {
    std::array<const SHMIDrawScript*, zira_setup::kDiagramCount> diagrams{};
};
void SetZiraExampleArt(const SZiraExampleArt* art) noexcept;

// The example diagram of the focused radio (diagram 0 for no or another cursor).
class CLCDPaneZiraConnectExample : public CHMIPaneRect, public CUIModelInfoListener {
public:
    using CHMIPaneRect::CHMIPaneRect;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZiraConnectExample>(stream, parent);
    }

    // The id of the diagram shown now.
    [[nodiscard]] int GetDiagramId();
    void DrawSelf(CHMIGraphPort& port) override;
    void OnModelChanged() override { RequestRedraw(); }
};

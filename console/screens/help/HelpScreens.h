#pragma once

// The help windows: HELP CONTENTS lists the topics; OPEN (or ENTER) on a
// topic shows its page in HELP. The HELP key closes whichever is open, or
// opens the contents.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/surface/CUIKeyRoutes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CDataTree;

namespace help {
inline constexpr std::int16_t kWindowLed = 17;
inline constexpr std::int16_t kListId = static_cast<std::int16_t>(0xFF04);
inline constexpr std::int32_t kKeyEnter = 131;
inline constexpr std::int32_t kKeyBack = 130;
inline constexpr int kListRows = 13;
inline constexpr int kPathLevels = 4;
inline constexpr std::int16_t kTitleX = 33;
inline constexpr std::int16_t kMarkY = 4;
inline constexpr std::int16_t kDownMarkX = 582;
} // namespace help

// The HELP CONTENTS window.
class CLCDWinPopupHelp : public CLCDWindowPopup {
public:
    explicit CLCDWinPopupHelp(CDataStream& stream) : CLCDWindowPopup(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// The contents frame: its caption is the path of the shown node, the names
// from the root down separated by " > " ("HELP" at the top level).
class CHelpPaneScrollFrame : public CLCDPaneScrollFrame {
public:
    using CLCDPaneScrollFrame::CLCDPaneScrollFrame;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHelpPaneScrollFrame>(stream, parent);
    }
    void DrawTitle(CHMIGraphPort& port) override;
};

// The topic list: a path of up to four levels, each remembering its first
// row, its selection and its node; level 0 shows the root.
class CHelpCrsScrollListV : public CLCDCrsScrollDTree {
public:
    CHelpCrsScrollListV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHelpCrsScrollListV>(stream, parent);
    }

    void OnBuilt() override;
    // A topic without children (or at the deepest level) opens its page;
    // otherwise the list goes down to its children.
    bool ActivateRow(std::int32_t row) override;
    // Key 130 goes back up a level; other keys are the list's own.
    bool OnCursorKey(std::int32_t key) override;
    // The topic's title; the selected row also shows "[<]" when there is a
    // level above and "[>]" when the topic has topics below it.
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;

    [[nodiscard]] int GetLevel() const noexcept { return m_level; }
    // The names of the nodes from the root to the shown level.
    [[nodiscard]] std::string GetPath() const;

private:
    struct SLevel {
        std::int32_t first = 0;
        std::int32_t selected = 0;
        CDataTree* node = nullptr;
    };
    void Show(const SLevel& level);

    std::array<SLevel, help::kPathLevels> m_path{};
    int m_level = 0;
};

// Builds the two windows' streams and answers the HELP key.
class CHelpScreens : public common::CurrentInstance<CHelpScreens>, public CUIHelpRoute {
public:
    CHelpScreens();
    ~CHelpScreens() override;
    CHelpScreens(const CHelpScreens&) = delete;
    CHelpScreens& operator=(const CHelpScreens&) = delete;

    bool CloseHelp() override;
    void OpenHelpContents() override;
    // Shows a page in the HELP window (the page stays owned by the caller).
    bool OpenPage(const char* page, CHMIWindow* opener);

    [[nodiscard]] CHMIUniWindow& Contents() noexcept { return m_contents; }
    [[nodiscard]] CHMIUniWindow& Browser() noexcept { return m_browser; }

private:
    struct SData;
    std::unique_ptr<SData> m_data;
    CHMIUniWindow m_contents;
    CHMIUniWindow m_browser;
};

#include "app/CExtraKeysWindow.h"

#include "app/CMainFrame.h"
#include "app/EmuPanelUpdates.h"
#include "app/panel/CMainPaneScript.h"
#include "app/panel/CPaneRoot.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "platform/WindowSystem.h"

#include <algorithm>

namespace {

constexpr const char* kTitle = "Extra Keys";

std::span<const uint8_t> ExtraKeysScript()
{
    const CMainPaneScript* scripts = CMainPaneScript::Find();
    return scripts != nullptr ? scripts->ExtraKeys() : std::span<const uint8_t>{};
}

// Under the main window, or on the bottom edge of the screen's usable area
// when it would not fit there.
LRect PlaceUnder(const LRect& main)
{
    int32_t top = main.bottom + CExtraKeysWindow::kGapBelowMain;
    const platform::IntRect work = platform::Windows().WorkArea();
    if (!work.IsEmpty() && top + CExtraKeysWindow::kHeight > work.Bottom()) {
        top = std::max(work.y, work.Bottom() - CExtraKeysWindow::kHeight);
    }
    return LRect::FromSize(main.left, top, CExtraKeysWindow::kWidth, CExtraKeysWindow::kHeight);
}

// The main window's root without its backdrop: the keys stand on the plain
// panel colour.
class CPaneExtraKeysRoot : public CPaneRoot {
public:
    using CPaneRoot::CPaneRoot;
    void OnDraw(LGraphPort& port) override { port.FillRect(GetLocalRect(), kPanelFill); }
};

} // namespace

CExtraKeysWindow::CExtraKeysWindow(LWindow* parent)
    : LWindow(ExtraKeysScript(), parent, &LDrawServices::Get().ScriptRefs())
{
    SetStyle(platform::kStyleTitled | platform::kStyleClosable);
    LRect main;
    if (parent != nullptr && parent->GetFrame(main)) {
        SetCenterOnCreate(false);
        SetContentRect(PlaceUnder(main));
    } else {
        SetContentRect(LRect::FromSize(0, 0, kWidth, kHeight));
    }
}

CExtraKeysWindow::~CExtraKeysWindow() = default;

CExtraKeysWindow* CExtraKeysWindow::Find() noexcept { return common::CurrentInstance<CExtraKeysWindow>::Get(); }

void CExtraKeysWindow::Toggle()
{
    if (CExtraKeysWindow* open = Find()) {
        if (platform::NativeWindow* window = open->GetCocoaWindow()) {
            window->Close();
        } else {
            open->Destroy();
        }
        return;
    }
    // Owned by the window list: it deletes itself when its platform window goes.
    auto* window = new CExtraKeysWindow(CMainFrame::Get());
    window->Open();
}

void CExtraKeysWindow::Open()
{
    Create();
    if (platform::NativeWindow* window = GetCocoaWindow()) window->SetTitle(kTitle);
    // The keys show the LEDs as they stand, not only their later changes.
    if (LPaneRoot* root = GetRootPane()) ShowPanelLeds(*root);
    // Opened from the main window's menu, it leaves the focus there: the menu's
    // shortcuts and the typing go on where they were.
    ShowCocoaWindowInactive();
}

std::unique_ptr<LPaneRoot> CExtraKeysWindow::CreateRootPane(const LRect& rect)
{
    return std::make_unique<CPaneExtraKeysRoot>(this, rect, std::span<const uint8_t>{});
}

// The update windows, written as their tables read.

#include "console/screens/system/SystemUpdateScreens.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDMsgIcons.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/system/SystemScreen.h"
#include "console/screens/system/SystemUpdateCmd.h"

#include <memory>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

constexpr S kPopupHeight = 184;
constexpr S kCentre = 360;
constexpr S kLine1 = 83;
constexpr S kLine2 = 123;

// A script's text drawn in the window's places from inside the blue frame,
// which covers the window's own drawing.
void OnFrame(const CHMIDrawScriptData& script, CHMIDrawScriptData& into)
{
    // The frame's origin sits the inset and the title bar below the window's, so shifting by minus
    // both makes the script's window coordinates land in the same places.
    CHMIDrawScriptBuilder b;
    b.SubAt(static_cast<S>(-CLCDWindowPopup::kInset),
            static_cast<S>(-(CLCDWindowPopup::kInset + CLCDWindowPopup::kTitleBar)), script.Script())
        .End();
    b.BuildInto(into);
}

CHMILayoutBuilder& Frame(CHMILayoutBuilder& b, const CHMIDrawScriptData& script)
{
    return b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, script.Script());
}

// "Update failed." with the result's text below it: the script draws in
// the window's places, the text pane stands in the frame's; the caller adds
// the keys and ends the window.
template <class TWindow>
void FailedWindow(CHMILayoutBuilder& b, const CHMIDrawScriptData& text, const CHMIDrawScriptData& onFrame)
{
    // The window carries the text script too; Children opens the window's child list, and the
    // frame inside it opens its own child list.
    b.Add<TWindow>(S{-1}, S{-1}, S{-1}, kPopupHeight, "ERROR", text.Script()).Children();
    Frame(b, onFrame).Children();
    // This pane draws the stored result text on the first text line, centred at x 360, under
    // "Update failed." drawn by the frame script.
    b.Add<CHMIPaneGen>(kCentre, kLine1, &DrawUpdateResultText, 0);
    // This closes only the frame's children, so keys the caller adds become children of the
    // window, next to the frame.
    b.End();
}

} // namespace

CHMIPane* CLCDUpdateProgressWindow::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr owns the window while Build runs; release then hands ownership to the caller
    // of Create.
    auto window = std::make_unique<CLCDUpdateProgressWindow>(stream);
    window->Build();
    return window.release();
}

bool CLCDUpdateProgressWindow::OnKeyDown(std::int32_t key)
{
    // The hook runs first, and a swallowed key never reaches the progress window's own handling.
    return UpdateProgressKeyHook(this, key) || CLCDProgressWindow::OnKeyDown(key);
}

CHMIPane* CLCDWinPopupUpdateLock::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupUpdateLock>(stream);
    window->Build();
    return window.release();
}

// The instance registers itself as current before building, so Get() inside the page lambda can
// find it.
CSystemUpdateScreens::CSystemUpdateScreens(const CLCDDrawObjects& objects) : CurrentInstance(this)
{
    WriteScripts(objects);
    WriteWindows();
    // The lambda fetches the current instance on every call instead of capturing this, so it
    // yields null when no instance is live.
    SetSystemPageLayout(ESystemPage::kSelectUpdateSection, [] {
        CSystemUpdateScreens* screens = CSystemUpdateScreens::Get();
        return screens != nullptr ? screens->GetSelectSectionLayout() : nullptr;
    });
}

CSystemUpdateScreens::~CSystemUpdateScreens()
{
    // The page is cleared only if this object is still the current instance, so a newer instance
    // keeps its registration.
    if (Get() == this) {
        SetSystemPageLayout(ESystemPage::kSelectUpdateSection, nullptr);
    }
}

void CSystemUpdateScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    // Every text script shares the same font and colours; each lambda only adds its lines before
    // End closes the script.
    const auto text = [&](CHMIDrawScriptData& into, auto lines) {
        CHMIDrawScriptBuilder b;
        b.Font(&objects.fonts.font20pl).Pen(kLCDColorText).Back(kLCDColorBackground);
        lines(b);
        b.End();
        b.BuildInto(into);
    };
    text(m_processing, [](CHMIDrawScriptBuilder& b) { b.TextFlags(kCentre, 67, "Now Processing...", kDrawTextCentred); });
    text(m_completedText, [](CHMIDrawScriptBuilder& b) {
        b.TextFlags(kCentre, kLine1, "Update completed.", kDrawTextCentred)
            .TextFlags(kCentre, kLine2, "Please Reboot.", kDrawTextCentred);
    });
    text(m_failedText, [](CHMIDrawScriptBuilder& b) { b.TextFlags(kCentre, kLine1, "Update failed.", kDrawTextCentred); });
    text(m_selectText, [](CHMIDrawScriptBuilder& b) {
        b.TextFlags(kCentre, 103, "Please select update section.", kDrawTextCentred);
    });
    // The frame copies are built from the finished text scripts, so they must follow those
    // scripts.
    OnFrame(m_completedText, m_completedOnFrame);
    OnFrame(m_failedText, m_failedOnFrame);
    OnFrame(m_selectText, m_selectOnFrame);
}

void CSystemUpdateScreens::WriteWindows()
{
    // The shared progress content is optional; without it the window carries only its title,
    // script and key hook.
    const CCmdProgressLayouts* progress = GetCmdProgressLayouts();
    CHMILayoutBuilder b;
    b.Add<CLCDUpdateProgressWindow>(S{-1}, S{-1}, S{-1}, S{183}, "SYSTEM UPDATE", m_processing.Script());
    // The key hook is registered with the window's stream as well as being called from OnKeyDown.
    b.Add<SetWindowKeyCallbackCmd>(&UpdateProgressKeyHook);
    if (progress != nullptr) {
        b.Include(&progress->GetContent());
    }
    b.End();
    b.BuildInto(m_progress);

    // The completed popup has no title and no soft keys; its lock window class takes every key.
    b.Add<CLCDWinPopupUpdateLock>(S{-1}, S{-1}, S{-1}, kPopupHeight, static_cast<const char*>(nullptr),
                                  m_completedText.Script())
        .Children();
    // The first End closes the window's children and the second closes the layout.
    Frame(b, m_completedOnFrame).End().End();
    b.BuildInto(m_completed);

    // The locked failure window gets no keys, so the failure cannot be dismissed.
    FailedWindow<CLCDWinPopupUpdateLock>(b, m_failedText, m_failedOnFrame);
    b.End().End();
    b.BuildInto(m_failedLocked);
    // The same builder is reused for the closable variant, which differs only in its class and its
    // CLOSE key on slot 7.
    FailedWindow<CLCDWindowPopupX>(b, m_failedText, m_failedOnFrame);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(m_failed);

    b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, kPopupHeight, "SELECT UPDATE SECTION", m_selectText.Script())
        .Children();
    Frame(b, m_selectOnFrame).Children();
    b.Add<CHMIPaneBitMap1>(S{82}, S{47}, &LCDConfirmIcon(), U8{14}, U8{255});
    b.End();
    // Each section key passes its update type as the callback argument, which StartSystemUpdate
    // forwards to Start.
    b.Add<AddLCDFKeyCmdrCmd>(U8{0}, "ALL", &StartSystemUpdate, system_update::kTypeAll);
    b.Add<AddLCDFKeyCmdrCmd>(U8{1}, "MAIN", &StartSystemUpdate, system_update::kTypeMain);
    b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "PANEL", &StartSystemUpdate, system_update::kTypePanel);
    b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "FADER", &StartSystemUpdate, system_update::kTypeFader);
    // ERASE PARAM runs the emulated erase under the default progress window instead of the
    // update's.
    b.Add<AddLCDFKeyCmdrCmd>(U8{6}, "ERASE\rPARAM", &EraseParamKey, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(m_selectSection);
}

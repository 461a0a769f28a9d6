#pragma once

#include "framework/LCFTimer.h"
#include "framework/LFrameDlgDataXchg.h"
#include "framework/LVariData.h"
#include "framework/LWindow.h"

#include <cstdint>

class LDataStream;

// Window styles of the creation record.
enum LFrameStyle : uint32_t {
    kFrameStyleMinimizeBox = 0x00020000,
    kFrameStyleResizable = 0x00040000,
    kFrameStyleHScroll = 0x00100000,
    kFrameStyleVScroll = 0x00200000,
};

// The creation record a frame may change before its window is made.
struct SCreateStruct {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    intptr_t menu = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A frame window made from a numbered template. Its one timer posts timer
// messages (275) to itself; closing asks its message map (16).
class LFrameWnd : public LWindow, public LTimerHandler {
public:
    LFrameWnd(LWindow* parent, LThreadMsgHandler* owner);
    ~LFrameWnd() override;

    // Makes the window from the template; answers whether the create message
    // (1) could be posted.
    bool CreateFromTemplate(int32_t templateNumber, uint32_t style);
    void SetTimer(uint32_t id, uint32_t milliseconds);
    void KillTimer(uint32_t id);
    void SetTitle(const char* text);
    void SetWindowRect(const LRect& rect, bool animate);
    int32_t MessageBox(const char* text, const char* title, uint32_t flags);

    bool CanClose() override;
    bool WantsScrollView() const override { return m_scrollable; }
    void OnResized(LSize size) override;
    void OnCocoaWindowCreated() override;
    std::unique_ptr<platform::NativeWindow> CreateCocoaWindow() override;
    void OnTimer(LCFTimer* timer) override;

    virtual bool PreCreateWindow(SCreateStruct& create);
    virtual void OnCreateClient(LDataStream& stream);
    virtual void Hook1() {}
    virtual void Hook2() {}
    virtual void Hook3() {}

    const LMessageMap* GetMessageMap() const override;
    // The close entry of the frame's map: closing is allowed.
    void OnWmClose() { m_closeAllowed = true; }

    [[nodiscard]] int32_t GetTemplateNumber() const noexcept { return m_templateNumber; }
    [[nodiscard]] const LVariString& GetTitle() const noexcept { return m_title; }
    [[nodiscard]] bool IsCloseAllowed() const noexcept { return m_closeAllowed; }
    void SetCloseAllowed(bool allowed) noexcept { m_closeAllowed = allowed; }
    [[nodiscard]] bool IsTimerRunning() const noexcept { return m_timer.IsRunning(); }

protected:
    LThreadMsgHandler* m_owner;

private:
    LCFTimer m_timer;
    LVariString m_title;
    int32_t m_templateNumber = -1;
    bool m_scrollable = false;
    bool m_closeAllowed = false;
};

// A modal dialog made from a template: controls bound by tag, OK (1) and
// Cancel (2) end it with that result.
class LFrameDialog : public LFrameWnd, public LFrameDlgDataXchg {
public:
    LFrameDialog(int32_t templateNumber, LThreadMsgHandler* owner);
    ~LFrameDialog() override;

    // 0 when OnInitDialog refuses; else the result the dialog ended with (2 when closed).
    int32_t DoModal();
    void EndDialog(int32_t result);

    virtual bool OnInitDialog();
    virtual LFrameDlgDataXchg& GetDataExchange() { return *this; }
    virtual void DoDataExchange(LFrameDlgDataXchg& exchange);
    virtual void Hook4() {}
    virtual void OnOK();
    virtual void OnCancel();

    bool CanClose() override;
    std::unique_ptr<LPaneRoot> CreateRootPane(const LRect& rect) override;
    // The caller owns a dialog: a gone platform window is only forgotten.
    void OnCocoaWindowGone() override;
    platform::NativeControl* FindView(int32_t tag, platform::ControlKind wanted) override;
    const LMessageMap* GetMessageMap() const override;

    [[nodiscard]] int32_t GetResult() const noexcept { return m_result; }
    [[nodiscard]] bool IsModal() const noexcept { return m_modal; }

private:
    int32_t m_dialogTemplate;
    bool m_modal = false;
    bool m_sheet = false;
    int32_t m_result = -1;
};

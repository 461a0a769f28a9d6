#pragma once

#include "framework/LGeometry.h"
#include "framework/LObjLinker.h"
#include "framework/LThreadMsgHandler.h"
#include "platform/WindowSystem.h"

#include <cstdint>
#include <memory>
#include <span>

class LPaneRoot;
class LPaneScriptRefs;
class LWindow;
class LWinRectMemorizer;

// Something that follows a window (the application's root pane listens to its
// window this way).
class LWindowListener : public LObjLinker<LWindowListener> {
public:
    LWindowListener() = default;
    virtual ~LWindowListener();
    LWindowListener(const LWindowListener&) = delete;
    LWindowListener& operator=(const LWindowListener&) = delete;

    virtual void OnAttached(LWindow& window);
    virtual void OnDetached();
    virtual void Hook4() {}
    virtual bool Hook5() { return true; }
    virtual void Hook6() {}

    // Detaches first, then joins the window's listeners.
    void Attach(LWindow& window);
    void Detach();
    [[nodiscard]] LWindow* GetAttachedWindow() const noexcept { return m_window; }

private:
    LWindow* m_window = nullptr;
};

// A framework window: owns one platform window and the root pane of its pane
// tree, built from the window's pane script. It tears the tree down when the
// platform window goes away.
class LWindow : public LThreadMsgHandler, public LObjLinker<LWindow>, protected platform::WindowEvents {
public:
    // A window with a parent joins the parent's child windows.
    LWindow(std::span<const uint8_t> script, LWindow* parent, const LPaneScriptRefs* refs = nullptr);
    ~LWindow() override;

    virtual void Show();
    virtual void Teardown();
    [[nodiscard]] virtual bool CanClose();
    virtual void Create();
    [[nodiscard]] virtual bool WantsScrollView() const;
    // Closes the children, then deletes the window.
    virtual void Destroy();
    [[nodiscard]] virtual std::unique_ptr<LPaneRoot> CreateRootPane(const LRect& rect);
    virtual void OnResized(LSize size);
    virtual void OnCocoaWindowGone();
    virtual void OnCocoaWindowCreated();
    [[nodiscard]] virtual std::unique_ptr<platform::NativeWindow> CreateCocoaWindow();
    virtual void Center();

    // Make key and order front, or order out.
    void ShowCocoaWindow(bool show);
    // Order front, leaving the key window (and the keyboard focus) as it is.
    void ShowCocoaWindowInactive();
    [[nodiscard]] bool GetFrame(LRect& frame) const;
    [[nodiscard]] bool GetContentRect(LRect& rect) const;
    void SetFrame(const LRect& frame, bool display);
    void CloseChildren();

    void SetContentRect(const LRect& rect) noexcept { m_contentRect = rect; }
    [[nodiscard]] LRect GetContentRectField() const noexcept { return m_contentRect; }
    void SetStyle(uint32_t style) noexcept { m_style = style; }
    [[nodiscard]] uint32_t GetStyle() const noexcept { return m_style; }
    void SetCenterOnCreate(bool centre) noexcept { m_centerOnCreate = centre; }
    [[nodiscard]] platform::NativeWindow* GetCocoaWindow() const noexcept { return m_cocoaWindow.get(); }
    [[nodiscard]] LPaneRoot* GetRootPane() const noexcept { return m_root; }
    [[nodiscard]] LWindow* GetParentWindow() const noexcept { return m_parent; }
    [[nodiscard]] LObjAnchor<LWindowListener>& Listeners() noexcept { return m_listeners; }
    [[nodiscard]] int CountChildren() const noexcept { return m_children.Count(); }

protected:
    // platform::WindowEvents: the platform window's delegate and input.
    [[nodiscard]] bool ShouldClose() override { return CanClose(); }
    void OnGone() override { OnCocoaWindowGone(); }
    void OnResized(int width, int height) override { OnResized(LSize{width, height}); }
    void OnBecameKey() override;
    // The root pane redisplays its whole local rect.
    void OnUpdateWindow() override;
    void OnKeyDown(int code) override;
    void OnKeyUp(int code) override;
    void OnControlAction(int tag) override;

    // Takes the platform window away from this window (it then reports nothing).
    [[nodiscard]] std::unique_ptr<platform::NativeWindow> DetachCocoaWindow();

private:
    LRect m_contentRect{0, 0, 200, 100};
    uint32_t m_style = 3;
    bool m_centerOnCreate = true;
    LWindow* m_parent;
    std::unique_ptr<platform::NativeWindow> m_cocoaWindow;
    std::span<const uint8_t> m_script;
    const LPaneScriptRefs* m_refs;
    LPaneRoot* m_root = nullptr;
    LObjAnchor<LWindowListener> m_listeners;
    LObjAnchor<LWindow> m_children;
    bool m_flag = false;
    LWinRectMemorizer* m_memorizer = nullptr;
};

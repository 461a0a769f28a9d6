#pragma once

#include "framework/LGeometry.h"
#include "platform/WindowSystem.h"

#include <memory>

class LPane;
class LPaneOffScreen;

// Holds the drawing view that shows a pane: creates it, paints it and passes
// its mouse input to the pane's coordinate bridge.
class LCocoaViewHolder : public platform::ViewEvents {
public:
    explicit LCocoaViewHolder(LPane* pane) : m_holderPane(pane) {}
    ~LCocoaViewHolder() override;
    LCocoaViewHolder(const LCocoaViewHolder&) = delete;
    LCocoaViewHolder& operator=(const LCocoaViewHolder&) = delete;

    // None in the base.
    [[nodiscard]] virtual std::unique_ptr<platform::NativeView> CreateView(const LRect& rect);
    // Nothing in the base.
    virtual void Draw(platform::ViewContext& context, const LRect& rect);

    // Creates the view over the pane's local rect.
    void AttachView();
    void ReleaseView() { m_view.reset(); }
    [[nodiscard]] platform::NativeView* GetView() const noexcept { return m_view.get(); }
    [[nodiscard]] LPane* GetHolderPane() const noexcept { return m_holderPane; }

    // platform::ViewEvents: the view's paint and mouse, in the pane's coordinates.
    void Paint(platform::ViewContext& context, platform::IntRect rect) override;
    void ViewMouseDown(int x, int y) override;
    void ViewSecondClick(int x, int y) override;
    void ViewMouseDrag(int x, int y) override;
    void ViewMouseUp(int x, int y) override;
    void ViewWheel(double delta, int x, int y) override;

private:
    [[nodiscard]] LPaneOffScreen* Bridge() const;

    LPane* m_holderPane;
    std::unique_ptr<platform::NativeView> m_view;
};

// The view holder of a pane that makes a drawing view of the window system.
class LCocoaViewHolderPane : public LCocoaViewHolder {
public:
    using LCocoaViewHolder::LCocoaViewHolder;
    [[nodiscard]] std::unique_ptr<platform::NativeView> CreateView(const LRect& rect) override;
};

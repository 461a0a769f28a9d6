/*
 * Creates and keeps the drawing view of a pane, turns the view's paint rectangle into an LRect for
 * Draw and forwards mouse events to the pane when it is an off-screen pane. The base CreateView
 * answers none, so AttachView gives a view only through a subclass such as LCocoaViewHolderPane.
 */
#include "framework/LCocoaViewHolder.h"

#include "framework/LPane.h"
#include "framework/LPaneOffScreen.h"

LCocoaViewHolder::~LCocoaViewHolder() = default;

std::unique_ptr<platform::NativeView> LCocoaViewHolder::CreateView(const LRect&) { return nullptr; }

void LCocoaViewHolder::Draw(platform::ViewContext&, const LRect&) {}

void LCocoaViewHolder::AttachView()
{
    // Without a pane there is no rect to size the view by, and any view already held is kept.
    if (m_holderPane == nullptr) return;
    m_view = CreateView(m_holderPane->GetLocalRect());
}

void LCocoaViewHolder::Paint(platform::ViewContext& context, platform::IntRect rect)
{
    Draw(context, LRect::FromSize(rect.x, rect.y, rect.width, rect.height));
}

// dynamic_cast answers null for panes that are not off-screen panes, so their mouse events are
// dropped.
LPaneOffScreen* LCocoaViewHolder::Bridge() const { return dynamic_cast<LPaneOffScreen*>(m_holderPane); }

// The view always passes modifiers 0; receivers ask the key manager.
void LCocoaViewHolder::ViewMouseDown(int x, int y)
{
    if (LPaneOffScreen* bridge = Bridge(); bridge != nullptr) bridge->MouseDown(0, {x, y});
}

void LCocoaViewHolder::ViewSecondClick(int x, int y)
{
    if (LPaneOffScreen* bridge = Bridge(); bridge != nullptr) bridge->MouseSecondClick(0, {x, y});
}

void LCocoaViewHolder::ViewMouseDrag(int x, int y)
{
    if (LPaneOffScreen* bridge = Bridge(); bridge != nullptr) bridge->MouseDrag(0, {x, y});
}

void LCocoaViewHolder::ViewMouseUp(int x, int y)
{
    if (LPaneOffScreen* bridge = Bridge(); bridge != nullptr) bridge->MouseUp(0, {x, y});
}

void LCocoaViewHolder::ViewWheel(double delta, int x, int y)
{
    if (LPaneOffScreen* bridge = Bridge(); bridge != nullptr) (void)bridge->MouseWheel(0, delta, {x, y});
}

std::unique_ptr<platform::NativeView> LCocoaViewHolderPane::CreateView(const LRect& rect)
{
    // Turns the left, top, right, bottom rect into origin plus size, and passes this holder to
    // receive the new view's events.
    return platform::Windows().CreateView(*this,
                                           platform::IntRect{rect.left, rect.top, rect.Width(), rect.Height()});
}

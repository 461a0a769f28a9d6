/*
 * Implements the key frames. Each one is an off-screen pane that reads a background image number
 * from its script, binds that image when first drawn, and paints itself and its keys into its
 * bitmap once the outermost build ends. The SOF variant only adds the hidden flag at construction.
 */
#include "app/panel/CPaneButtonsFrame.h"

#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LGraphPortFocus.h"

CPaneButtonsFrame::CPaneButtonsFrame(LDataStreamPane& stream, LPane* parent)
    : LPaneOffScreen(stream, parent), m_imageNumber(stream.ReadI32())
{
}

LPane* CPaneButtonsFrame::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPaneButtonsFrame(stream, parent);
}

int32_t CPaneButtonsFrame::GetImageNumber() const { return m_imageNumber; }

// The background is loaded when first drawn: a frame built hidden (the
// SENDS ON FADER keys) costs no image until it is shown.
void CPaneButtonsFrame::OnDraw(LGraphPort& port)
{
    // The Bind happens once, at the first draw; later draws reuse the bound image.
    if (m_image.Get() == nullptr) m_image.Bind(LDrawServices::Get().Images(), m_imageNumber);
    m_image->DrawAt(port, nullptr, nullptr);
}

void CPaneButtonsFrame::OnChildrenBuilt(LDataStreamPane& stream)
{
    LPaneOffScreen::OnChildrenBuilt(stream);
    // Nothing is painted while a build is still nested or when no bitmap is made; the call on the
    // base class comes first in either case.
    if (GetBuildNestCount() != 0 || !MakeBitmapIfShown()) return;
    LGraphPort& port = OffScreenPort();
    {
        // The focus is scoped so that drawing the background finishes before any child redraws.
        LGPFocusDraw focus(port, *this);
        OnDraw(port);
    }
    // Children are redrawn in sibling order, on top of the background.
    for (LPane* child = GetFirstChild(); child; child = child->GetNextSibling()) child->RedrawTree();
}

CPaneButtonsFrameSOF::CPaneButtonsFrameSOF(LDataStreamPane& stream, LPane* parent) : CPaneButtonsFrame(stream, parent)
{
    // ORs in kHiddenSelf, so any hide flags already set are kept.
    SetHideFlags(static_cast<uint8_t>(GetHideFlags() | kHiddenSelf));
}

LPane* CPaneButtonsFrameSOF::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPaneButtonsFrameSOF(stream, parent);
}

/*
 * Draws a dial pane from a face image and a knob strip of equal-height frames, choosing a frame
 * from the control's value through a converter and placing it by a per-step offset table. Each
 * built dial becomes the last built dial, and a following layout command uses that dial to install
 * its converter. Dragging sets the value from the pointer's travel right and up since the press;
 * with the host control key held, a press resets the value to its default instead. The small and
 * large dials switch to grey pictures when the owner context reports the EQ band kind.
 */
#include "console/lcd/CLCDPaneDial.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"

#include <algorithm>

namespace {

// Cleared by the destructor only when it still points at the dial being destroyed.
constinit CLCDPaneDial* g_lastDial = nullptr;
constinit HMIOwnerContextKindFn g_contextKind = nullptr;

constexpr int kEQBandContext = 1;

} // namespace

CLCDPaneDial* GetLastBuiltDial() noexcept
{
    return g_lastDial;
}

void SetHMIOwnerContextKindFn(HMIOwnerContextKindFn fn) noexcept
{
    g_contextKind = fn;
}

int GetHMIOwnerContextKind(CHMIPane& pane)
{
    CHMIOwnerContext* context = pane.GetOwnerContext();
    // Returns 0 when there is no owner context or no function has been set.
    return context != nullptr && g_contextKind != nullptr ? g_contextKind(context) : 0;
}

// ---- CLCDPaneDial -------------------------------------------------------------------------

CLCDPaneDial::CLCDPaneDial(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* face,
                           const SHMIPackedImage* knob, int steps)
    : CLCDPaneCtrlHolder(stream, parent), CLCDMouseTracker(this), m_converter(&GetDefaultDialValueConverter()),
      m_face(face), m_knob(knob)
{
    if (face != nullptr) {
        SetSize(static_cast<std::int16_t>(PackedImageWidth(face)), static_cast<std::int16_t>(PackedImageHeight(face)));
    }
    // Example: a knob image 630 rows high with 21 steps gives frames of 30 rows; without a knob,
    // or with fewer than one step, the height is 0 and no knob draws.
    m_frameHeight = knob != nullptr && steps >= 1 ? PackedImageHeight(knob) / steps : 0;
    m_lastStep = steps - 1;
    g_lastDial = this;
    HMIBuildContext().pane = this;
}

CLCDPaneDial::~CLCDPaneDial()
{
    if (g_lastDial == this) {
        g_lastDial = nullptr;
    }
}

const SHMIPackedImage* CLCDPaneDial::GetFaceImage()
{
    return m_face;
}

const SHMIPackedImage* CLCDPaneDial::GetKnobImage()
{
    return m_knob;
}

int CLCDPaneDial::GetKnobStep()
{
    CHMIControl* control = GetControl();
    if (GetKnobImage() == nullptr || control == nullptr) {
        return -1;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    return m_converter->MapToStep(control->GetValueIndex(), lo, hi, m_firstStep, m_lastStep);
}

SPoint16 CLCDPaneDial::GetKnobPos(int step)
{
    SPoint16 pos = m_origin;
    // Each step has an x, y pair; steps outside the table fall back to the origin.
    const std::size_t at = static_cast<std::size_t>(step) * 2;
    if (step >= 0 && at + 1 < m_positions.size()) {
        pos.x = static_cast<std::int16_t>(pos.x + m_positions[at]);
        pos.y = static_cast<std::int16_t>(pos.y + m_positions[at + 1]);
    }
    return pos;
}

void CLCDPaneDial::DrawSelf(CHMIGraphPort& port)
{
    if (const SHMIPackedImage* face = GetFaceImage(); face != nullptr) {
        port.MoveTo(m_origin.x, m_origin.y);
        port.DrawImage(face->bytes.data());
    }
    const int step = GetKnobStep();
    const SHMIPackedImage* knob = GetKnobImage();
    // Clearing the drawn rect tells RequestRedraw there is no old knob to erase.
    if (step < 0 || knob == nullptr || m_frameHeight <= 0) {
        m_drawnKnob = {};
        return;
    }
    const SPoint16 pos = GetKnobPos(step);
    port.MoveTo(pos.x, pos.y);
    port.DrawImageRows(knob->bytes.data(), step * m_frameHeight, m_frameHeight);
    m_drawnKnob = {pos.x, pos.y, static_cast<std::int16_t>(pos.x + PackedImageWidth(knob)),
                   static_cast<std::int16_t>(pos.y + m_frameHeight)};
}

void CLCDPaneDial::RequestRedraw()
{
    const int step = GetKnobStep();
    const SPoint16 pos = GetKnobPos(step);
    // Erases the old knob rect only when the knob moved or vanished, since the new frame may not
    // cover it.
    if (!m_drawnKnob.IsEmpty() && (step < 0 || pos.x != m_drawnKnob.left || pos.y != m_drawnKnob.top)) {
        const SRect16 old = m_drawnKnob;
        DrawOnOwnPort([&](CHMIGraphPort& port) {
            (void)port.SetBackColor(GetBackColor());
            port.EraseRect(old);
        });
    }
    CLCDPaneCtrlHolder::RequestRedraw();
}

bool CLCDPaneDial::HitTest(SPoint16 point)
{
    return DialHitTest(point);
}

bool CLCDPaneDial::DialHitTest(SPoint16 point)
{
    CHMICursor* cursor = GetTargetCursor();
    if (cursor == nullptr) {
        return CLCDMouseTracker::HitTest(point);
    }
    // The cursor frame's margins count as part of the dial.
    return IsVisible() && PtInRect16(cursor->GetRect(), point);
}

void CLCDPaneDial::BeginDrag()
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    const SPoint16 press = HMIMouseState().pressLocal;
    // A host-control press that resets the value ends tracking at once, so no drag follows.
    if (keys != nullptr && keys->IsHostControlDown() && ResetToDefault()) {
        EndTracking(press);
    } else if (CHMIControl* control = GetControl(); control != nullptr && PtInRect16(GetSizeRect(), press)) {
        m_dragStartValue = control->GetValueIndex();
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        control->GetStepRange(lo, hi);
        const std::int32_t range = hi - lo;
        // Example: a range of 20 gives a span of 32 pixels for the whole range; a range of 100
        // gives 100, one pixel per index; a range of 1000 is capped at 256.
        m_dragSpan = range <= 31 ? 32 : std::min<std::int32_t>(range, 256);
    } else {
        EndTracking(press);
    }
    // Runs in every branch, so even a press that ends tracking moves the cursor to the dial.
    FocusOwnerPane();
}

bool CLCDPaneDial::TrackTo(SPoint16 local)
{
    DragTo(local);
    return true;
}

void CLCDPaneDial::DragTo(SPoint16 local)
{
    const SPoint16 press = HMIMouseState().pressLocal;
    // Travel right and up both increase the value: moving 5 right and 3 up gives a travel of 8.
    SetDraggedIndex(*this, m_dragStartValue, (local.x - press.x) + (press.y - local.y), m_dragSpan);
}

// ---- the sized dials ---------------------------------------------------------------------

CLCDPaneDialS::CLCDPaneDialS(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* face,
                             const SHMIPackedImage* knob)
    : CLCDPaneDial(stream, parent, face, knob, kSteps)
{
    SetStepRange(2, 22);
    SetPositionTable(LargeDialPositions());
}

const SHMIPackedImage* CLCDPaneDialS::GetFaceImage()
{
    // Context kind 1 picks the grey large pictures; any other kind uses the images given at
    // construction.
    return GetHMIOwnerContextKind(*this) == kEQBandContext ? GetLargeDialGreyPictures().face : StoredFace();
}

const SHMIPackedImage* CLCDPaneDialS::GetKnobImage()
{
    return GetHMIOwnerContextKind(*this) == kEQBandContext ? GetLargeDialGreyPictures().knob : StoredKnob();
}

CLCDPaneDialSS::CLCDPaneDialSS(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* face,
                               const SHMIPackedImage* knob)
    : CLCDPaneDial(stream, parent, face, knob, kSteps)
{
    SetStepRange(2, 22);
    SetPositionTable(SmallDialPositions());
    // The small dial is 19 x 19 whether or not it has a face.
    SetSize(19, 19);
}

CLCDPaneDialSS::CLCDPaneDialSS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneDialSS(stream, parent, nullptr, nullptr)
{
}

const SHMIPackedImage* CLCDPaneDialSS::GetFaceImage()
{
    return GetHMIOwnerContextKind(*this) == kEQBandContext ? GetSmallDialGreyPictures().face : StoredFace();
}

const SHMIPackedImage* CLCDPaneDialSS::GetKnobImage()
{
    return GetHMIOwnerContextKind(*this) == kEQBandContext ? GetSmallDialGreyPictures().knob : StoredKnob();
}

// ---- layout command --------------------------------------------------------------------

CHMIPane* LayoutCmdDialConverter::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const auto* converter = HMIReadRef<const CUIDialValueConverter>(stream);
    // Applies to the most recently built dial, so the command must follow its dial in the layout;
    // it creates no pane.
    if (CLCDPaneDial* dial = g_lastDial; dial != nullptr && converter != nullptr) {
        dial->SetConverter(converter);
    }
    return nullptr;
}

void LayoutCmdDialConverter::WriteRecord(CHMILayoutBuilder& builder, const CUIDialValueConverter* converter)
{
    builder.Ref(converter);
}

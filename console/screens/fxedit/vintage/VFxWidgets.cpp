/*
 * Widgets of the vintage effect pages, each built from a layout stream: panes read their position
 * and take a draw script from the shared script set, knobs turn a value index into a pointer-strip
 * frame, buttons and toggles pick a picture frame from the value, and VFD boxes fit the value text
 * into a fixed number of digit cells. The panel faces are painted from tiles first, with the
 * pane's script drawn over them. The coupled controls remap a channel-B parameter index onto
 * channel A while the unit's mod-link parameter reads 1. The switched block binds to the selected
 * unit and rebuilds its children from one of two layouts, chosen by whether a watched parameter
 * sits at its minimum or maximum.
 */
#include "console/screens/fxedit/vintage/VFxWidgets.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/vintage/VFxKit.h"
#include "console/screens/fxedit/vintage/VFxPanelScripts.h"

#include <algorithm>
#include <string>

namespace {

// Every CVFxCrsDial gets the step range 2 to 22 from these two values in its constructor.
constexpr int kStripFirst = 2;
constexpr int kStripLast = 22;
// The mod-link parameter's index, read through SelectedFxAddress by the coupled controls.
constexpr int kModLinkIndex = 0;
// The end-cap image holds both caps stacked, each 10 pixels wide: rows 0-27 are the left cap and
// rows 28-55 the right one.
constexpr int kCapWidth = 10;
constexpr int kCapRows = 28;

} // namespace

// ---- page root and panels ---------------------------------------------------------------------

CLCDPaneVFxBase::CLCDPaneVFxBase(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneScript(parent, VFxScripts().base.Script())
{
    ReadPosition(stream);
    SetSize(-1, -1);
}

CVFxPaneBg::CVFxPaneBg(CDataStream& stream, CHMIPane* parent, const SHMIDrawScript* script, int backColor)
    : CHMIPaneScript(parent, script), m_back(backColor)
{
    ReadPosition(stream);
}

int CVFxPaneBg::GetBackColor() const
{
    // Any negative colour, as the KE-77 background passes with -1, falls back to the base pane's
    // colour.
    return m_back >= 0 ? m_back : CHMIPaneScript::GetBackColor();
}

CVFxKE77PaneBg::CVFxKE77PaneBg(CDataStream& stream, CHMIPane* parent)
    : CVFxPaneBg(stream, parent, VFxScripts().ke77.Script(), -1)
{
}

CVFxKF55PaneBg::CVFxKF55PaneBg(CDataStream& stream, CHMIPane* parent)
    : CVFxPaneBg(stream, parent, VFxScripts().kf55.Script(), kLCDColorInsetBack)
{
}

CVFxKM33PaneBg::CVFxKM33PaneBg(CDataStream& stream, CHMIPane* parent)
    : CVFxPaneBg(stream, parent, VFxScripts().km33.Script(), kLCDColorInsetBack)
{
}

CVFxKH44PaneBg::CVFxKH44PaneBg(CDataStream& stream, CHMIPane* parent)
    : CVFxPaneBg(stream, parent, VFxScripts().kh44.Script(), kLCDColorInsetBack)
{
}

// The top tile is drawn once, then the body tile in chunks of its own height, with the last chunk
// cut, then the bottom tile. For example, with height 94, a 4-row top, a 4-row bottom and a 32-row
// body, the body rows are 32, 32 and 22. When height is no more than top plus bottom, n starts at
// 0 or less and the bottom tile follows the top directly.
void DrawVFxPanelFace(CHMIGraphPort& port, const SVFxPanelTiles& tiles, int height)
{
    port.MoveTo(0, 0);
    tiles.top->DrawRows(port, 0, tiles.top->Height());
    // Move is relative, so each later draw starts just below the rows already painted.
    port.Move(0, tiles.top->Height());
    const int body = tiles.body->Height();
    int n = height - tiles.top->Height() - tiles.bottom->Height();
    while (n > 0) {
        const int rows = std::min(n, body);
        tiles.body->DrawRows(port, 0, rows);
        port.Move(0, rows);
        n -= rows;
    }
    tiles.bottom->DrawRows(port, 0, tiles.bottom->Height());
}

CVFxPaneFrontPanel::CVFxPaneFrontPanel(CDataStream& stream, CHMIPane* parent, const SHMIDrawScript* script,
                                       std::int16_t height)
    : CHMIPaneScript(parent, script)
{
    ReadPosition(stream);
    // The width is fixed, and the height comes from the subclass's kHeight: 94 for the KL-99 and
    // 70 for the KV-88.
    SetSize(vfx::kPanelWidth, height);
}

void CVFxPaneFrontPanel::DrawSelf(CHMIGraphPort& port)
{
    DrawVFxPanelFace(port, VFxFrontPanelTiles(), Height());
    // The script runs after the face, so whatever it draws lies on top of the tiles.
    CHMIPaneScript::DrawSelf(port);
}

CVFxKL99PaneBg::CVFxKL99PaneBg(CDataStream& stream, CHMIPane* parent)
    : CVFxPaneFrontPanel(stream, parent, VFxScripts().kl99.Script(), kHeight)
{
}

CVFxKV88PaneBg::CVFxKV88PaneBg(CDataStream& stream, CHMIPane* parent)
    : CVFxPaneFrontPanel(stream, parent, VFxScripts().kv88.Script(), kHeight)
{
}

CVFxPaneUnderPanel::CVFxPaneUnderPanel(CDataStream& stream, CHMIPane* parent) : CHMIPaneScript(stream, parent)
{
    // The base constructor reads the position and script first, so the height must follow them in
    // the stream, as WriteRecord writes it.
    SetSize(vfx::kPanelWidth, HMIReadS16(stream));
}

void CVFxPaneUnderPanel::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     const SHMIDrawScript* script, std::int16_t height)
{
    CHMIPaneScript::WriteRecord(builder, x, y, script);
    builder.S16(height);
}

void CVFxPaneUnderPanel::DrawSelf(CHMIGraphPort& port)
{
    DrawVFxPanelFace(port, VFxUnderPanelTiles(), Height());
    CHMIPaneScript::DrawSelf(port);
}

// ---- knobs -----------------------------------------------------------------------------------

CVFxCrsDial::CVFxCrsDial(CDataStream& stream, CHMIPane* parent, const SVFxKnobKind& kind)
    : CLCDPaneDial(stream, parent, VFxKnobPictures(kind).face->Image(), VFxKnobPictures(kind).strip->Image(),
                   vfx_art::kKnobFrames),
      CLCDCursorFrame(this, this), m_kind(kind)
{
    // Only pointer frames 2 to 22 of the strip are used as steps.
    SetStepRange(kStripFirst, kStripLast);
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
}

SPoint16 CVFxCrsDial::GetKnobPos(int step)
{
    return VFxKnobOrigin(m_kind, step);
}

int CVFxCrsDial::GetFrameBackColor()
{
    // Green-panel knobs keep green behind their cursor frame, and other knobs use the frame's
    // default colour.
    return m_kind.panel == vfx_art::kGreen ? vfx_art::kGreen : CLCDCursorFrame::GetFrameBackColor();
}

void VFxSubDisplayFollowsCursor(CLCDCursorFrame& knob)
{
    // A knob with nothing attached only redraws its highlight. A focused knob forwards its target
    // to the holder, a plain one switches the sub display's parameter layer off, and any other
    // state changes nothing.
    if (knob.GetAttached() != nullptr) {
        if (knob.GetHighlightState() == CHMICursor::kFocused) {
            knob.ForwardTargetToHolder();
        } else if (knob.GetHighlightState() == CHMICursor::kPlain) {
            if (CLCDSubDisplay* display = GetLCDSubDisplay(); display != nullptr) {
                display->prm.SetActive(false);
            }
        }
    }
    knob.DrawHighlight();
}

CVFxCrsDialSxx::CVFxCrsDialSxx(CDataStream& stream, CHMIPane* parent) : CVFxCrsDial(stream, parent, VFxKnobSxx()) {}

int CVFxKF55CrsDialEM::GetKnobStep()
{
    const std::int32_t index = GetValueIndex();
    // For example, index 0 gives frame 2 and index 3 gives frame 8, while -1 or 4 and above all
    // give frame 10.
    return index >= 0 && index <= 3 ? 2 + 2 * index : 10;
}

std::int32_t CUIValueStepperKF55Mode::PositionOf(std::int32_t value) noexcept
{
    const auto* at = std::find(kTable.begin(), kTable.end(), value);
    // Returning an absent value unchanged lets the clamp in Step pull an out-of-table value back
    // into the table's positions.
    return at != kTable.end() ? static_cast<std::int32_t>(at - kTable.begin()) : value;
}

void CUIValueStepperKF55Mode::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control.GetStepRange(lo, hi);
    const std::int32_t last = static_cast<std::int32_t>(kTable.size()) - 1;
    // The position stays inside both the index range and the table.
    const std::int32_t p = std::clamp(PositionOf(control.GetValueIndex()) + step, std::max(lo, 0), std::min(hi, last));
    std::int32_t value = kTable[static_cast<std::size_t>(p)];
    control.SetValue(value);
}

CVFxKF55ModeCrsDial::CVFxKF55ModeCrsDial(CDataStream& stream, CHMIPane* parent) : CVFxKF55CrsDialEM(stream, parent)
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetStepper(&m_stepper);
    }
}

int CVFxKF55ModeCrsDial::GetKnobStep()
{
    const std::int32_t index = GetValueIndex();
    if (index < 0 || index >= static_cast<std::int32_t>(CUIValueStepperKF55Mode::kTable.size())) {
        return -1;
    }
    // Index 0 reads table value 4 and gives frame 10, and index 4 reads 0 and gives frame 2, so
    // the knob turns the other way.
    return CUIValueStepperKF55Mode::kTable[static_cast<std::size_t>(index)] * 2 + 2;
}

void CVFxKF55ModeCrsDial::BeginDrag()
{
    CVFxKF55CrsDialEM::BeginDrag();
    // The index at press time is kept, so each DragTo computes from the start value instead of
    // adding up earlier moves.
    m_start = GetValueIndex();
}

void CVFxKF55ModeCrsDial::DragTo(SPoint16 local)
{
    CHMIControl* control = GetControl();
    // A span of zero or less would divide by zero below, so the drag is ignored.
    if (control == nullptr || GetDragSpan() <= 0) {
        return;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    const SPoint16 press = HMIMouseState().pressLocal;
    // Screen y grows downward, so a move up counts as positive, just like a move right. The 64-bit
    // type keeps the multiplication below from overflowing.
    const std::int64_t moved = (local.x - press.x) + (press.y - local.y);
    // The sensitivity is negated: right and up lower the value.
    std::int32_t index = m_start + static_cast<std::int32_t>(moved * (hi - lo) / -GetDragSpan());
    SetValue(index);
}

CVFxKE77CrsDial::CVFxKE77CrsDial(CDataStream& stream, CHMIPane* parent) : CVFxCrsDial(stream, parent, VFxKnobKE77())
{
}

std::int32_t CVFxValueStepperWrap::Wrap(std::int64_t index, std::int32_t lo, std::int32_t hi) noexcept
{
    // Computed in 64 bits, so hi - lo + 1 cannot overflow. When hi is below lo, the span is 0 or
    // less and lo is returned.
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    if (span <= 0) {
        return lo;
    }
    // The second modulo makes negative remainders positive. For example, with range 0-11, index -1
    // gives (-1 % 12 + 12) % 12 = 11, and index 12 gives 0.
    const std::int64_t into = ((index - lo) % span + span) % span;
    return static_cast<std::int32_t>(lo + into);
}

void CVFxValueStepperWrap::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control.GetStepRange(lo, hi);
    // The sum is formed in 64 bits, so a large step cannot overflow before the wrap.
    std::int32_t index = Wrap(static_cast<std::int64_t>(control.GetValueIndex()) + step, lo, hi);
    control.SetValue(index);
}

CVFxKE77CrsDialRot::CVFxKE77CrsDialRot(CDataStream& stream, CHMIPane* parent) : CVFxKE77CrsDial(stream, parent)
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetStepper(&m_stepper);
    }
}

// The index is wrapped in place, so the caller also sees the wrapped value. This covers drags,
// which set values without going through the stepper. Without a control, the index passes through
// unchanged.
void CVFxKE77CrsDialRot::SetValue(std::int32_t& index)
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        control->GetStepRange(lo, hi);
        index = CVFxValueStepperWrap::Wrap(index, lo, hi);
    }
    CVFxKE77CrsDial::SetValue(index);
}

int CVFxKE77CrsDialMS::GetKnobStep()
{
    const std::int32_t index = GetValueIndex();
    const std::int32_t positions = 12;
    // The double modulo maps negative indices too: 13 gives frame 2, and -1 gives frame 22.
    return static_cast<int>(((index % positions) + positions) % positions) * 2;
}

// ---- switches and buttons ------------------------------------------------------------------------

CVFxCrsToggle::CVFxCrsToggle(CDataStream& stream, CHMIPane* parent, const CVFxPicture& picture, bool tight)
    : CLCDCrsVImgBtn(stream, parent, picture.Image(), 2)
{
    if (tight) {
        SetMargins({0, 0, 0, 0});
    }
}

int CVFxCrsToggle::GetImageIndex()
{
    // Any non-zero index, negative values included, shows frame 1.
    return GetValueIndex() != 0 ? 1 : 0;
}

CVFxKM33CrsBtn::CVFxKM33CrsBtn(CDataStream& stream, CHMIPane* parent, const CVFxPicture& picture, int frames)
    : CLCDCrsVImgBtn(stream, parent, picture.Image(), frames),
      m_own(static_cast<std::int8_t>(HMIReadU8(stream))),
      m_mask(static_cast<std::uint16_t>(HMIReadS16(stream)))
{
}

void CVFxKM33CrsBtn::WriteFields(CHMILayoutBuilder& builder, std::int8_t ownValue, std::uint16_t mask)
{
    builder.S8(ownValue).S16(static_cast<std::int16_t>(mask));
}

bool CVFxKM33CrsBtn::IsLit()
{
    const std::int32_t value = GetValueIndex();
    // For example, a mask of 0x0006 lights the button for values 1 and 2 only.
    return value >= 0 && value < 16 && ((m_mask >> value) & 1U) != 0;
}

int CVFxKM33CrsBtn::GetImageIndex()
{
    return IsLit() ? 1 : 0;
}

bool CVFxKM33CrsBtn::Press()
{
    if (IsLit()) {
        // A lit button reports the press as unhandled and leaves the value alone.
        return false;
    }
    SetValueTo(m_own);
    return true;
}

bool CVFxKM33CrsBtnAllOff::Press()
{
    // This button is never lit, so unlike the base it writes its own value on every press.
    SetValueTo(GetOwnValue());
    return true;
}

CVFxKM33PaneBtnFrm::CVFxKM33PaneBtnFrm(CDataStream& stream, CHMIPane* parent) : CLCDPaneSelBtnGroup(stream, parent)
{
    SetSize(kWidth, kHeight);
}

void CVFxKM33PaneBtnFrm::DrawSelf(CHMIGraphPort& port)
{
    VFxKit().strip.DrawFrameAndInside(port, GetSizeRect());
}

SRect16 CVFxKM33PaneBtnFrm::GetLocalRect() const
{
    // These insets must match the strip's frame as DrawSelf paints it over the whole size
    // rectangle.
    constexpr std::int16_t kSide = 1;
    constexpr std::int16_t kTopBottom = 2;
    return {kSide, kTopBottom, static_cast<std::int16_t>(Width() - kSide),
            static_cast<std::int16_t>(Height() - kTopBottom)};
}

// ---- VFD windows ------------------------------------------------------------------------------------

const SVFxVfdKind& VFxVfd2Kind() noexcept
{
    // All four kinds are 28 pixels high, the row count of each end cap that DrawSelf draws.
    static constexpr SVFxVfdKind kKind{61, 28, 2, {17, 5, -18, -2}};
    return kKind;
}

const SVFxVfdKind& VFxVfd3Kind() noexcept
{
    static constexpr SVFxVfdKind kKind{81, 28, 3, {22, 5, -23, -2}};
    return kKind;
}

const SVFxVfdKind& VFxVfd4Kind() noexcept
{
    static constexpr SVFxVfdKind kKind{81, 28, 4, {17, 5, -18, -2}};
    return kKind;
}

const SVFxVfdKind& VFxVfd5Kind() noexcept
{
    static constexpr SVFxVfdKind kKind{81, 28, 5, {12, 5, -13, -2}};
    return kKind;
}

// Characters that have no VFD glyph, such as ".", count for no cell. Each pass cuts the excess
// count from the front, drops a leading ".", and counts again, since the cut characters may not
// all have counted. The result is padded on the left with spaces up to the cell count. For
// example, "1.2345" in 4 cells loses "1" and then ".", giving "2345", and "12" becomes "  12". A
// null text gives only spaces.
std::string VfdFitText(const char* text, int cells)
{
    std::string shown = text != nullptr ? text : "";
    auto counting = [](const std::string& s) {
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return VfdGlyphNumber(c) >= 0; }));
    };
    for (int a = counting(shown); a > cells; a = counting(shown)) {
        shown.erase(0, static_cast<std::size_t>(a - cells));
        while (!shown.empty() && shown.front() == '.') {
            shown.erase(0, 1);
        }
    }
    return std::string(static_cast<std::size_t>(cells - counting(shown)), ' ') + shown;
}

CVFxCrsValueBoxVFD::CVFxCrsValueBoxVFD(CDataStream& stream, CHMIPane* parent, const SVFxVfdKind& kind)
    : CLCDCrsValueBox(stream, parent, SCaptionPicture{}), m_kind(kind)
{
    SetSize(kind.width, kind.height);
    SetMargins(kind.highlight);
    // The value field depends on the margins and size just set, so it is laid out last.
    LayoutFields();
}

SRect16 CVFxCrsValueBoxVFD::GetTextArea() const noexcept
{
    const SRect16& h = m_kind.highlight;
    // The cells start 4 pixels right of and 3 below the highlight's left and top offsets. For
    // example, the 3-cell kind starts at x 26.
    const auto left = static_cast<std::int16_t>(h.left + 2 + 2);
    const auto top = static_cast<std::int16_t>(h.top + 3);
    return {left, top, static_cast<std::int16_t>(left + m_kind.cells * vfx_font::kCellWidth),
            static_cast<std::int16_t>(top + vfx_font::kCellHeight)};
}

void CVFxCrsValueBoxVFD::LayoutFields()
{
    SetValueField(GetTextArea());
}

const CHMITextFont* CVFxCrsValueBoxVFD::GetValueFont()
{
    return &VFxKit().font;
}

const SHMIPackedImage* CVFxCrsValueBoxVFD::GetCaptionImage() const
{
    return GetCaptionPicture();
}

void CVFxCrsValueBoxVFD::DrawSelf(CHMIGraphPort& port)
{
    const int w = Width();
    const int h = Height();
    const std::uint8_t* caps = VFxVfdEndCaps().Image()->bytes.data();
    port.MoveTo(0, 0);
    port.DrawImageRows(caps, 0, kCapRows);
    port.MoveTo(w - kCapWidth, 0);
    port.DrawImageRows(caps, kCapRows, kCapRows);
    port.SetPenColor(kLCDColorGraphBack);
    // Only the area between the caps is filled; the last row is then drawn in the light edge
    // colour.
    port.FillRectXY(kCapWidth, 0, w - kCapWidth, h - 1);
    port.SetPenColor(kLCDColorLightEdge);
    port.HLine(kCapWidth, h - 1, w - kCapWidth - 1);
    if (const SHMIPackedImage* caption = GetCaptionImage(); caption != nullptr) {
        // The caption is centred on the width and raised 2 pixels above the pane's top edge.
        port.MoveTo(w / 2 + 1 - VFxImageSize(caption).x / 2, -2);
        port.DrawImage(caption->bytes.data());
    }
    // The value is drawn last, over the fill.
    DrawValue(port);
}

void CVFxCrsValueBoxVFD::DrawValueText(CHMIGraphPort& port, const char* text)
{
    const SRect16& field = GetValueField();
    port.MoveTo(field.left, field.top);
    // Right alignment comes from VfdFitText's padding; the string starts at the field's top-left.
    port.DrawString(VfdFitText(text, m_kind.cells).c_str());
}

std::int32_t CVFxCrsValueBoxVFD4RV::GetShownValue()
{
    CHMIControl* control = GetControl();
    // With no control, the box shows 0.
    return control != nullptr ? control->GetRaw() : 0;
}

// ---- coupled channel controls ------------------------------------------------------------------------

CUICtrlPrmSelFxCoupled::CUICtrlPrmSelFxCoupled(CDataStream& stream, CHMICtrlHolder* holder,
                                               const SCoupling& coupling)
    : CUICtrlPrmSelFx(stream, holder), m_coupling(coupling)
{
}

std::int32_t CUICtrlPrmSelFxCoupled::Coupled(std::int32_t index) const
{
    // Only the unit-algorithm parameter is coupled. With the KH-44 map {12, 4, 10}, indices 12-15
    // become 2-5 while linked; index 16 and anything below 12 pass through.
    if (GetPrmNumber() != prm::kUnitAlgo || index < m_coupling.first ||
        index >= m_coupling.first + m_coupling.count) {
        return index;
    }
    // The link is read from the current parameter store on each call, so the result follows the
    // link's present state.
    const bool linked = GetCurrentPrmRW().Get(SelectedFxAddress(prm::kUnitAlgo, kModLinkIndex)) == 1;
    return linked ? index - m_coupling.offset : index;
}

void CUICtrlPrmSelFxCoupled::BindPrm(std::int32_t number, std::int32_t sub)
{
    // A re-binding of the current binding (a new selected unit) keeps the
    // stream's own index.
    if (m_index < 0 || sub != GetPrmSubIndex()) {
        m_index = sub;
    }
    // For example, a first bind with sub 12 stores 12 and binds 2 while linked. A later bind with
    // sub 2, the current binding, keeps 12.
    CUICtrlPrmSelFx::BindPrm(number, Coupled(m_index));
}

void CUICtrlPrmSelFxCoupled::Rebind()
{
    (void)m_modLink.BindAddress(SelectedFxAddress(prm::kUnitAlgo, kModLinkIndex));
    // When the coupled index no longer matches the binding, such as after the link changes, the
    // control binds again and returns, skipping the base Rebind.
    if (m_index >= 0 && GetPrmSubIndex() != Coupled(m_index)) {
        CUICtrlPrmSelFx::BindPrm(GetPrmNumber(), Coupled(m_index));
        return;
    }
    CUICtrlPrmSelFx::Rebind();
}

namespace {
// The fields are channel B's first index, how many indices follow, and the distance back to
// channel A.
constexpr CUICtrlPrmSelFxCoupled::SCoupling kKH44Coupling{12, 4, 10};
constexpr CUICtrlPrmSelFxCoupled::SCoupling kKL99Coupling{27, 1, 16};
} // namespace

CUICtrlPrmSelFxKH44::CUICtrlPrmSelFxKH44(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelFxCoupled(stream, holder, kKH44Coupling)
{
}

CUICtrlPrmSelFxKL99::CUICtrlPrmSelFxKL99(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelFxCoupled(stream, holder, kKL99Coupling)
{
}

// ---- parameter-switched block -------------------------------------------------------------------

CLCDPaneSelFxToggleCtrlPrmBlk::CLCDPaneSelFxToggleCtrlPrmBlk(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout),
      m_index(static_cast<std::uint16_t>(HMIReadS16(stream))),
      m_back(HMIReadU8(stream))
{
}

void CLCDPaneSelFxToggleCtrlPrmBlk::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                                std::int16_t width, std::int16_t height, const CHMILayout* first,
                                                const CHMILayout* second, std::uint16_t index, std::uint8_t backColor)
{
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, first, second);
    builder.S16(static_cast<std::int16_t>(index)).U8(backColor);
}

void CLCDPaneSelFxToggleCtrlPrmBlk::BindToSelectedUnit()
{
    (void)m_link.BindAddress(GetTargetFxServer().GetLinkAddress());
    (void)BindAddress(SelectedFxAddress(prm::kUnitAlgo, m_index));
}

void CLCDPaneSelFxToggleCtrlPrmBlk::ReadProperties(CHMIPaneStream& stream)
{
    // The parameter is bound before the base reads the properties, so anything evaluated meanwhile
    // refers to the selected unit.
    BindToSelectedUnit();
    CLCDPanePrmBlk::ReadProperties(stream);
}

std::int32_t CLCDPaneSelFxToggleCtrlPrmBlk::GetMode()
{
    (void)RefreshCache();
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    const std::int32_t value = CPrmListener::GetRange(lo, hi);
    // When lo equals hi, the value matches both, and mode 1 wins.
    if (value == lo) {
        return 1;
    }
    return value == hi ? 2 : 0;
}

void CLCDPaneSelFxToggleCtrlPrmBlk::OnRackTargetChanged()
{
    // This also runs when the link listener sees the link change, so both bindings follow either
    // event.
    BindToSelectedUnit();
    Refresh();
}

bool CLCDPaneSelFxToggleCtrlPrmBlk::BuildFromLayoutScript()
{
    // The count rises before the build, whatever the build returns.
    ++m_builds;
    return CLCDPanePrmBlk::BuildFromLayoutScript();
}

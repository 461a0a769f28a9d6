/*
 * Defines the band-type steppers, which map a parameter value to its position in a negative-ended
 * type list, along with the shelving-button strips generated at compile time, the value boxes, the
 * switchers, the placeholder and the 8-band drawer. Widgets pick their look from the inherited
 * style through EqEditStyle. Each switcher captures EqEditCurrentBand when it is constructed and
 * restores it whenever it is asked for its layout, so children built on any later rebuild bind to
 * the same band. The 8-band drawer reads that same global to choose its caption.
 */
#include "console/surface/CEqEditWidgets.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/surface/CUICtrlPrmSelCh.h"

#include <algorithm>
#include <memory>

namespace {

// Type lists, each ended by a negative entry.
constexpr std::int8_t kTypesB1[] = {1, 0, 4, -1}; // low shelf, peaking, HPF
constexpr std::int8_t kTypesB8[] = {2, 0, 3, -1}; // high shelf, peaking, LPF
// The names line up with kTypesB1 position by position; position 2 (type 4), for example, is
// "HPF".
constexpr const char* kTypeNamesB1[] = {"LSV", "PEAK", "HPF", nullptr};
constexpr const char* kTypeNamesB8[] = {"HSV", "PEAK", "LPF", nullptr};
constexpr std::array<const char*, 8> kBandNames8 = {"BAND1", "BAND2", "BAND3", "BAND4",
                                                    "BAND5", "BAND6", "BAND7", "BAND8"};

// constinit forces constant initialization, so the accessors return ready objects even when called
// from other files' static initializers.
constinit CUIValueStepperEqType g_typeB1{kTypesB1};
constinit CUIValueStepperEqType g_typeB8{kTypesB8};
// The shelf values are 1 for low shelf and 2 for high shelf, matching the type lists above.
constinit CUIValueStepperEqType2s g_shelfLSV{1};
constinit CUIValueStepperEqType2s g_shelfHSV{2};
constexpr CUIValueFormatterStr kFormatterB1{kTypeNamesB1};
constexpr CUIValueFormatterStr kFormatterB8{kTypeNamesB8};

// The shelving-button strips: frames off and on in the 8-band look, then
// off and on in the other; a key with the shelf's slope drawn on it.
constexpr std::uint8_t kKeyDark = 72;
constexpr std::uint8_t kKeyLight = 13;
constexpr std::uint8_t kKeyFace = 66;
constexpr std::uint8_t kKeyLit = 36;
constexpr std::uint8_t kOtherFace = 68;
constexpr std::uint8_t kSlope = 15;

template <bool Low>
constexpr auto ShelfStrip()
{
    // The 42 x 88 image holds four 22-row frames stacked vertically. Frame 0 is off and frame 1 is
    // on in the 8-band look; frames 2 and 3 are off and on in the other look.
    return lcd_picture::MakePicture<42, 88>(false, [](int x, int yy) {
        // For example, yy 50 gives frame 2 and row 6 within that frame.
        const int frame = yy / 22;
        const int y = yy % 22;
        const bool on = frame % 2 == 1;
        if (x == 0 || y == 0) {
            return kKeyLight;
        }
        if (x == 41 || y == 21) {
            return kKeyDark;
        }
        // The shelf: a level line on one side, a slope, a level line on the other.
        const int across = Low ? x : 41 - x;
        const int rise = std::clamp(20 - across, 0, 10);
        const int slopeY = 6 + rise;
        if (x >= 6 && x <= 35 && y == slopeY) {
            return on ? kKeyDark : kSlope;
        }
        if (on) {
            return kKeyLit;
        }
        // An off frame takes kKeyFace in frame 0 and kOtherFace in frame 2.
        return frame < 2 ? kKeyFace : kOtherFace;
    });
}

constexpr auto kStripL = ShelfStrip<true>();
constexpr auto kStripH = ShelfStrip<false>();
constexpr SHMIPackedImage kStripLImage{kStripL};
constexpr SHMIPackedImage kStripHImage{kStripH};

} // namespace

// ---- steppers and formatters -------------------------------------------------------------

std::int32_t CUIValueStepperEqType::Count() const noexcept
{
    // Counts entries up to the first negative one. kTypesB1 gives 3, and a null list gives 0.
    std::int32_t n = 0;
    while (m_types != nullptr && m_types[n] >= 0) {
        ++n;
    }
    return n;
}

// In kTypesB1, value 4 gives position 2, while value 2 is not listed and gives -1.
std::int32_t CUIValueStepperEqType::ValueToIndex(std::int32_t value)
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (m_types[i] == value) {
            return i;
        }
    }
    return -1;
}

std::int32_t CUIValueStepperEqType::IndexToValue(std::int32_t index)
{
    return index >= 0 && index < Count() ? m_types[index] : -1;
}

// The parameter's range is ignored. A 3-entry list gives {0, 2}.
SRange32 CUIValueStepperEqType::RangeToIndex(const SRange32& /*range*/) { return {0, Count() - 1}; }

CUIValueStepperEqType& EqTypeStepperB1() noexcept { return g_typeB1; }
CUIValueStepperEqType& EqTypeStepperB8() noexcept { return g_typeB8; }
CUIValueStepperEqType2s& EqShelfStepperLSV() noexcept { return g_shelfLSV; }
CUIValueStepperEqType2s& EqShelfStepperHSV() noexcept { return g_shelfHSV; }
const CUIValueFormatterStr& EqTypeFormatterB1() noexcept { return kFormatterB1; }
const CUIValueFormatterStr& EqTypeFormatterB8() noexcept { return kFormatterB8; }
std::span<const char* const, 8> EqBandNames8() noexcept { return kBandNames8; }

const SHMIPackedImage& EqShelfStripL() noexcept { return kStripLImage; }
const SHMIPackedImage& EqShelfStripH() noexcept { return kStripHImage; }

int EqEditStyle(CHMIPane& pane) { return GetHMIOwnerContextKind(pane); }

// ---- shelving buttons --------------------------------------------------------------------

CEqEditCrsBtnEqSlv::CEqEditCrsBtnEqSlv(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage& strip)
    : CLCDCrsVImgBtn2S(stream, parent)
{
    SetImage(&strip, kFrames);
}

int CEqEditCrsBtnEqSlv::GetImageIndex()
{
    // For example, a non-zero index in style 2 gives frame 3. Outside any holder the style is 0,
    // so the other look is used.
    const int state = GetValueIndex() != 0 ? 1 : 0;
    return state + (EqEditStyle(*this) == kEqEditStyle8Band ? 0 : 2);
}

CEqEditCrsBtnEqSlvL::CEqEditCrsBtnEqSlvL(CDataStream& stream, CHMIPane* parent)
    : CEqEditCrsBtnEqSlv(stream, parent, kStripLImage)
{
}

CEqEditCrsBtnEqSlvH::CEqEditCrsBtnEqSlvH(CDataStream& stream, CHMIPane* parent)
    : CEqEditCrsBtnEqSlv(stream, parent, kStripHImage)
{
}

// ---- small value boxes -------------------------------------------------------------------

CEqEditCrsValueBoxSqr5x9p::CEqEditCrsValueBoxSqr5x9p(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsValueBoxSqr(stream, parent)
{
    SetSize(kWidth, kHeight);
}

void CEqEditCrsValueBoxSqr5x9p::LayoutFields()
{
    // The size is set again before the value field is made to cover the whole box.
    SetSize(kWidth, kHeight);
    SetValueField({0, 0, kWidth, kHeight});
}

void CEqEditCrsValueBoxSqr5x9p::DrawValueText(CHMIGraphPort& port, const char* text)
{
    // The port's clip is saved and restored, so only this draw is cut to the box and later drawing
    // on the port is unaffected.
    const SRect16 clip = port.ClipRect();
    port.SetClip(IntersectRect16Copy(clip, GetAbsRect()));
    // The y is 19 / 2 - 3 = 6 in integer division. x 27 is the right edge the text ends at.
    port.MoveTo(kWidth, (0 + kHeight) / 2 - 3);
    port.DrawStringRight(text);
    port.SetClip(clip);
}

void CEqEditCrsValueBoxSqr5x9p::SetValueColors(CHMIGraphPort& port)
{
    port.SetColors(EqEditStyle(*this) == kEqEditStyle8Band ? 13 : 0, GetBackColor());
}

const CHMITextFont* CEqEditCrsValueBoxSqr5x9p::GetValueFont()
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? &objects->fonts.font5x9pl : nullptr;
}

std::int32_t CEqEditCrsValueBoxSqr5x9pRV::GetShownValue()
{
    // With no control, the box shows 0.
    CHMIControl* control = GetControl();
    return control != nullptr ? control->GetRaw() : 0;
}

// ---- switchers and the placeholder -------------------------------------------------------

CEqEditPanePrmSwitcher::CEqEditPanePrmSwitcher(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CHMICtrlHolder(stream), m_band(EqEditCurrentBand())
{
    // The two references are read in the order WriteStreams writes them: A, then B. m_band was
    // already captured from the current band.
    m_a = HMIReadRef<const CHMILayout>(stream);
    m_b = HMIReadRef<const CHMILayout>(stream);
    HMIBuildContext().pane = this;
}

void CEqEditPanePrmSwitcher::WriteStreams(CHMILayoutBuilder& builder, const CHMILayout* a, const CHMILayout* b)
{
    builder.Ref(a).Ref(b);
}

void CEqEditPanePrmSwitcher::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    (void)BuildFromLayoutScript();
}

const CHMILayout* CEqEditPanePrmSwitcher::GetLayoutScript() const
{
    // Writes the global even though the method is const. It restores this switcher's band, so
    // children rebuilt after another column's build, say band 7's, still bind to this switcher's
    // own band.
    EqEditCurrentBand() = m_band;
    CHMIControl* control = GetControl();
    // Without a control the answer is stream A.
    return control != nullptr && HasControl(control->GetValueIndex()) ? m_b : m_a;
}

void CEqEditPanePrmSwitcher::OnChanged(std::int32_t index)
{
    // The base handles the change first, so Rebuild reads the new value when it picks the stream.
    CHMICtrlHolder::OnChanged(index);
    Rebuild();
}

CEqEditPaneDummyPrm::CEqEditPaneDummyPrm(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CHMICursor(this, nullptr)
{
}

CHMICursor* CEqEditPaneDummyPrm::GetFocusTarget(CHMICrsGroup* group, int direction)
{
    if (group == nullptr) {
        return nullptr;
    }
    // A left or right move is treated as a move up.
    const int onward = direction == kUp || direction == kDown ? direction : kUp;
    CHMICursor* next = group->GetNeighbour(*this, onward);
    // The neighbour is asked with the same direction, so a run of placeholders is passed over.
    // Finding no neighbour, or only itself, gives nullptr.
    return next != nullptr && next != this ? next->GetFocusTarget(group, onward) : nullptr;
}

// ---- the 8-band drawer -------------------------------------------------------------------

CLCDCursorAttachment* CEqEditSubDispDrawEq8::Make() { return std::make_unique<CEqEditSubDispDrawEq8>().release(); }

void CEqEditSubDispDrawEq8::Read(CDataStream& stream)
{
    CLCDSubDispDrawSelCh2S::Read(stream);
    // A band outside 0..7 leaves the caption that the base Read set.
    const int band = EqEditCurrentBand();
    if (band >= 0 && band < static_cast<int>(kBandNames8.size())) {
        SetCaption(kBandNames8[static_cast<std::size_t>(band)]);
    }
}

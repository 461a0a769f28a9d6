/*
 * Draws a 26-pixel KP-9 dial with a ring of 13 LEDs. Each step lights one 13 x 13 box cut from a
 * strip picture. The dial kind adds small extra marks, and a mark shows when the value sits at its
 * reference. The built-in pictures are computed at compile time from pixel functions and packed
 * once, on first use, by Art(). A dial read from a stream may swap in its own face and strip,
 * while one built with a kind maps the control's raw value through ZKT09LedStep instead of the
 * knob step. The group dial rebinds one listener per source on each selection change and lights
 * only while some source holds the group taken from its control's address.
 */
#include "console/screens/kp9/ZKT09LedDial.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFramePicture.h"

namespace {

constexpr int kDialSize = 26;
constexpr int kLedBox = 13;
constexpr int kExtraSize = 3;
constexpr SPoint16 kMarkAt{12, 24};

// The LEDs of the ring in dial coordinates, step 0 at the lower left,
// clockwise to step 12 at the lower right.
constexpr std::array<SPoint16, CLCDCrsZKT09LedDial::kSteps> kLedAt{{
    {6, 20}, {4, 17}, {3, 13}, {4, 9}, {6, 6}, {9, 4}, {13, 3}, {17, 4}, {20, 6}, {22, 9}, {23, 13}, {22, 17}, {20, 20},
}};

// Picks the corner of the dial that holds step's LED, so each strip picture needs only a 13-pixel
// box: steps 0 to 2 lower left, 3 to 5 upper left, 6 to 9 upper right, 10 to 12 lower right.
constexpr SPoint16 LedOffset(int step) noexcept
{
    if (step <= 2) return {0, 13};
    if (step <= 5) return {0, 0};
    if (step <= 9) return {13, 0};
    return {13, 13};
}

// A square test, not a round one: reach 1 covers the 3 x 3 block around at.
constexpr bool Near(int x, int y, SPoint16 at, int reach) noexcept
{
    return x >= at.x - reach && x <= at.x + reach && y >= at.y - reach && y <= at.y + reach;
}

constexpr std::uint8_t FacePixel(int x, int y)
{
    for (const SPoint16 at : kLedAt) {
        if (Near(x, y, at, 0)) return kLCDColorKnobRing;
    }
    const int dx = x - 13;
    const int dy = y - 13;
    // Pixels within about 5.5 pixels of the centre (13,13), other than the LED spots, form the
    // knob body; the rest stays clear.
    return dx * dx + dy * dy <= 30 ? kLCDColorKnobBody : lcd_picture::kClear;
}

// Picture n of the strip: LED n lit, seen from its box.
constexpr std::uint8_t StripPixel(int x, int y)
{
    // Each picture is 13 rows tall, so row y belongs to step y / 13. Step 4 has its LED at (6,6)
    // in box (0,0), lighting x 5 to 7 on strip rows 57 to 59.
    const int step = y / kLedBox;
    const SPoint16 box = LedOffset(step);
    const SPoint16 led = kLedAt[static_cast<std::size_t>(step)];
    return Near(x + box.x, y % kLedBox + box.y, led, 1) ? kLCDColorKnobLit : lcd_picture::kClear;
}

constexpr std::uint8_t ExtraPixel(int /*x*/, int /*y*/) { return kLCDColorKnobLit; }
constexpr std::uint8_t MarkPixel(int /*x*/, int /*y*/) { return kLCDColorKnobBody; }

constexpr auto kFace = lcd_picture::MakePicture<kDialSize, kDialSize>(false, &FacePixel);
constexpr auto kStrip = lcd_picture::MakePicture<kLedBox, kLedBox * CLCDCrsZKT09LedDial::kSteps>(false, &StripPixel);
constexpr auto kExtra = lcd_picture::MakePicture<kExtraSize, kExtraSize>(false, &ExtraPixel);
constexpr auto kMark = lcd_picture::MakePicture<3, 2>(false, &MarkPixel);

struct SDialArt {
    SHMIPackedImage face{kFace};
    SHMIPackedImage strip{kStrip};
    SHMIPackedImage extra{kExtra};
    SHMIPackedImage mark{kMark};
};

const SDialArt& Art()
{
    // Built once on first call; the base dial is always handed these pictures, whatever the stream
    // holds.
    static const SDialArt art;
    return art;
}

void DrawPicture(CHMIGraphPort& port, SPoint16 at, const SHMIPackedImage& image)
{
    port.MoveTo(at.x, at.y);
    port.DrawImage(image.bytes.data());
}

} // namespace

CLCDCrsZKT09LedDial::CLCDCrsZKT09LedDial(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsZKT09LedDial(stream, parent, std::nullopt)
{
    // The face is replaced even when the stream holds no reference; DrawSelf then draws no face.
    m_face = HMIReadRef<const SHMIPackedImage>(stream);
    // The strip is replaced only by a non-null reference, so m_strip is never null when DrawSelf
    // reads it.
    if (const auto* strip = HMIReadRef<const SHMIPackedImage>(stream); strip != nullptr) m_strip = strip;
}

CLCDCrsZKT09LedDial::CLCDCrsZKT09LedDial(CDataStream& stream, CHMIPane* parent, std::optional<EZKT09Dial> kind)
    : CLCDPaneDial(stream, parent, &Art().face, &Art().strip, kSteps), CLCDCursorFrame(this, this), m_kind(kind),
      m_face(&Art().face), m_strip(&Art().strip)
{
    // Limits the knob to the 13 strip pictures, steps 0 to 12.
    SetStepRange(0, kSteps - 1);
}

void CLCDCrsZKT09LedDial::WritePictures(CHMILayoutBuilder& builder, const SHMIPackedImage* face,
                                        const SHMIPackedImage* strip)
{
    // Written face first, then strip, the order the stream constructor reads them back.
    builder.Ref(face).Ref(strip);
}

SPoint16 CLCDCrsZKT09LedDial::GetLedOffset(int step) noexcept { return LedOffset(step); }

std::int32_t CLCDCrsZKT09LedDial::GetRawValue()
{
    CHMIControl* control = GetControl();
    return control != nullptr ? control->GetRaw() : 0;
}

int CLCDCrsZKT09LedDial::GetLedStep()
{
    return m_kind.has_value() ? ZKT09LedStep(*m_kind, GetRawValue()) : GetKnobStep();
}

std::optional<std::int32_t> CLCDCrsZKT09LedDial::GetReference()
{
    CHMIControl* control = GetControl();
    // A control's default wins over the kind's reference; the default index is turned into a raw
    // value so ShowsMark can compare it with GetRawValue.
    if (control != nullptr && control->HasDefault()) return control->GetStepper().IndexToValue(control->GetDefault());
    if (!m_kind.has_value()) return std::nullopt;
    return ZKT09DialReference(*m_kind);
}

bool CLCDCrsZKT09LedDial::ShowsMark()
{
    if (GetControl() == nullptr) return false;
    const std::optional<std::int32_t> reference = GetReference();
    return reference.has_value() && GetRawValue() == *reference;
}

void CLCDCrsZKT09LedDial::DrawExtras(CHMIGraphPort& port, int step)
{
    if (!m_kind.has_value()) return;
    switch (*m_kind) {
    case EZKT09Dial::kPan:
    case EZKT09Dial::kEqGain:
        if (step <= 2) DrawPicture(port, {0, 0}, Art().extra);
        if (step > 9) DrawPicture(port, {13, 0}, Art().extra);
        break;
    case EZKT09Dial::kGroupLevel:
    case EZKT09Dial::kReverbSend:
        // For group level and reverb send the marks add up: step 7 draws the ones at (0,15) and
        // (0,0) but not the one at (13,0).
        if (step >= 3) DrawPicture(port, {0, 15}, Art().extra);
        if (step >= 6) DrawPicture(port, {0, 0}, Art().extra);
        if (step > 8) DrawPicture(port, {13, 0}, Art().extra);
        break;
    case EZKT09Dial::kEqFreq: break;
    }
}

void CLCDCrsZKT09LedDial::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorListBack, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    if (m_face != nullptr) DrawPicture(port, {0, 0}, *m_face);
    // An unlit dial shows only its face, with no LED, extras or mark.
    if (!IsLit()) return;
    const int step = GetLedStep();
    // A step outside 0 to 12 draws no LED and no extras, though the mark may still show.
    if (step >= 0 && step < kSteps) {
        DrawExtras(port, step);
        const SPoint16 at = GetLedOffset(step);
        port.MoveTo(at.x, at.y);
        // Copies the 13 rows of picture step, for example rows 52 to 64 for step 4, at that step's
        // corner.
        port.DrawImageRows(m_strip->bytes.data(), step * kLedBox, kLedBox);
    }
    if (ShowsMark()) DrawPicture(port, kMarkAt, Art().mark);
}

// ---- the group dials ------------------------------------------------------------------------

CLCDCrsZKT09LedGrpDial::CLCDCrsZKT09LedGrpDial(CDataStream& stream, CHMIPane* parent, EZKT09Dial kind)
    : CLCDCrsZKT09LedDial(stream, parent, kind), CTargetZKT09Listener(GetTargetZKT09Server())
{
    for (auto& source : m_sources) source = std::make_unique<CPrmListenerZKT09>(this);
}

void CLCDCrsZKT09LedGrpDial::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsZKT09LedDial::ReadProperties(stream);
    // Binds the sources as soon as the pane is read, not only on later selection changes.
    BindSources();
}

void CLCDCrsZKT09LedGrpDial::BindSources()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // Without a server, or with a negative port or unit, every source is unbound.
    const bool unit = server != nullptr && server->GetPort() >= 0 && server->GetUnit() >= 0;
    for (int s = 0; s < kSources; ++s) {
        CPrmListenerZKT09& source = *m_sources[static_cast<std::size_t>(s)];
        if (unit) {
            (void)source.BindAddress(server->MakeSourceAssignAddress(s, 0, 0));
        } else {
            source.Unbind();
        }
    }
    RequestRedraw();
}

void CLCDCrsZKT09LedGrpDial::OnTargetChanged() { BindSources(); }

bool CLCDCrsZKT09LedGrpDial::IsLit()
{
    // Only parameter controls can light the dial; any other control, or none, leaves it dark.
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    if (control == nullptr) return false;
    // Bits 13 to 18 of the control's address give the group, 0 to 63; an address of 0x4000 gives
    // group 2.
    const auto group = static_cast<std::int32_t>((control->GetListener().GetAddress() >> 13) & 0x3F);
    for (const auto& source : m_sources) {
        if (source->Read() == group) return true;
    }
    return false;
}

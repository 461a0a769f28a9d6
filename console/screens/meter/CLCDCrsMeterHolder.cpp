/*
 * Builds the METER screen's strips, each a small vertical fader placed on a strip background with
 * a channel number box and level meters. The strip art and the fader track are computed at compile
 * time as packed images, and the fader geometry is the small fader's travel and level areas
 * shifted into each strip. A channel strip reads kind and index from its record into its own
 * target server. That server then drives the lock, cursor id, fader binding, meter slot and number
 * box through OnStripChanged, which does nothing until ReadProperties has built all the parts. The
 * metering-point indicators look up their two text lines from a listened value.
 */
#include "console/screens/meter/CLCDCrsMeterHolder.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/PrmNumbers.h"
#include "console/runtime/CDataStream.h"
#include "console/surface/CUICtrlPrm.h"

#include <array>
#include <memory>
#include <string>

namespace {

using lcd_picture::MakePicture;

// ---- art ---------------------------------------------------------------------------------

// A strip body with a dark outline, a lighter top edge and a black well
// where the meters stand (rows 2 to 2 + wellRows of the image).
template <int W, int H>
constexpr auto StripPicture(int wellRows, bool stereo)
{
    // Each pixel's colour is picked in order: the outline (left, right and bottom edges) first,
    // then the light top row, then the dark well, else the body.
    return MakePicture<W, H>(true, [=](int x, int y) {
        if (x == 0 || x == W - 1 || y == H - 1) {
            return kLCDColorLine;
        }
        if (y == 0) {
            return kLCDColorMeterStripLight;
        }
        // With wellRows 50 the well spans rows 1 through 51. With 0, as the DCA strip uses, row 1
        // alone is dark in the left column.
        const bool inWell = y >= 1 && y <= 1 + wellRows;
        const bool inLeft = x >= 3 && x <= 7;
        // Only a stereo strip gets the second column. Its two wells at x 3 to 7 and 11 to 15 hold
        // the meters placed at x 4 and x 12.
        const bool inRight = stereo && x >= 11 && x <= 15;
        return inWell && (inLeft || inRight) ? kLCDColorGraphBack : kLCDColorMeterStripBody;
    });
}

// The fader track: a slot down the middle with ticks beside it.
constexpr auto kTrack = MakePicture<15, 41>(true, [](int x, int y) {
    const int dx = x - 7;
    // The slot is three pixels wide (x 6 to 8) from row 4 to row 36, with only the middle column
    // dark.
    if (y >= 4 && y <= 36 && dx >= -1 && dx <= 1) {
        return dx == 0 ? kLCDColorGraphBack : kLCDColorFaderTrackSide;
    }
    // Ticks fall every 8 rows from row 4, so at rows 4, 12, 20, 28 and 36, three pixels to each
    // side of the slot.
    if ((y - 4) % 8 == 0 && y <= 36 && (dx == -4 || dx == 4)) {
        return kLCDColorFaderTrackTick;
    }
    return kLCDColorMeterStripBody;
});
// All three strip images are 99 or 84 rows tall. The DCA strip is 15 rows shorter and has no meter
// well.
constexpr auto kStrip = StripPicture<19, 99>(50, false);
constexpr auto kStereoStrip = StripPicture<27, 99>(50, true);
constexpr auto kDcaStrip = StripPicture<19, 84>(0, false);

constexpr SHMIPackedImage kTrackImage{kTrack};
constexpr SHMIPackedImage kStripImage{kStrip};
constexpr SHMIPackedImage kStereoStripImage{kStereoStrip};
constexpr SHMIPackedImage kDcaStripImage{kDcaStrip};

// The strips draw their own background; the fader's picture slot holds the track.
const SHMIPackedImage& TrackPicture() { return kTrackImage; }

// A meter pane that the strip's tree owns.
CLCDPaneLvMeterVS* MakeMeter(CHMIPane* strip, SPoint16 at, std::int32_t slot)
{
    return std::make_unique<CLCDPaneLvMeterVS>(strip, PackPoint16(at.x, at.y), slot).release();
}

// ---- geometry: the small fader's areas moved into the strip -----------------------------

SLCDFaderGeometry Moved(std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy)
{
    const SRect16 travel = kLCDFaderVSS.travel;
    const SRect16 level = kLCDFaderVSS.level;
    return {width,
            height,
            kLCDFaderVSS.knob,
            &TrackPicture,
            {static_cast<std::int16_t>(travel.left + dx), static_cast<std::int16_t>(travel.top + dy),
             static_cast<std::int16_t>(travel.right + dx), static_cast<std::int16_t>(travel.bottom + dy)},
            {static_cast<std::int16_t>(level.left + dx), static_cast<std::int16_t>(level.top + dy),
             static_cast<std::int16_t>(level.right + dx), static_cast<std::int16_t>(level.bottom + dy)}};
}
// Built on first use: the small fader's geometry lives in another file.
const SLCDFaderGeometry& ChGeometry()
{
    // The channel strip's fader is 19 x 113, with its areas moved 2 right and 70 down.
    static const SLCDFaderGeometry geometry = Moved(19, 113, 2, 70);
    return geometry;
}
const SLCDFaderGeometry& StereoGeometry()
{
    static const SLCDFaderGeometry geometry = Moved(27, 113, 6, 70);
    return geometry;
}
const SLCDFaderGeometry& DcaGeometry()
{
    // The DCA values are 15 less in height and offset (98 and 55 against 113 and 70), matching its
    // background being 15 rows shorter than the channel strip's.
    static const SLCDFaderGeometry geometry = Moved(19, 98, 2, 55);
    return geometry;
}

// ---- indicator texts ------------------------------------------------------------------------

constexpr std::array<CMeterPaneMPInfo::SLines, 3> kChLines{{
    {0, "PRE", "AMP"},
    {6, "PRE", "FD"},
    {7, "PST", "FD"},
}};
// The same mapping for bus strips, read from the bus metering-point parameter.
constexpr std::array<CMeterPaneMPInfo::SLines, 3> kBusLines{{
    {1, "PRE", "EQ"},
    {2, "PRE", "FD"},
    {4, "PST", "LIM"},
}};

} // namespace

// These accessors hand out the same images this file draws with, so other panes show identical
// art.
const SHMIPackedImage& meter_art::StripBack() { return kStripImage; }
const SHMIPackedImage& meter_art::StereoStripBack() { return kStereoStripImage; }
const SHMIPackedImage& meter_art::DcaStripBack() { return kDcaStripImage; }
const SHMIPackedImage& meter_art::FaderTrack() { return kTrackImage; }

// ---- CLCDCrsMeterHolder -----------------------------------------------------------------

CLCDCrsMeterHolder::CLCDCrsMeterHolder(CDataStream& stream, CHMIPane* parent, const SLCDFaderGeometry& geometry,
                                       const SHMIPackedImage& back)
    : CLCDCrsFader<CLCDPaneFaderVSS>(stream, parent),
      CLCDSubDispPrmDraw("FADER", &UIValueFormatters().level),
      m_back(back)
{
    // The strip registers itself with both bases, so the fader and the sub-display drawer refer to
    // this same object.
    ApplyGeometry(geometry);
    SetAttached(this);
    CLCDSubDispPrmDraw::SetHolder(this);
}

CLCDCrsMeterHolder::~CLCDCrsMeterHolder() = default;

void CLCDCrsMeterHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     CHMIControl::Factory factory)
{
    // Derived records append their fields after this one, and their ReadProperties must read them
    // back in the same order.
    CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
}

void CLCDCrsMeterHolder::SetUpControl(std::int16_t id)
{
    // Does nothing before the control exists. An id of -1 comes from ControlId for a negative
    // kind.
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetId(id);
        control->SetLock(&m_lock);
        control->SetStepper(&UIValueSteppers().fineLevel);
        control->SetDefault(meter_strip::kFaderDefaultStep);
    }
}

void CLCDCrsMeterHolder::DrawBackground(CHMIGraphPort& port)
{
    // The background starts at row 14. The track is drawn after it so that it lies on top.
    port.MoveTo(0, meter_strip::kBackTop);
    port.DrawImage(m_back.bytes.data());
    DrawTrack(port);
}

void CLCDCrsMeterHolder::DrawTrack(CHMIGraphPort& port)
{
    // Places the track at the top-left of the travel area. For channel strips that is the small
    // fader's travel origin shifted by (2, 70).
    port.MoveTo(GetTravelRect().left, GetTravelRect().top);
    port.DrawImage(meter_art::FaderTrack().bytes.data());
}

void CLCDCrsMeterHolder::DrawName(CHMIGraphPort& port)
{
    // The channel name and a space are drawn only for a valid target. Otherwise the sub-display's
    // own name is drawn alone.
    if (const CTargetCh* target = GetStripTarget(); target != nullptr && target->IsValid()) {
        port.DrawString((target->GetName() + " ").c_str());
    }
    CLCDSubDispPrmDraw::DrawName(port);
}

// ---- CLCDCrsMeterHolderCh ---------------------------------------------------------------

void CMeterStripServer::OnChanged()
{
    // The base's handling runs first. The strip's reaction is ignored until the strip has been
    // built.
    CTargetChServer::OnChanged();
    m_strip.OnStripChanged();
}

// Channel strips use the channel geometry and the plain strip art. DCA strips pass their own
// through the protected constructor.
CLCDCrsMeterHolderCh::CLCDCrsMeterHolderCh(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMeterHolderCh(stream, parent, ChGeometry(), meter_art::StripBack())
{
}

CLCDCrsMeterHolderCh::CLCDCrsMeterHolderCh(CDataStream& stream, CHMIPane* parent, const SLCDFaderGeometry& geometry,
                                           const SHMIPackedImage& back)
    : CLCDCrsMeterHolder(stream, parent, geometry, back)
{
}

// The server goes after the strip's parts: it must not reach them any more.
CLCDCrsMeterHolderCh::~CLCDCrsMeterHolderCh() { m_built = false; }

void CLCDCrsMeterHolderCh::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                                       std::int8_t index)
{
    // The control's record gets address 0, because BindControl binds it to the channel later.
    CLCDCrsMeterHolder::WriteRecord(builder, x, y, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(builder, 0);
    builder.S8(kind).S8(index);
}

void CLCDCrsMeterHolderCh::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsMeterHolder::ReadProperties(stream);
    // Kind and index are read as unsigned bytes and cast back, so a stored 0xFF becomes -1.
    const std::int8_t kind = static_cast<std::int8_t>(HMIReadU8(stream));
    const std::int8_t index = static_cast<std::int8_t>(HMIReadU8(stream));
    // A pair outside the model's counts is refused: the strip keeps no channel.
    (void)m_server.Set(kind, index);
    // ControlId gives kind × 256 + index, so kind 2, index 3 gives 515. FindCursorOfChannel on the
    // METER screen looks cursors up by the same formula.
    SetUpControl(meter_strip::ControlId(m_server.GetKind(), m_server.GetIndex()));
    // Binding must follow Set so the control takes the new channel's parameter, or is unbound if
    // Set refused the pair.
    BindControl();
    if (HasMeter()) {
        // The pane id is 1000 plus the channel index, so index 7 gives pane 1007. DCA strips skip
        // this and keep m_meter null.
        SetId(static_cast<std::int16_t>(meter_strip::kPaneIdBase + m_server.GetIndex()));
        m_meter = MakeMeter(this, meter_strip::kMonoMeter, m_server.GetMeterIndex());
    }
    // The tree owns the child panes.
    m_number = std::make_unique<CLCDPaneMeterChNumber>(GetZeroStream(), this).release();
    // m_built is set only after the number box exists, because OnStripChanged uses m_number
    // without a null check.
    m_built = true;
    OnStripChanged();
}

void CLCDCrsMeterHolderCh::BindControl()
{
    // Only parameter controls are bound. Any other control kind is left as it is.
    if (auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl()); control != nullptr) {
        const SPrmOfstAddr ref = m_server.GetSectionPrmRef(prm::kStripFader);
        // An invalid server unbinds the control so the fader does not keep moving the previous
        // channel's parameter.
        if (m_server.IsValid()) {
            (void)control->Bind(ref.base, ref.cell);
        } else {
            control->Unbind();
        }
    }
}

void CLCDCrsMeterHolderCh::OnStripChanged()
{
    // Change notifications that arrive before ReadProperties finishes, or after destruction has
    // started, are dropped here.
    if (!m_built) {
        return;
    }
    GetStripLock().InitKindIndex(m_server.GetKind(), m_server.GetIndex());
    if (m_meter != nullptr) {
        // Null for DCA strips, which carry no meter.
        m_meter->SetSlot(m_server.GetMeterIndex());
    }
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetId(meter_strip::ControlId(m_server.GetKind(), m_server.GetIndex()));
    }
    // The number box follows the server and clears itself when the server becomes invalid.
    m_number->SetTarget(m_server);
    RequestRedraw();
}

// The switcher starts with -1 and false until ReadProperties knows the channel.
CLCDCrsMeterHolderAux::CLCDCrsMeterHolderAux(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMeterHolderCh(stream, parent), m_switcher(GetServer(), -1, false)
{
}

void CLCDCrsMeterHolderAux::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsMeterHolderCh::ReadProperties(stream);
    // For an invalid server the switcher keeps its initial -1.
    if (GetServer().IsValid()) {
        m_switcher.SetAuxIndex(GetServer().GetIndex(), false);
    }
}

// DCA strips are drawn with the shorter geometry and the well-less art.
CLCDCrsMeterHolderDCA::CLCDCrsMeterHolderDCA(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMeterHolderCh(stream, parent, DcaGeometry(), meter_art::DcaStripBack())
{
}

void CLCDCrsMeterHolderDCA::BindControl()
{
    if (auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl()); control != nullptr) {
        const CTargetCh* target = GetStripTarget();
        if (target->IsValid()) {
            (void)control->BindAddress(meter_strip::kDcaLevel | static_cast<std::uint32_t>(target->GetIndex()) << 16);
        } else {
            control->Unbind();
        }
    }
}

// ---- stereo strips ------------------------------------------------------------------------

CLCDCrsMeterHolderLR::CLCDCrsMeterHolderLR(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMeterHolder(stream, parent, StereoGeometry(), meter_art::StereoStripBack())
{
}

void CLCDCrsMeterHolderLR::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                       CHMIControl::Factory factory, std::uint32_t address, std::int16_t slot)
{
    // Unlike channel strips, the record carries the control's address itself, followed by the
    // 16-bit first meter slot.
    CLCDCrsMeterHolder::WriteRecord(builder, x, y, factory);
    CHMICtrlPrm::WriteRecord(builder, address);
    builder.S16(slot);
}

void CLCDCrsMeterHolderLR::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsMeterHolder::ReadProperties(stream);
    const std::int16_t slot = HMIReadS16(stream);
    // The id stored in the control's own record is kept. SetUpControl re-applies it together with
    // the lock, stepper and default.
    SetUpControl(GetControl() != nullptr ? GetControl()->GetId() : std::int16_t{-1});
    // For slot 40 the left meter reads slot 40 and the right meter reads slot 41.
    m_left = MakeMeter(this, meter_strip::kMonoMeter, slot);
    m_right = MakeMeter(this, meter_strip::kRightMeter, slot + 1);
}

CLCDCrsMeterHolderMain::CLCDCrsMeterHolderMain(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMeterHolderLR(stream, parent)
{
    // Set in the constructor because the MAIN strip's record names no channel.
    GetStripLock().InitKindIndex(CTargetCh::kMain, 0);
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetId(meter_strip::ControlId(CTargetCh::kMain, 0));
    }
}

void CLCDCrsMeterHolderMain::DrawName(CHMIGraphPort& port) { port.DrawString("MAIN FADER"); }

CLCDCrsMeterHolderMon::CLCDCrsMeterHolderMon(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMeterHolderLR(stream, parent)
{
    SetCaption("LEVEL");
    (void)m_enable.BindAddress(meter_strip::kMonitorEnable);
    ApplyEnable();
}

void CLCDCrsMeterHolderMon::CEnableListener::OnValueChanged() { m_strip.ApplyEnable(); }

void CLCDCrsMeterHolderMon::DrawName(CHMIGraphPort& port) { port.DrawString("MONITOR LEVEL"); }

bool CLCDCrsMeterHolderMon::HitTest(SPoint16 point)
{
    // A disabled MON strip never reports a hit, whatever the fader's own test says.
    return IsEnabled() && CLCDCrsMeterHolderLR::HitTest(point);
}

// Any nonzero parameter value enables the strip.
void CLCDCrsMeterHolderMon::ApplyEnable() { SetEnabled(m_enable.Read() != 0); }

// ---- CLCDPaneMeterChNumber ----------------------------------------------------------------

CLCDPaneMeterChNumber::CLCDPaneMeterChNumber(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The box has a fixed size of 19 x 14, whatever the record's position.
    SetSize(kWidth, kHeight);
}

void CLCDPaneMeterChNumber::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                                        std::int8_t index)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S8(kind).S8(index);
}

void CLCDPaneMeterChNumber::ReadProperties(CHMIPaneStream& stream)
{
    const auto kind = static_cast<std::int8_t>(HMIReadU8(stream));
    const auto index = static_cast<std::int8_t>(HMIReadU8(stream));
    SetTarget(CTargetCh(kind, index));
}

void CLCDPaneMeterChNumber::SetTarget(const CTargetCh& target)
{
    // When Set does not take the pair and the new target is invalid, a valid old target is
    // cleared, so the box stops showing the old channel.
    if (!m_target.Set(target.GetKind(), target.GetIndex()) && !target.IsValid() && m_target.IsValid()) {
        (void)m_target.Clear();
    }
}

void CLCDPaneMeterChNumber::CTarget::OnChanged()
{
    // The colour listener follows the target's parameter 1 while the target is valid, and the box
    // is redrawn either way.
    if (IsValid()) {
        (void)m_box.m_color.BindAddress(PrmAddress(1));
    } else {
        m_box.m_color.Unbind();
    }
    m_box.RequestRedraw();
}

void CLCDPaneMeterChNumber::DrawSelf(CHMIGraphPort& port)
{
    // An invalid target leaves only the no-meter fill.
    port.SetPenColor(m_target.IsValid() ? m_target.GetStripColor() : kLCDColorNoMeterBack);
    port.FillRectXY(0, 0, kWidth, kHeight);
    if (!m_target.IsValid()) {
        return;
    }
    // Without draw objects, the port's current font is used.
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
    port.SetPenColor(kLCDColorText);
    port.SetTransparentBack();
    // Text is centred on x 9 (19 / 2 in integers), one row down.
    port.MoveTo(kWidth / 2, 1);
    port.DrawStringCentered(m_target.GetNumberText().c_str());
}

// ---- indicators and backgrounds ------------------------------------------------------------

CMeterPaneMPInfo::CMeterPaneMPInfo(CDataStream& stream, CHMIPane* parent, std::uint32_t address,
                                   std::span<const SLines> table)
    : CHMIPane(stream, parent), m_back(HMIReadU8(stream)), m_table(table)
{
    SetSize(kWidth, kHeight);
    (void)m_listener.BindAddress(address);
}

void CMeterPaneMPInfo::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t back)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(back);
}

CMeterPaneMPInfo::SLines CMeterPaneMPInfo::GetLines()
{
    const std::int32_t value = m_listener.Read();
    // A linear search that returns the first entry matching the current value.
    for (const SLines& lines : m_table) {
        if (lines.value == value) {
            return lines;
        }
    }
    // An unknown value gives null texts, so DrawSelf only erases the background.
    return {value, nullptr, nullptr};
}

void CMeterPaneMPInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetBackColor(m_back);
    port.EraseRectXY(0, 0, kWidth, kHeight);
    SetLCDPaneTextStyle(port);
    const SLines lines = GetLines();
    if (lines.top != nullptr) {
        port.MoveTo(0, 0);
        port.DrawString(lines.top);
        // The second line sits 14 rows below the first.
        port.MoveTo(0, 14);
        port.DrawString(lines.bottom);
    }
}

CMeterPaneMPInfoCh::CMeterPaneMPInfoCh(CDataStream& stream, CHMIPane* parent)
    : CMeterPaneMPInfo(stream, parent, kChPoint, kChLines)
{
}

CMeterPaneMPInfoAux::CMeterPaneMPInfoAux(CDataStream& stream, CHMIPane* parent)
    : CMeterPaneMPInfo(stream, parent, kBusPoint, kBusLines)
{
}

CMeterPaneScriptWithBG::CMeterPaneScriptWithBG(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneScript(stream, parent), m_back(HMIReadU8(stream))
{
}

void CMeterPaneScriptWithBG::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         const SHMIDrawScript* script, std::uint8_t back)
{
    CHMIPaneScript::WriteRecord(builder, x, y, script);
    builder.U8(back);
}

// The TALKBACK / OSCILLATOR screen's own panes, controls and soft keys.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/params/CPrmRW.h"
#include "console/screens/channel/PreampEdit.h"
#include "console/screens/tbosc/TbOscScreen.h"

#include <memory>

namespace {

using namespace tbosc_screen;

// SENS layout: caption baseline y and how far the value field is moved down.
constexpr std::int16_t kSensCaptionY = 11;
constexpr std::int16_t kSensValueDrop = 10;
// The bus tab and its number sit above the meter's origin, hence the negative y values.
constexpr SRect16 kBusTab{-4, -16, 15, -2};
constexpr std::int16_t kBusNumberX = 5;
constexpr std::int16_t kBusNumberY = -15;

// The string the label operations answer when a key is not offered.
const std::string& NoLabel()
{
    // A function-local static, so the returned reference stays valid after each call.
    static const std::string empty;
    return empty;
}

} // namespace

SPrmOffset& TalkbackMicOffset() noexcept
{
    // One cell for the whole program, shared by every CTbMicCtrlPrm, every PAD listener and the
    // preamp switch; GetMode moves it.
    static SPrmOffset cell;
    return cell;
}

std::int32_t TbPreampModeOfKind(std::int32_t kind) noexcept
{
    // kOtherBoard is folded into kNoBoard, so such inputs show no preamp layout.
    const std::int32_t mode = preamp::ModeOfBoard(kind);
    return mode == preamp::kOtherBoard ? preamp::kNoBoard : mode;
}

// ---- the preamp block -----------------------------------------------------------------------

CTbPanePreampSwitch::CTbPanePreampSwitch(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), m_third(HMIReadRef<const CHMILayout>(stream))
{
    (void)BindAddress(kMicSelect);
}

// The first two layouts go into the base record; the third is appended as a reference, which the
// constructor reads back into m_third in that order.
void CTbPanePreampSwitch::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, const std::array<const CHMILayout*, 3>& layouts)
{
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, layouts[0], layouts[1]);
    builder.Ref(layouts[2]);
}

// The cell is moved before the kind is read, so controls bound through it follow the new input.
// Input 80 (0x50) gives base 0x01500000, and the kind is read from base + kPreampKind.
std::int32_t CTbPanePreampSwitch::GetMode()
{
    const std::int32_t input = Read();
    if (input < 0) {
        return 0;
    }
    const auto base = kPreampBlock + ((static_cast<prm::Address>(input) & 0xFFu) << 16);
    SetPrmOffset(TalkbackMicOffset(), static_cast<std::int32_t>(base));
    return TbPreampModeOfKind(GetCurrentPrmRW().Get(base + kPreampKind));
}

const CHMILayout* CTbPanePreampSwitch::GetLayoutScript() const
{
    // Mode 3 uses the appended layout; modes 1 and 2 come from the base class.
    return GetStoredMode() == 3 ? m_third : LayoutOfTwoModes();
}

CTbMicCtrlPrm::CTbMicCtrlPrm(CDataStream& stream, CHMICtrlHolder* holder) : CUICtrlPrmS(stream, holder)
{
    // The qualified call runs this class's binding, which applies the record's address relative to
    // the shared offset cell.
    CTbMicCtrlPrm::BindPrm(GetPrmNumber(), GetPrmSubIndex());
}

CHMIControl* CTbMicCtrlPrm::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The caller takes ownership of the released control.
    return std::make_unique<CTbMicCtrlPrm>(stream, holder).release();
}

void CTbMicCtrlPrm::BindPrm(std::int32_t number, std::int32_t sub)
{
    SetPrm(number, sub);
    (void)Bind(static_cast<prm::Address>(number), &TalkbackMicOffset());
}

// ---- SENS ---------------------------------------------------------------------------------

CTbPaneVBoxMicSens::CTbPaneVBoxMicSens(CDataStream& stream, CHMIPane* parent) : CLCDPaneValueBox(stream, parent)
{
    SetSize(kWidth, kHeight);
}

void CTbPaneVBoxMicSens::LayoutFields()
{
    CLCDPaneValueBox::LayoutFields();
    // The base lays the fields out first. The caption is then centred on the width at y 11, and
    // the value field moves down 10 px, top and bottom together, keeping its height.
    SetCaptionOrigin({static_cast<std::int16_t>(Width() / 2), kSensCaptionY});
    SRect16 field = GetValueField();
    field.top = static_cast<std::int16_t>(field.top + kSensValueDrop);
    field.bottom = static_cast<std::int16_t>(field.bottom + kSensValueDrop);
    SetValueField(field);
}

void CTbPaneVBoxMicSens::SetValueColors(CHMIGraphPort& port) { port.SetColors(kLCDColorText, kLCDColorInfoBack); }

void CTbPaneVBoxMicSens::DrawSelf(CHMIGraphPort& port)
{
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        // Without draw objects the frame and the font are skipped; the inside from 3 px to size -
        // 3 is still erased.
        objects->frameDrawers.blueB.DrawFrameAndInside(port, GetSizeRect());
        port.SetFont(objects->fonts.font14p);
    }
    port.SetColors(kLCDColorCaptionText, kLCDColorInfoBack);
    port.EraseRectXY(3, 3, Width() - 3, Height() - 3);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    DrawCaption(port);
    DrawValue(port);
}

CTbPaneVBoxMicSensPad::CTbPaneVBoxMicSensPad(CDataStream& stream, CHMIPane* parent)
    : CTbPaneVBoxMicSens(stream, parent)
{
    (void)m_pad.Bind(static_cast<prm::Address>(HMIReadS32(stream)), &TalkbackMicOffset());
}

std::int32_t CTbPaneVBoxMicSensPad::GetShownValue()
{
    const std::int32_t index = CTbPaneVBoxMicSens::GetShownValue();
    // With PAD on, 20 steps come off the base's index: 50 shows as 30.
    return IsPadOn() ? index - kPadSteps : index;
}

// ---- SINE FREQ ----------------------------------------------------------------------------

CLCDPanePrmBlkOscFreq::CLCDPanePrmBlkOscFreq(CDataStream& stream, CHMIPane* parent) : CLCDPanePrmBlk(stream, parent)
{
    (void)BindAddress(kOscType);
}

std::int32_t CLCDPanePrmBlkOscFreq::GetMode() { return Read() == kSineWave ? 1 : 0; }

// ---- bus meters ---------------------------------------------------------------------------

CLCDPaneTbOscLvMeter::CLCDPaneTbOscLvMeter(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneLvMeterVSF(stream, parent)
{
    // Kind, then index, the order WriteRecord appends them after the meter record.
    const std::int8_t kind = HMIReadS8(stream);
    const std::int8_t index = HMIReadS8(stream);
    m_bus = CTargetCh(kind, index);
}

void CLCDPaneTbOscLvMeter::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t slot,
                                       std::int8_t kind, std::int8_t index)
{
    CLCDPaneLvMeter::WriteRecord(builder, x, y, slot);
    builder.S8(kind).S8(index);
}

void CLCDPaneTbOscLvMeter::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneLvMeterVSF::DrawSelf(port);
    port.SetPenColor(m_bus.GetStripColor());
    // The tab is filled in the bus's strip colour; the number is drawn centred over it on a
    // transparent background.
    port.FillRect(kBusTab);
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font5x9pl);
    }
    port.SetPenColor(kLCDColorText);
    port.SetTransparentBack();
    port.MoveTo(kBusNumberX, kBusNumberY);
    port.DrawStringCentered(m_bus.GetNumberText().c_str());
}

// ---- the PPM keys -------------------------------------------------------------------------

void CLCDFKeyOscBBCPPMCmdr::CModeListener::OnValueChanged()
{
    // The rebuild has the key labels asked again, since GetLabel depends on the meter mode.
    CPrmListenerSys::OnValueChanged();
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) {
        keys->RequestRebuild();
    }
}

CLCDFKeyOscBBCPPMCmdr::CLCDFKeyOscBBCPPMCmdr(CDataStream& stream) : CLCDFKeyCmdr(stream)
{
    (void)m_mode.BindAddress(kMeterMode);
}

void CLCDFKeyOscBBCPPMCmdr::WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t mark)
{
    // No callback; the mark travels as the key's argument and Press reads it back.
    CHMIFKeyCmdr::WriteRecord(builder, label, nullptr, mark);
}

const std::string& CLCDFKeyOscBBCPPMCmdr::GetLabel() const
{
    // Outside BBC mode the empty label stands for "not offered".
    return m_mode.GetCache() == kMeterModeBbc ? CLCDFKeyCmdr::GetLabel() : NoLabel();
}

bool CLCDFKeyOscBBCPPMCmdr::WriteLevel(std::int32_t level)
{
    CPrmRW& store = GetCurrentPrmRW();
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        // A store that takes write flags gets kWriteFlags; any other store gets a clamped set.
        return SetPrmWithFlags(*flagged, kOscLevel, level, kWriteFlags);
    }
    return store.SetClamped(kOscLevel, level);
}

bool CLCDFKeyOscBBCPPMCmdr::Press()
{
    const std::intptr_t mark = GetArgument();
    // Outside BBC mode, or with a mark outside 0..7, the press is reported as not handled.
    if (m_mode.GetCache() != kMeterModeBbc || mark < 0 || mark >= static_cast<std::intptr_t>(kBbcPpmMarkLevels.size())) {
        return false;
    }
    (void)WriteLevel(kBbcPpmMarkLevels[static_cast<std::size_t>(mark)] * 10);
    return true;
}

const std::string& CLCDFKeyOscBBCPPMCmdr1::GetLabel() const
{
    // The NORDIC label string is built once and kept for later calls.
    if (GetMeterMode() == kMeterModeNordic) {
        static const std::string nordic = kNordicLabel;
        return nordic;
    }
    return CLCDFKeyOscBBCPPMCmdr::GetLabel();
}

bool CLCDFKeyOscBBCPPMCmdr1::Press()
{
    if (GetMeterMode() == kMeterModeNordic) {
        (void)WriteLevel(kNordicTestLevel);
        return true;
    }
    return CLCDFKeyOscBBCPPMCmdr::Press();
}

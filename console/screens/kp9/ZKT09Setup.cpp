/*
 * Supplies the pieces of the KP-9 SETUP overview, beginning with a table of page-layout getters
 * that soft keys open. Those getters are registered from outside through SetZKT09SetupPageLayout
 * and looked up only when a key fires. The file also builds the knob value converters and level
 * steppers, each a function-local static shared by every pane that uses it. The small source fader
 * draws its background at compile time. Its cursor variant turns the fader's address bits into the
 * selected unit's source. The version panes read two-byte words from the unit's image, and the
 * popup window forwards some panel SEL/SOLO keys as a posted channel-display key.
 */
#include "console/screens/kp9/ZKT09Setup.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/UILevelTables.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/screens/kp9/ZKT09GroupKit.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// ---- the source fader's background: a groove with a scale ----------------------------------

constexpr int kFaderWidth = 13;
constexpr int kFaderHeight = 39;

// Columns 5-7 over rows 3-35 form the groove, with its middle column 6 in the background colour.
// Elsewhere, rows 4, 12, 20, 28 and 36 carry scale ticks in columns 0-2 and 10-12. For example,
// (1,12) is a tick because (12-4)%8 is 0, while (6,20) is the groove centre.
constexpr std::uint8_t FaderPixel(int x, int y)
{
    if (x >= 5 && x <= 7 && y >= 3 && y <= 35) return x == 6 ? kLCDColorGraphBack : kLCDColorFaderGroove;
    const bool tick = (y - 4) % 8 == 0 && y >= 4 && y <= 36;
    if (tick && (x <= 2 || x >= 10)) return kLCDColorLightEdge;
    return kLCDColorGraphBack;
}

// Built at compile time. FaderBackground wraps it in a function-local static so the geometry can
// reach it through a function pointer.
constexpr auto kFaderBackground = lcd_picture::MakePicture<kFaderWidth, kFaderHeight>(true, &FaderPixel);

const SHMIPackedImage& FaderBackground()
{
    static const SHMIPackedImage image{kFaderBackground};
    return image;
}

// The knob is the toolkit's 9 x 8 one; it travels the whole height.
constexpr SLCDFaderGeometry kChFaderGeometry{kFaderWidth,        kFaderHeight, &lcd_fader::KnobGEqVS,
                                             &FaderBackground,   {2, 0, 11, 39}, {6, 4, 7, 36}};

// The key groups and the two user parameters are tested in OpensChannelDisplay; a parameter value
// of zero blocks the key.
constexpr int kSelGroup = 4;
constexpr int kSoloGroup = 5;
constexpr prm::Address kSelectWithSel = 0x18000017;
constexpr prm::Address kSelectWithSolo = 0x18000014;

// constinit fills the table with null getters before any dynamic initialisation, so early
// registrations are not overwritten. A null entry means the page cannot open yet.
constinit std::array<ZKT09SetupPageGetter, static_cast<std::size_t>(EZKT09SetupPage::kCount)> g_setupPages{};

} // namespace

// ---- pages -----------------------------------------------------------------------------------

void SetZKT09SetupPageLayout(EZKT09SetupPage page, ZKT09SetupPageGetter getter) noexcept
{
    // Pages at or beyond kCount are ignored.
    if (page < EZKT09SetupPage::kCount) g_setupPages[static_cast<std::size_t>(page)] = getter;
}

bool OpenZKT09SetupPageKey(std::intptr_t page, CHMIFKeyCmdr* commander)
{
    // Without a commander, the page opens with a null owner.
    CHMIWindow* owner = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    const auto which = static_cast<EZKT09SetupPage>(page);
    // GROUP MIX bypasses the getter table and opens through the MANAGER's page path.
    if (which == EZKT09SetupPage::kGroupMix) {
        (void)OpenZKT09Page(EZKT09Page::kGroupMix, owner);
        return true;
    }
    // Every path returns true, including unknown pages and missing layouts.
    if (which >= EZKT09SetupPage::kCount) return true;
    const ZKT09SetupPageGetter getter = g_setupPages[static_cast<std::size_t>(which)];
    const CHMILayout* layout = getter != nullptr ? getter() : nullptr;
    if (layout != nullptr) (void)CHMIUniWindow(layout).Open(owner, 0);
    return true;
}

// ---- converters and steppers -------------------------------------------------------------------

std::int32_t CUIDialValueCnvZKT09Vol::MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi,
                                                std::int32_t first, std::int32_t last) const
{
    // Scales value from lo..hi onto first..last, adding half a step of span before the integer
    // division. For example, lo 0, hi 127, first 3, last 21 gives steps 18 and half (127/18)/2 =
    // 3. A value of 64 then maps to 3 + 67*18/127 = 12. A zero span returns first instead of
    // dividing by zero.
    const std::int32_t span = hi - lo;
    if (span == 0) return first;
    const std::int32_t steps = last - first;
    const std::int32_t half = steps == 0 ? 0 : (span / steps) / 2;
    return first + ((value - lo) + half) * steps / span;
}

std::int32_t CUIDialValueCnvZKT09Lmt::MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi,
                                                std::int32_t first, std::int32_t last) const
{
    // Mirrors the result inside first..last; with 3..21, a plain result of 4 becomes 3+21-4 = 20.
    return first + last - CUIDialValueCnvZKT09Vol::MapToStep(value, lo, hi, first, last);
}

const CUIDialValueCnvZKT09Vol& ZKT09VolConverter() noexcept
{
    static const CUIDialValueCnvZKT09Vol converter;
    return converter;
}

const CUIDialValueCnvZKT09Lmt& ZKT09LmtConverter() noexcept
{
    static const CUIDialValueCnvZKT09Lmt converter;
    return converter;
}

CUIValueStepperLevelTbl& ZKT09SourceLevelStepper() noexcept
{
    // The stepper covers the whole table, index 0 to kLevel7Count-1. The next one stops at
    // kLevelIndex0dB, which is 97.
    static CUIValueStepperLevelTbl stepper{ui::Level7Table(), true, 0, static_cast<std::int32_t>(ui::kLevel7Count) - 1};
    return stepper;
}

CUIValueStepperLevelTbl& ZKT09LevelStepperTo0dB() noexcept
{
    static CUIValueStepperLevelTbl stepper{ui::Level7Table(), true, 0, kp9::kLevelIndex0dB};
    return stepper;
}

// ---- knobs and faders ------------------------------------------------------------------------

CLCDPaneZKT09VolKnob::CLCDPaneZKT09VolKnob(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneDialSS(stream, parent, GetSmallDialPictures(EDialColor::kNeutral).face,
                     GetSmallDialPictures(EDialColor::kNeutral).knob)
{
    SetStepRange(kp9::kKnobFirstPicture, kp9::kKnobLastPicture);
}

CLCDPaneZKT09ChFaderV::CLCDPaneZKT09ChFaderV(CDataStream& stream, CHMIPane* parent) : CLCDPaneFaderV(stream, parent)
{
    ApplyGeometry(kChFaderGeometry);
}

CLCDCrsFaderZKT09ChV::CLCDCrsFaderZKT09ChV(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09ChFaderV(stream, parent), CLCDCursorFrame(this, this)
{
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
}

int CLCDCrsFaderZKT09ChV::GetSource()
{
    auto* control = dynamic_cast<CHMICtrlPrm*>(GetControl());
    if (control == nullptr) return -1;
    // Takes six bits, 13-18, of the bound address, so the result falls in 0-63 as masked.
    return static_cast<int>((control->GetListener().GetAddress() >> 13) & 0x3F);
}

void CLCDCrsFaderZKT09ChV::OnStateChanged()
{
    // The base runs first, so the cursor frame's own state is current before this reacts.
    CLCDCursorFrame::OnStateChanged();
    // Leaving focus clears the flag, so OnPeriodic will not redraw.
    if (GetHighlightState() != kFocused) {
        m_justActivated = false;
        return;
    }
    // With no server or no control, the source is left alone, but the redraw flag is still set.
    if (CTargetZKT09Server* server = GetTargetZKT09Server(); server != nullptr && GetSource() >= 0) {
        (void)server->SetSource(GetSource());
    }
    m_justActivated = true;
}

void CLCDCrsFaderZKT09ChV::OnPeriodic(std::int32_t /*ticks*/)
{
    // Redraws the highlight once, on the first tick after gaining focus.
    if (!m_justActivated) return;
    m_justActivated = false;
    RedrawHighlight();
}

// ---- version words -------------------------------------------------------------------------

std::optional<std::uint16_t> ZKT09VersionWord(int port, int unit, int offset)
{
    CZKT09Model* model = GetZKT09Model();
    // Only ports 0-1 and units 0-127 are read; anything else, or a missing model, yields none.
    if (model == nullptr || port < 0 || port > 1 || unit < 0 || unit > 127) return std::nullopt;
    const std::uint8_t* image = model->Current().GetUnitImage(port, unit);
    if (image == nullptr) return std::nullopt;
    std::uint16_t word = 0;
    // memcpy avoids an aligned read and takes the two bytes in host order.
    std::memcpy(&word, image + offset, sizeof word);
    return word;
}

std::string ZKT09VersionText(std::uint16_t word)
{
    // The top nibble, a point, then each lower nibble as decimal, so 0x1003 becomes "1.003". A
    // nibble above 9 prints as two digits.
    std::string text = std::to_string(word >> 12) + ".";
    for (const int shift : {8, 4, 0}) text += std::to_string((word >> shift) & 15);
    return text;
}

CLCDPaneZKT09Version::CLCDPaneZKT09Version(CDataStream& stream, CHMIPane* parent, const char* label, int offset)
    : CHMIPane(stream, parent), m_label(label), m_offset(offset)
{
    SetSize(kWidth, kHeight);
}

std::string CLCDPaneZKT09Version::GetText()
{
    const std::optional<std::uint16_t> word = ZKT09VersionWord(GetPort(), GetUnit(), m_offset);
    // The label appears alone when there is no word.
    return word ? std::string(m_label) + " " + ZKT09VersionText(*word) : std::string(m_label);
}

void CLCDPaneZKT09Version::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    port.MoveTo(0, 0);
    port.DrawString(m_label);
    const std::optional<std::uint16_t> word = ZKT09VersionWord(GetPort(), GetUnit(), m_offset);
    if (!word) return;
    // The version is drawn 4 pixels on from where the pen stands after the label.
    port.Move(4, 0);
    port.DrawString(ZKT09VersionText(*word).c_str());
}

CLCDPaneSelZKT09VersionBase::CLCDPaneSelZKT09VersionBase(CDataStream& stream, CHMIPane* parent, const char* label,
                                                         int offset)
    : CLCDPaneZKT09Version(stream, parent, label, offset), CTargetZKT09Listener(GetTargetZKT09Server())
{
}

int CLCDPaneSelZKT09VersionBase::GetPort()
{
    // Port and unit are -1 without a server; ZKT09VersionWord rejects -1, so only the label shows.
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetPort() : -1;
}

int CLCDPaneSelZKT09VersionBase::GetUnit()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetUnit() : -1;
}

// ---- the window ------------------------------------------------------------------------------

CHMIPane* CLCDWinPopupZKT09Overview::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr holds the window while Build runs, and ownership passes to the caller only
    // after Build returns.
    auto window = std::make_unique<CLCDWinPopupZKT09Overview>(stream);
    window->Build();
    return window.release();
}

bool CLCDWinPopupZKT09Overview::OpensChannelDisplay(std::int32_t key)
{
    // Only SEL and SOLO group keys pass, and only while the select-with-SEL parameter is nonzero.
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys == nullptr) return false;
    const int group = keys->GetKeyGroup(key);
    CPrmRW& user = GetUsrPrmRW();
    if (group != kSelGroup && group != kSoloGroup) return false;
    if (user.Get(kSelectWithSel) == 0) return false;
    const int index = keys->GetKeyIndex(key);
    // A SOLO key additionally needs the select-with-solo parameter and a strip at that index whose
    // solo reads 0.
    if (group == kSoloGroup) {
        if (user.Get(kSelectWithSolo) == 0) return false;
        CUIPanelLayer* layer = GetPanelLayer();
        CUIPanelChStrip* strip = layer != nullptr ? layer->GetStrip(index) : nullptr;
        if (strip == nullptr || strip->GetSoloListener().Read() != 0) return false;
    }
    const CTargetCh target = GetModelConfig().GetLayerTarget(GetCurrentPanelLayer(), index);
    const int kind = target.GetKind();
    // Negative kinds, DCA targets and mute targets never open a display.
    return kind >= 0 && kind != CTargetCh::kDca && kind != CTargetCh::kMute;
}

void CLCDWinPopupZKT09Overview::OnOpened()
{
    CLCDWinPopupSelZKT09::OnOpened();
    // After the base has opened the window, the current SETUP screens' state server is notified,
    // if such screens exist.
    if (CZKT09SetupScreens* screens = CZKT09SetupScreens::Get(); screens != nullptr) screens->State().Notify();
}

bool CLCDWinPopupZKT09Overview::OnKeyDown(std::int32_t key)
{
    // Keys the base handles stop here. For the rest, CH DISPLAY is posted to the HMI task, and
    // false is still returned.
    if (CLCDWinPopupSelZKT09::OnKeyDown(key)) return true;
    // Pressed after this key is done with, as if from the panel.
    if (OpensChannelDisplay(key)) {
        if (CHMITask* task = GetHMITask(); task != nullptr) task->PostKey(kChDisplayKey);
    }
    return false;
}

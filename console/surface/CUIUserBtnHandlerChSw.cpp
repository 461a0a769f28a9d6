/*
 * Implements the CH EDIT user buttons. While such a button is held, the SEL keys act on one switch
 * of each fader strip's channel. `OnPress` attaches the listener, counts which strips have their
 * switch on into a 32-bit set, and installs the handler as the SEL override. The SEL part then
 * blinks the LEDs of strips in that set and toggles a strip's switch on a SEL key after the
 * channel lock. `OnRelease` and the destructor remove the override and detach the listener.
 * Subclasses choose the parameter per strip through `GetSwitchPrm`, and SET UNITY replaces the SEL
 * key action.
 */
#include "console/surface/CUIUserBtnHandlerChSw.h"

#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CModelConfig.h"

#include <array>

namespace {

// This bus group value is passed by switches that apply only to channels.
constexpr std::uint8_t kNoBusGroup = 255;

bool IsOn(const SPrmOfstAddr& address)
{
    if (!address.IsValid()) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    SPrmResolved resolved;
    // A switch counts as on only when its address resolves in the current store and holds a
    // nonzero value.
    return store.Resolve(address.GetAddress(), resolved) && store.Get(address.GetAddress()) != 0;
}

} // namespace

// === CUIUserBtnHandlerChSw ===============================================================

CUIUserBtnHandlerChSw::CUIUserBtnHandlerChSw(const SSwitchDesc& desc)
    : m_lock(&m_edited, desc.channelGroup, desc.busGroup), m_caption(desc.caption)
{
    SetCaption(desc.name);
    if (desc.formatter != nullptr) {
        SetFormatter(desc.formatter);
    }
    SetKindMask(desc.kindMask);
    // `m_edited` is both the drawer's target and the lock's target, so `OnSelKeyDown` updates both
    // at once.
    SetTarget(&m_edited);
}

CUIUserBtnHandlerChSw::~CUIUserBtnHandlerChSw()
{
    ClearPanelSelOverride(this);
    LeaveAnchor();
}

bool CUIUserBtnHandlerChSw::OnPress()
{
    UpdateLed();
    // The listener is attached before the count, so changes that arrive after counting still
    // trigger a recount.
    AttachToNotifier(GetNotifier());
    (void)RecountSwitches();
    // The button number is passed because the lowest held button number wins the override.
    SetPanelSelOverride(GetButton(), this);
    return false;
}

bool CUIUserBtnHandlerChSw::OnRelease()
{
    UpdateLed();
    ClearPanelSelOverride(this);
    // Detaches the listener that `OnPress` attached.
    LeaveAnchor();
    return false;
}

SPrmOfstAddr CUIUserBtnHandlerChSw::GetSwitchPrm(CTargetChServer& /*strip*/) { return {prm::kNoAddress, nullptr}; }

CUIPanelChStrip* CUIUserBtnHandlerChSw::StripOf(int strip)
{
    CUIPanelFaderHandler* faders = PanelHandlers().fader;
    return faders != nullptr ? faders->GetStripForFader(strip) : nullptr;
}

bool CUIUserBtnHandlerChSw::RecountSwitches()
{
    const std::uint32_t old = m_switches;
    m_switches = 0;
    // The cap keeps 1u << n inside the 32-bit set. For example, if only strips 0 and 3 are on, the
    // set is 9.
    const int strips = std::min(GetModelConfig().GetStripCount(), 32);
    for (int n = 0; n < strips; ++n) {
        CUIPanelChStrip* strip = StripOf(n);
        if (strip != nullptr && IsOn(GetSwitchPrm(*strip))) {
            m_switches |= 1u << n;
        }
    }
    return m_switches != old;
}

void CUIUserBtnHandlerChSw::ShowCaption()
{
    CLCDSubDisplay* display = GetLCDSubDisplay();
    if (display == nullptr) {
        return;
    }
    CLCDSubDispLayer& layer = display->ubChEd;
    layer.SetFont(display->font);
    layer.SetColors(kCaptionPen, kCaptionBack);
    layer.EraseRectXY(0, 0, CLCDSubDispLayer::kWidth, CLCDSubDispLayer::kHeight);
    // The prefix and caption are centred as one string. If together they are 60 wide, drawing
    // starts at x = (kWidth − 60) / 2.
    const int width = display->font.GetStringWidth(m_caption) + display->font.GetStringWidth(kSelPrefix);
    layer.MoveTo((CLCDSubDispLayer::kWidth - width) / 2, kCaptionY);
    layer.DrawString(kSelPrefix);
    layer.DrawString(m_caption);
    layer.Reset();
    layer.Show();
}

void CUIUserBtnHandlerChSw::HideCaption()
{
    if (CLCDSubDisplay* display = GetLCDSubDisplay(); display != nullptr) {
        display->ubChEd.SetActive(false);
    }
}

void CUIUserBtnHandlerChSw::UpdateSelLed(int strip)
{
    // Strips outside 0-31 have no bit in the set and stay off.
    const bool on = strip >= 0 && strip < 32 && (m_switches & (1u << strip)) != 0;
    SetPanelSelLed(this, strip, on ? kLampBlink : kLampOff);
}

void CUIUserBtnHandlerChSw::OnSelKeyDown(int strip)
{
    CUIPanelChStrip* target = StripOf(strip);
    if (target == nullptr) {
        // Without a strip, the edited channel is reset and nothing is toggled.
        m_edited = CTargetCh();
        return;
    }
    // The edited channel must be set before the lock check, because the lock inspects `m_edited`.
    m_edited.InitKindIndex(target->GetKind(), target->GetIndex());
    if (m_lock.CheckAndReport()) {
        return;
    }
    const SPrmOfstAddr address = GetSwitchPrm(*target);
    if (address.IsValid()) {
        (void)ToggleSwitch(address.GetAddress());
    }
}

// === the members =========================================================================

SPrmOfstAddr CUIUserBtnHndlChPreamp::GetSwitchPrm(CTargetChServer& strip)
{
    const std::int32_t type = strip.GetInputBoardType();
    // Board type 1 uses `m_paramType1` and board type 3 uses `m_paramType3`. For example, +48V
    // uses parameter 3 on type 1 and 13 on type 3. Any other type has no switch.
    const int param = type == 1 ? m_paramType1 : (type == 3 ? m_paramType3 : -1);
    if (param < 0) {
        return {prm::kNoAddress, nullptr};
    }
    // The parameter number is relative to the strip's input port cell.
    return {static_cast<prm::Address>(param), &strip.GetCell(CTargetChServer::ECell::kInputPort)};
}

CUIUserBtnHndlChP48V::CUIUserBtnHndlChP48V()
    : CUIUserBtnHndlChPreamp({"+48V", "+48V SW", 0, kNoBusGroup, 0, nullptr}, 3, 13)
{
}

CUIUserBtnHndlChPadSw::CUIUserBtnHndlChPadSw()
    : CUIUserBtnHndlChPreamp({"PAD", "PAD SW", 0, kNoBusGroup, 0, nullptr}, 2, 12)
{
}

SPrmOfstAddr CUIUserBtnHndlChParam::GetSwitchPrm(CTargetChServer& strip) { return strip.GetSectionPrmRef(m_param); }

CUIUserBtnHndlChPhase::CUIUserBtnHndlChPhase()
    : CUIUserBtnHndlChParam({"PHASE", "PHASE SW", 1, kNoBusGroup, 0, &UIValueFormatters().phase}, 4)
{
}

CUIUserBtnHndlChGateSw::CUIUserBtnHndlChGateSw()
    : CUIUserBtnHndlChParam({"GATE", "GATE SW", 4, kNoBusGroup, 32, nullptr}, 16)
{
}

CUIUserBtnHndlChCompSw::CUIUserBtnHndlChCompSw() : CUIUserBtnHandlerChSw({"COMP", "COMP/LMT SW", 5, 5, 64, nullptr}) {}

SPrmOfstAddr CUIUserBtnHndlChCompSw::GetSwitchPrm(CTargetChServer& strip)
{
    const bool output = strip.IsOutputKind();
    // The drawer's caption and kind mask are overwritten on every call, so after a recount they
    // follow the last strip that was examined.
    SetCaption(output ? "LIMITER" : "COMP");
    SetKindMask(output ? 512 : 64);
    return strip.GetSectionPrmRef(output ? prm::kLimiterOn : prm::kCompOn);
}

CUIUserBtnHndlChUnity::CUIUserBtnHndlChUnity()
    : CUIUserBtnHandlerChSw({"FADER", "SET UNITY", 7, 2, 0, &UIValueFormatters().level})
{
}

void CUIUserBtnHndlChUnity::OnSelKeyDown(int strip)
{
    if (CUIPanelFaderHandler* faders = PanelHandlers().fader; faders != nullptr) {
        // No lock check and no toggle take place: the SEL key only resets the fader.
        faders->ResetFader(strip);
    }
}

std::unique_ptr<CUIUserBtnHandler> MakeUserBtnChSwitch(int item)
{
    switch (item) {
    case 0:
        return std::make_unique<CUIUserBtnHndlChP48V>();
    case 1:
        return std::make_unique<CUIUserBtnHndlChPhase>();
    case 2:
        return std::make_unique<CUIUserBtnHndlChGateSw>();
    case 3:
        return std::make_unique<CUIUserBtnHndlChCompSw>();
    case 4:
        return std::make_unique<CUIUserBtnHndlChUnity>();
    case 5:
        return std::make_unique<CUIUserBtnHndlChPadSw>();
    default:
        // Items outside 0-5 produce no handler.
        return nullptr;
    }
}

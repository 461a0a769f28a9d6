/*
 * Implements the key-in select pages. Small free functions turn the ChEditKeyInSelect context into
 * the key-in parameter's address, its parameter number and a shared lock. Every write path goes
 * through that lock before it touches the parameter store: strip SEL presses through the page's
 * assigner, the radios' shared control, and SelectKeyInSelf. Holder panes read a short record and
 * expand it into a grid of radios, each bound to the same key-in control with its own code. The
 * two info boxes draw the current source, read through a listener on the key-in address, and the
 * dynamics it feeds. Constructors read the context, so it must be set before the pages are built.
 */
#include "console/screens/dynamics/KeyInSelect.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/surface/CUIPanelChHandler.h"

#include <memory>
#include <string>

namespace {

constexpr int kItemsPerColumn = 8;
constexpr int kColumnPitch = 240;
constexpr int kRowPitch = 20;
constexpr int kInputChannels = 32;
constexpr std::uint8_t kInputPatchBlock = 3;

CUICtrlLockSelCh& Lock()
{
    // A single function-local lock, created on first use and shared by every page, radio and
    // command; KeyInSelectLock re-aims it at the current groups before each use.
    static CUICtrlLockSelCh lock;
    return lock;
}

// The item's place in a holder.
std::int16_t ItemX(int i) { return static_cast<std::int16_t>(i / kItemsPerColumn * kColumnPitch); }
// For i = 10, ItemX gives 10 / 8 * 240 = 240 and ItemY gives 10 % 8 * 20 = 40, so the radio sits
// in the third row of the second column.
std::int16_t ItemY(int i) { return static_cast<std::int16_t>(i % kItemsPerColumn * kRowPitch); }


// The first input channel whose input patch holds the port, or -1.
int ChannelOfPort(int port)
{
    CPrmRW& store = GetCurrentPrmRW();
    // Channels are scanned from 0 upward, so when several channels patch the same port, the lowest
    // one is returned.
    for (int ch = 0; ch < kInputChannels; ++ch) {
        if (store.Get(prm::MakeAddress(kInputPatchBlock, static_cast<std::uint8_t>(ch), 0, 0)) == port) {
            return ch;
        }
    }
    return -1;
}

void DrawKindNumberName(CHMIGraphPort& port, const CTargetCh& target, SPoint16 at, SPoint16 nameAt,
                        const CHMITextFont& font)
{
    // The kind-and-number box is drawn at `at` and the fitted name at `nameAt`; callers pass pairs
    // offset by the same row.
    DrawTargetChKindAndNumber(port, target, at, {ui::kKindBoxWidth, ui::kKindBoxHeight}, font);
    DrawTargetChNameFitted(port, target, nameAt, font);
}

} // namespace

const char* KeyInSourceSecondLine(std::int32_t code, int keyInParam)
{
    if (code == key_in::kSelf) {
        return keyInParam == key_in_select::kGateKeyIn ? "POST HPF" : "POST GATE";
    }
    // Codes that neither mean SELF nor map to a valid target, such as port codes, get null, so
    // DrawContent goes on to draw the port.
    const CTargetCh target = KeyInCodeToTarget(code);
    if (!target.IsValid()) {
        return nullptr;
    }
    return target.GetKind() == CTargetCh::kCh ? "DIRECT OUT" : "OUTPUT";
}

SHMICtrlRecord KeyInSelfControl() { return {&CChEditCtrlPrmKeyIn::Create, [](CHMILayoutBuilder&) {}}; }

prm::Address KeyInSelectAddress()
{
    const SChEditKeyInSelect& context = ChEditKeyInSelect();
    // Without a context this returns no address, which makes WriteKeyInCode refuse and leaves
    // listeners unbound.
    if (context.base == prm::kNoAddress || context.channel < 0) {
        return prm::kNoAddress;
    }
    // The base packs two bytes: for a base of 0x0212, the parameter is 0x12 and 0x02 is passed to
    // PrmAddress as the second byte.
    return CTargetCh(CTargetCh::kCh, context.channel).PrmAddress(KeyInSelectParam(), (context.base >> 8) & 0xFF);
}

int KeyInSelectParam() { return static_cast<int>(ChEditKeyInSelect().base & 0xFF); }

CUICtrlLockSelCh& KeyInSelectLock()
{
    const SChEditKeyInSelect& context = ChEditKeyInSelect();
    // Groups are set again on every call, so the shared lock always follows the context that is
    // open now.
    Lock().SetGroups(context.channelGroup, context.busGroup);
    return Lock();
}

bool WriteKeyInCode(std::int32_t code)
{
    // CheckAndReport returning true means the lock refused, so nothing is written.
    if (KeyInSelectLock().CheckAndReport()) {
        return false;
    }
    const prm::Address address = KeyInSelectAddress();
    // The result is false also when there is no context; otherwise it is SetClamped's own result.
    return address != prm::kNoAddress && GetCurrentPrmRW().SetClamped(address, code);
}

// ---- the page ------------------------------------------------------------------------------------

CLCDWinPopupKeyIn::CLCDWinPopupKeyIn(CDataStream& stream) : CLCDWindowPopup2(stream) {}

CLCDWinPopupKeyIn::CAssigner::CAssigner(CLCDWinPopupKeyIn& owner)
    : CUIPanelChSelAssigner(KeyInSelectAddress()), m_owner(owner)
{
}

CHMIPane* CLCDWinPopupKeyIn::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr frees the window if Build throws; on success, ownership passes to the caller.
    auto window = std::make_unique<CLCDWinPopupKeyIn>(stream);
    window->Build();
    return window.release();
}

void CLCDWinPopupKeyIn::CAssigner::OnKeyDown(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    // Presses on strips without a layer or an assigned strip are ignored.
    const CUIPanelChStrip* s = layer != nullptr ? layer->GetAssignedStrip(strip) : nullptr;
    if (s != nullptr) {
        m_owner.OnSelKey(CTargetCh(s->GetKind(), s->GetIndex()));
    }
}

CTargetCh CLCDWinPopupKeyIn::ValueToTarget(std::int32_t value) { return KeyInCodeToTarget(value); }

void CLCDWinPopupKeyIn::OnSelKey(const CTargetCh& strip)
{
    // A locked press is dropped here quietly, before WriteKeyInCode's reporting check is reached.
    if (KeyInSelectLock().IsLocked()) {
        return;
    }
    const std::int32_t code = ValueForStrip(strip);
    if (code != key_in::kNone) {
        (void)WriteKeyInCode(code);
    }
}

std::int32_t CLCDWinPopupKeyIn::ValueForStrip(const CTargetCh& strip)
{
    // The current source is read through the assigner's listener on the key-in address.
    const CTargetCh current = ValueToTarget(m_assigner.GetListener().Read());
    CTargetCh next;
    // Repeated presses on a main strip step through Main 0, Main 1 and MainC 0. From MainC 0, next
    // stays unset, which gives SELF. From any other source, the press picks the main with the
    // strip's own index.
    if (strip.GetKind() == CTargetCh::kMain) {
        if (current == CTargetCh(CTargetCh::kMain, 0)) {
            next = CTargetCh(CTargetCh::kMain, 1);
        } else if (current == CTargetCh(CTargetCh::kMain, 1)) {
            next = CTargetCh(CTargetCh::kMainC, 0);
        } else if (!(current == CTargetCh(CTargetCh::kMainC, 0))) {
            next = CTargetCh(CTargetCh::kMain, strip.GetIndex());
        }
    } else if (!(strip == current)) {
        next = strip;
    }
    return next.IsValid() ? TargetToKeyInCode(next) : key_in::kSelf;
}

// ---- radios -------------------------------------------------------------------------------------

CChEditCtrlPrmKeyIn::CChEditCtrlPrmKeyIn(CDataStream& /*stream*/, CHMICtrlHolder* holder)
    : CHMICtrlPrm(holder, KeyInSelectAddress(), nullptr)
{
    // Every radio shares the key-in lock, so a radio is held back under the same conditions as SEL
    // presses.
    SetLock(&KeyInSelectLock());
}

CHMIControl* CChEditCtrlPrmKeyIn::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CChEditCtrlPrmKeyIn>(stream, holder).release();
}

CChEditPaneKeyInHolder::CChEditPaneKeyInHolder(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // Read in the order WriteRecord writes them: kind, first index, count, one byte each.
    const int kind = HMIReadU8(stream);
    const int first = HMIReadU8(stream);
    const int count = HMIReadU8(stream);
    CHMILayoutBuilder b;
    for (int i = 0; i < count; ++i) {
        const CTargetCh target(kind, first + i);
        // Each radio's own value is the key-in code of its channel or bus, and it is placed by
        // index along the eight-row columns.
        b.Add<CLCDCrsRadioChName>(ItemX(i), ItemY(i), KeyInSelfControl(),
                                  static_cast<std::int8_t>(TargetToKeyInCode(target)), static_cast<std::int8_t>(kind),
                                  static_cast<std::int8_t>(first + i));
    }
    b.End();
    // The built layout stays in m_items; GetLayoutScript returns it, and ReadProperties builds the
    // children from it.
    b.BuildInto(m_items);
}

void CChEditPaneKeyInHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::uint8_t kind, std::uint8_t first, std::uint8_t count)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(kind).U8(first).U8(count);
}

void CChEditPaneKeyInHolder::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // The nested build runs inside its own build-context scope, which ends when ReadProperties
    // returns.
    const CHMIBuildContextScope nested;
    (void)BuildFromLayoutScript();
}

CChEditPaneKeyInHolderP::CChEditPaneKeyInHolderP(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    const std::int16_t code = HMIReadS16(stream);
    const int number = HMIReadU8(stream);
    const int count = HMIReadU8(stream);
    CHMILayoutBuilder b;
    for (int i = 0; i < count; ++i) {
        // Each item is a blue radio record followed by code and number; the radio's constructor
        // reads them back in that order.
        b.Add<CChEditCrsRadioKeyInP>(ItemX(i), ItemY(i), KeyInSelfControl(), static_cast<const char*>(nullptr),
                                     std::int8_t{0});
        // With a first code of 100, first number 0 and a count of 3, the radios get codes 100, 101
        // and 102, captioned IN1, IN2 and IN3.
        b.S16(static_cast<std::int16_t>(code + i)).U8(static_cast<std::uint8_t>(number + i));
    }
    b.End();
    b.BuildInto(m_items);
}

void CChEditPaneKeyInHolderP::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t firstCode, std::uint8_t firstNumber, std::uint8_t count)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S16(firstCode).U8(firstNumber).U8(count);
}

void CChEditPaneKeyInHolderP::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    const CHMIBuildContextScope nested;
    (void)BuildFromLayoutScript();
}

CChEditCrsRadioKeyInP::CChEditCrsRadioKeyInP(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsRadioBlue(stream, parent)
{
    SetOwnValue(HMIReadS16(stream));
    m_number = HMIReadU8(stream);
}

void CChEditCrsRadioKeyInP::DrawCaption(CHMIGraphPort& port)
{
    // m_number is counted from zero, so the caption adds one.
    port.DrawString(("IN" + std::to_string(m_number + 1)).c_str());
}

// ---- information boxes -----------------------------------------------------------------------------

CLCDPaneInfoKeyInSrc::CLCDPaneInfoKeyInSrc(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneInfoBox(stream, parent), CPrmListener(KeyInSelectAddress(), nullptr, this)
{
}

void CLCDPaneInfoKeyInSrc::DrawContent(CHMIGraphPort& port)
{
    const SLCDFonts* fonts = GetLCDFonts();
    if (fonts == nullptr) {
        return;
    }
    const std::int32_t code = Read();
    const int w = Width();
    const char* second = KeyInSourceSecondLine(code, KeyInSelectParam());
    // SELF is drawn centred on the top row; channel and bus sources draw kind, number and name
    // there instead.
    if (code == key_in::kSelf) {
        port.MoveTo(w / 2, 6);
        port.DrawStringCentered("SELF");
    } else if (const CTargetCh target = KeyInCodeToTarget(code); target.IsValid()) {
        DrawKindNumberName(port, target, {9, 6}, {55, 2}, fonts->font14p);
    }
    // A known second line ends the drawing, so only port codes reach the port-name path below.
    if (second != nullptr) {
        port.MoveTo(w / 2, 24);
        port.DrawStringCentered(second);
        return;
    }
    if (code < key_in::kFirstPort || code > key_in::kLastPort) {
        return;
    }
    // For a code four past kFirstPort, the port index is 4.
    const int inputPort = code - key_in::kFirstPort;
    std::string name;
    if (GetInputPortName(inputPort, name)) {
        port.MoveTo(9, 6);
        port.DrawString(name.c_str());
    }
    // The lower row shows the first input channel that patches this port, if any.
    if (const int ch = ChannelOfPort(inputPort); ch >= 0) {
        DrawKindNumberName(port, CTargetCh(CTargetCh::kCh, ch), {9, 24}, {55, 20}, fonts->font14p);
    }
}

CLCDPaneInfoKeyInDst::CLCDPaneInfoKeyInDst(CDataStream& stream, CHMIPane* parent) : CLCDPaneInfoBox(stream, parent)
{
    // The name listener is fixed to the context's channel, so it always shows the dynamics being
    // edited.
    m_name.SetFixed(true);
    (void)m_name.SetTarget(CTargetCh::kCh, ChEditKeyInSelect().channel);
}

void CLCDPaneInfoKeyInDst::DrawContent(CHMIGraphPort& port)
{
    const SLCDFonts* fonts = GetLCDFonts();
    if (fonts == nullptr) {
        return;
    }
    port.MoveTo(Width() / 2, 24);
    // The lower line names the dynamics the parameter belongs to: the gate key-in parameter shows
    // "GATE / EXP", any other shows "COMP".
    port.DrawStringCentered(KeyInSelectParam() == key_in_select::kGateKeyIn ? "GATE / EXP" : "COMP");
    DrawKindNumberName(port, m_name.GetTarget(), {9, 6}, {55, 2}, fonts->font14p);
}

bool SelectKeyInSelf(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    // SELECT SELF uses the same lock check as the radios and SEL keys; its arguments are ignored.
    return WriteKeyInCode(key_in::kSelf);
}

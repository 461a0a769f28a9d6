// The blocks of the CHANNEL DISPLAY's main page: page host, centre area,
// preamp, dynamics, inserts, pan and balance, output assignment, group
// indicators and meters.

#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDisplay.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUICtrlLock.h"

#include <cstdio>

namespace {

// Holds one entry per centre mode 0 to 4, as returned by CChDispPanePrmBlkCenter::GetMode. It
// starts zero-filled and is filled only through SetChDispCenterPage.
constinit std::array<SChDispPage, 5> g_centrePages{};
// This is the DCA page used by CChDispPaneTargetChSwitcher when its record carries no second
// layout. It stays null until SetChDispDcaPage is called.
constinit const CHMILayout* g_dcaPage = nullptr;

// Returns 0 when there is no target, so every mask test in the mode functions below fails for a
// missing server. Unlike IsOutput, it does not check IsValid.
[[nodiscard]] std::uint32_t Flags(const CTargetChListener& listener)
{
    const CTargetChServer* server = listener.GetServer();
    return server != nullptr ? server->GetKindFlags() : 0;
}

// An output kind counts only when the server exists and reports itself valid.
[[nodiscard]] bool IsOutput(const CTargetChListener& listener)
{
    const CTargetChServer* server = listener.GetServer();
    return server != nullptr && server->IsValid() && server->IsOutputKind();
}

// Reads one parameter through the current reader. The insert-state functions below use it.
[[nodiscard]] std::int32_t Prm(prm::Address address) { return GetCurrentPrmRW().Get(address); }

} // namespace

// Folds the kind and index of a target into one number that the insert parameters are compared
// against. CH indices pass through unchanged, and the other kinds are shifted by fixed offsets.
// For example, AUX index 3 gives 37. Unlisted kinds give -1, and every insert state treats -1 as
// no match.
int ChDispInsertCode(const CTargetCh& target) noexcept
{
    switch (target.GetKind()) {
    case CTargetCh::kCh: return target.GetIndex();
    case CTargetCh::kMain: return target.GetIndex() + 32;
    case CTargetCh::kAux: return target.GetIndex() + 34;
    case CTargetCh::kMtx: return target.GetIndex() + 50;
    case CTargetCh::kMainC: return target.GetIndex() + 55;
    default: return -1;
    }
}

// Modes outside 0 to 4 are dropped without any effect.
void SetChDispCenterPage(int mode, SChDispPage page) noexcept
{
    if (mode >= 0 && mode < static_cast<int>(g_centrePages.size())) g_centrePages[static_cast<std::size_t>(mode)] = page;
}

// Mode 0 and out-of-range modes always return an empty page, whatever was stored for slot 0. A
// centre block whose target is missing or of an unlisted kind therefore has no layout and no
// script.
SChDispPage GetChDispCenterPage(int mode) noexcept
{
    return mode > 0 && mode < static_cast<int>(g_centrePages.size()) ? g_centrePages[static_cast<std::size_t>(mode)]
                                                                       : SChDispPage{};
}

void SetChDispDcaPage(const CHMILayout* page) noexcept { g_dcaPage = page; }

const CHMILayout* GetChDispDcaPage() noexcept { return g_dcaPage; }

// ---- page host and centre ------------------------------------------------------------------

CChDispPaneTargetChSwitcher::CChDispPaneTargetChSwitcher(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), CTargetChListener(GetHMISelectedChServer())
{
}

// Returns kNone for a missing or invalid target, so the stored mode is never a stale kind.
std::int32_t CChDispPaneTargetChSwitcher::GetMode()
{
    const CTargetChServer* server = GetServer();
    return server != nullptr && server->IsValid() ? server->GetKind() : CTargetCh::kNone;
}

// Only DCA targets leave the first layout. They prefer the record's second layout and otherwise
// use the global page set by SetChDispDcaPage.
const CHMILayout* CChDispPaneTargetChSwitcher::GetLayoutScript() const
{
    if (GetStoredMode() != CTargetCh::kDca) return GetFirstLayout();
    return GetSecondLayout() != nullptr ? GetSecondLayout() : g_dcaPage;
}

// Maps the target kind to a slot in g_centrePages, with MAIN and MAINC sharing slot 3. Unlike the
// page host, this does not check IsValid.
std::int32_t CChDispPanePrmBlkCenter::GetMode()
{
    const CTargetChServer* server = GetServer();
    switch (server != nullptr ? server->GetKind() : CTargetCh::kNone) {
    case CTargetCh::kCh: return 1;
    case CTargetCh::kAux: return 2;
    case CTargetCh::kMain:
    case CTargetCh::kMainC: return 3;
    case CTargetCh::kMtx: return 4;
    default: return 0;
    }
}

// The layout and the draw script come from the same page entry, so a mode change swaps them
// together.
const CHMILayout* CChDispPanePrmBlkCenter::GetLayoutScript() const
{
    return GetChDispCenterPage(GetStoredMode()).layout;
}

const SHMIDrawScript* CChDispPanePrmBlkCenter::GetDrawScript() const
{
    return GetChDispCenterPage(GetStoredMode()).script;
}

// The title is read after the rect fields, mirroring the order in which WriteRecord writes them.
CChDispPaneSendsFrm::CChDispPaneSendsFrm(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_title(HMIReadRef<const char>(stream))
{
}

void CChDispPaneSendsFrm::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, const char* title)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Str(title);
}

// Erases a title band of height kTitleBand and left, right and bottom borders of width kBorder.
// The interior is left untouched. The title is drawn centred 3 pixels below the top and is skipped
// when null.
void CChDispPaneSendsFrm::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 r = GetSizeRect();
    port.SetColors(kLCDColorLine, kLCDColorBandBack);
    port.EraseRectXY(r.left, r.top, r.right, r.top + kTitleBand);
    port.EraseRectXY(r.left, r.top + kTitleBand, r.left + kBorder, r.bottom - kBorder);
    port.EraseRectXY(r.right - kBorder, r.top + kTitleBand, r.right, r.bottom - kBorder);
    port.EraseRectXY(r.left, r.bottom - kBorder, r.right, r.bottom);
    SetLCDPaneTextStyle(port);
    if (m_title != nullptr) {
        port.MoveTo((r.left + r.right) / 2, r.top + 3);
        port.DrawStringCentered(m_title);
    }
}

// kind is read as one byte after the pane fields, matching WriteRecord.
CChDispPaneWinCloseTargetGrp::CChDispPaneWinCloseTargetGrp(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetChListener(GetHMISelectedChServer()), m_kind(HMIReadU8(stream))
{
}

void CChDispPaneWinCloseTargetGrp::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                               std::uint8_t kind)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(kind);
}

// Closes the enclosing window as soon as the selected target disappears or changes to a kind other
// than m_kind. If the root is not a CHMIWindow nothing happens, and a refused close is ignored.
void CChDispPaneWinCloseTargetGrp::OnTargetChanged()
{
    const CTargetChServer* server = GetServer();
    if (server != nullptr && server->GetKind() == m_kind) return;
    if (auto* window = dynamic_cast<CHMIWindow*>(GetRoot()); window != nullptr) (void)window->RequestClose();
}

// ---- preamp, attenuator, dynamics ----------------------------------------------------------

CChDispPanePrmBlkInOut::CChDispPanePrmBlkInOut(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelChF(stream, parent), m_outLayout(HMIReadRef<const CHMILayout>(stream)),
      m_outScript(HMIReadRef<const SHMIDrawScript>(stream))
{
}

// The output layout and script follow the base record in the same order the constructor reads them
// back.
void CChDispPanePrmBlkInOut::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, const CHMILayout* in,
                                         const SHMIDrawScript* inScript, std::uint32_t mask, const CHMILayout* out,
                                         const SHMIDrawScript* outScript)
{
    CLCDPanePrmBlkChPrm::WriteRecord(builder, x, y, width, height, in, inScript, mask);
    builder.Ref(out).Ref(outScript);
}

// Returns 0 when the target kind is outside the record's mask. Otherwise it returns 2 for valid
// output kinds and 1 for everything else.
std::int32_t CChDispPanePrmBlkInOut::GetMode()
{
    if ((Flags(*this) & GetKindMask()) == 0) return 0;
    return IsOutput(*this) ? 2 : 1;
}

// Mode 1 reuses the inherited layout, mode 2 uses the layout read from the stream, and mode 0
// shows nothing.
const CHMILayout* CChDispPanePrmBlkInOut::GetLayoutScript() const
{
    switch (GetStoredMode()) {
    case 1: return GetFirstLayout();
    case 2: return m_outLayout;
    default: return nullptr;
    }
}

const SHMIDrawScript* CChDispPanePrmBlkInOut::GetDrawScript() const
{
    switch (GetStoredMode()) {
    case 1: return CLCDPanePrmBlkSelChF::GetDrawScript();
    case 2: return m_outScript;
    default: return nullptr;
    }
}

// For output targets only the kMaskOutAtt flag decides, and the record's kind mask is ignored
// there. Input targets go by the kind mask and never reach mode 2.
std::int32_t CChDispPanePrmBlkPREAMP::GetMode()
{
    const std::uint32_t flags = Flags(*this);
    if (IsOutput(*this)) return (flags & ch_disp::kMaskOutAtt) != 0 ? 2 : 0;
    return (flags & GetKindMask()) != 0 ? 1 : 0;
}

CChDispPanePrmBlkIB::CChDispPanePrmBlkIB(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelCh(stream, parent), m_b(HMIReadRef<const CHMILayout>(stream)),
      m_c(HMIReadRef<const CHMILayout>(stream))
{
}

void CChDispPanePrmBlkIB::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, const CHMILayout* a, const CHMILayout* b,
                                      const CHMILayout* c)
{
    // The base record gets a null script and mask 0, because GetMode below ignores the kind mask.
    CLCDPanePrmBlkChPrm::WriteRecord(builder, x, y, width, height, a, nullptr, 0);
    builder.Ref(b).Ref(c);
}

// Only CH targets are considered. Board types 1, 3 and 5 select modes 1, 2 and 3, and any other
// type or kind gives 0, which shows no layout.
std::int32_t CChDispPanePrmBlkIB::GetMode()
{
    const CTargetChServer* server = GetServer();
    if (server == nullptr || server->GetKind() != CTargetCh::kCh) return 0;
    switch (server->GetInputBoardType()) {
    case 1: return 1;
    case 3: return 2;
    case 5: return 3;
    default: return 0;
    }
}

const CHMILayout* CChDispPanePrmBlkIB::GetLayoutScript() const
{
    switch (GetStoredMode()) {
    case 1: return GetFirstLayout();
    case 2: return m_b;
    case 3: return m_c;
    default: return nullptr;
    }
}

// Clears two rectangles in the background colour before the new layout is built. The first spans x
// 1 to 57 and rows 0 to 48. The second runs from x 57 to the right edge, less one column and two
// rows. Nothing happens without a graph port.
void CChDispPanePrmBlkIB::EraseBeforeRebuild()
{
    CHMIGraphPort* port = GetGraphPort();
    if (port == nullptr) return;
    port->SetPenColor(GetBackColor());
    port->FillRectXY(1, 0, 57, 48);
    port->FillRectXY(57, 0, Width() - 1, Height() - 2);
}

// The pad parameter is read as a 32-bit value after the value-box fields and bound at once.
CChDispPaneVBoxGainIB::CChDispPaneVBoxGainIB(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxDSV(stream, parent), CPrmListener(static_cast<CHMIPane*>(this)),
      m_padParam(static_cast<int>(HMIReadU32(stream)))
{
    BindPad();
}

// Only the low byte of m_padParam is used as the parameter address. Without a selected channel the
// pad stays unbound.
void CChDispPaneVBoxGainIB::BindPad()
{
    CTargetChServer* server = GetHMISelectedChServer();
    if (server == nullptr) return;
    // The pad of the port patched to the selected channel follows the patch.
    (void)Bind(static_cast<prm::Address>(m_padParam & 0xFF), &server->GetCell(CTargetChServer::ECell::kInputPort));
}

// When the bound pad reads non-zero, the displayed index is kPadSteps lower than the control's own
// index. A pad at 0 leaves it unchanged.
std::int32_t CChDispPaneVBoxGainIB::GetShownValue()
{
    const std::int32_t index = GetValueIndex();
    return GetCache() != 0 ? index - kPadSteps : index;
}

// Pad changes alter the shown value without touching the gain control, so a redraw is forced here.
void CChDispPaneVBoxGainIB::OnValueChanged() { RequestRedraw(); }

CChDispCrsDialGainATT::CChDispCrsDialGainATT(CDataStream& stream, CHMIPane* parent, bool attenuator)
    : CLCDCrsDialSR(stream, parent), CPrmListenerSys(static_cast<CHMIPane*>(this)), m_attenuator(attenuator)
{
    (void)BindAddress(ch_disp::kPreampKnob);
}

// The attenuator dial turns red when the knob parameter is non-zero, and the gain dial turns red
// when it is zero. Exactly one of the two faces is red at any time.
bool CChDispCrsDialGainATT::IsRedFace() const { return (GetCache() != 0) == m_attenuator; }

SDialPictures CChDispCrsDialGainATT::Pictures() const
{
    return GetLargeDialPictures(IsRedFace() ? EDialColor::kRed : EDialColor::kPurple);
}

// Ownership passes to the caller as a raw pointer.
CLCDCursorAttachment* CChDispSubDispDrawPreamp::Make() { return std::make_unique<CChDispSubDispDrawPreamp>().release(); }

// The base fields are read first and the pad parameter last, which is the order the record must be
// written in.
void CChDispSubDispDrawPreamp::Read(CDataStream& stream)
{
    CLCDSubDispDrawSelCh::Read(stream);
    m_padParam = static_cast<int>(HMIReadU32(stream));
}

// Applies the same pad offset as CChDispPaneVBoxGainIB::GetShownValue, but reads the pad directly
// on every call instead of through a bound listener. With no selected channel or an invalid
// address, the value passes through unchanged.
std::int32_t CChDispSubDispDrawPreamp::ShownValue(std::int32_t value) const
{
    CUISelectedCh* selected = GetSelectedCh();
    if (selected == nullptr) return value;
    SPrmOfstAddr pad;
    pad.Set(static_cast<prm::Address>(m_padParam & 0xFF), &selected->GetCell(CTargetChServer::ECell::kInputPort));
    return pad.IsValid() && pad.Read(GetCurrentPrmRW()) != 0 ? value - CChDispPaneVBoxGainIB::kPadSteps : value;
}

CChDispPanePrmBlkCompLmt::CChDispPanePrmBlkCompLmt(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelChF(stream, parent), m_limLayout(HMIReadRef<const CHMILayout>(stream))
{
}

// The compressor flag wins when both flags are set. Neither flag gives mode 0 and no layout.
std::int32_t CChDispPanePrmBlkCompLmt::GetMode()
{
    const std::uint32_t flags = Flags(*this);
    if ((flags & ch_disp::kMaskComp) != 0) return 1;
    return (flags & ch_disp::kMaskLimiter) != 0 ? 2 : 0;
}

const CHMILayout* CChDispPanePrmBlkCompLmt::GetLayoutScript() const
{
    switch (GetStoredMode()) {
    case 1: return GetFirstLayout();
    case 2: return m_limLayout;
    default: return nullptr;
    }
}

// Both modes share the inherited draw script.
const SHMIDrawScript* CChDispPanePrmBlkCompLmt::GetDrawScript() const
{
    return GetStoredMode() != 0 ? CLCDPanePrmBlkSelChF::GetDrawScript() : nullptr;
}

// m_first keeps the title from the base record, and m_second is read from the stream. Follow runs
// here so the correct title shows before the first draw.
CChDispCrsLmtBtn::CChDispCrsLmtBtn(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsColorBtnSwBF(stream, parent), CTargetChListener(GetHMISelectedChServer()),
      CPrmListener(static_cast<CHMIPane*>(this)), m_first(GetTitle()), m_second(HMIReadRef<const char>(stream))
{
    Follow();
}

// Binds to the dynamics-type parameter of the target's section, if there is a target. It then
// applies the title even when nothing was bound.
void CChDispCrsLmtBtn::Follow()
{
    if (CTargetChServer* server = GetServer(); server != nullptr) {
        const SPrmOfstAddr ref = server->GetSectionPrmRef(prm::kDynamicsType);
        (void)Bind(ref.base, ref.cell);
    }
    OnValueChanged();
}

// Only a cached value of 1 shows the second title, and every other value shows the first.
void CChDispCrsLmtBtn::OnValueChanged()
{
    SetTitle(GetCache() == 1 ? m_second : m_first);
    RequestRedraw();
}

// Reads one layout-and-script pair per array slot, interleaved in the same order WriteMorePairs
// writes them. The array size must match the two pairs that WriteMorePairs writes.
CChDispPaneLmtMeterSwitcher::CChDispPaneLmtMeterSwitcher(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneLinkSwitcher(stream, parent), CPrmListener(static_cast<CHMIPane*>(nullptr))
{
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        m_layouts[i] = HMIReadRef<const CHMILayout>(stream);
        m_scripts[i] = HMIReadRef<const SHMIDrawScript>(stream);
    }
    BindType();
}

void CChDispPaneLmtMeterSwitcher::WriteMorePairs(CHMILayoutBuilder& builder, const CHMILayout* third,
                                                 const SHMIDrawScript* thirdScript, const CHMILayout* fourth,
                                                 const SHMIDrawScript* fourthScript)
{
    builder.Ref(third).Ref(thirdScript).Ref(fourth).Ref(fourthScript);
}

void CChDispPaneLmtMeterSwitcher::BindType()
{
    if (CTargetChServer* server = CChEditPaneLinkSwitcher::GetServer(); server != nullptr) {
        const SPrmOfstAddr ref = server->GetSectionPrmRef(prm::kDynamicsType);
        (void)Bind(ref.base, ref.cell);
    }
}

// A dynamics type of 1 moves to modes 3 and 4, with 4 for a stereo-linked target. Any other type
// keeps the base switcher's modes 1 and 2. For example, a linked target of type 1 gives mode 4,
// which uses m_layouts[1].
std::int32_t CChDispPaneLmtMeterSwitcher::GetMode()
{
    const CTargetChServer* server = CChEditPaneLinkSwitcher::GetServer();
    const bool linked = server != nullptr && server->IsStereoLinked();
    const bool comp = Read() == 1;
    if (comp) return linked ? 4 : 3;
    return linked ? 2 : 1;
}

// Mode 3 maps to slot 0 and mode 4 to slot 1. Lower modes defer to the base switcher.
const CHMILayout* CChDispPaneLmtMeterSwitcher::GetLayoutScript() const
{
    const std::int32_t mode = GetStoredMode();
    return mode >= 3 ? m_layouts[static_cast<std::size_t>(mode - 3)] : CChEditPaneLinkSwitcher::GetLayoutScript();
}

const SHMIDrawScript* CChDispPaneLmtMeterSwitcher::GetDrawScript() const
{
    const std::int32_t mode = GetStoredMode();
    return mode >= 3 ? m_scripts[static_cast<std::size_t>(mode - 3)] : CChEditPaneLinkSwitcher::GetDrawScript();
}

// The binding must move to the new target's parameter before Refresh, otherwise GetMode would
// still read the old target's type.
void CChDispPaneLmtMeterSwitcher::OnTargetChanged()
{
    BindType();
    Refresh();
}

void CChDispPaneLmtMeterSwitcher::OnValueChanged() { Refresh(); }

// ---- inserts ----------------------------------------------------------------------------------

namespace {

// FxState's index adds 1 and 2 for the two matches, and 4 and 8 for their extra conditions.
// Because 4 is only added with 1 and 8 only with 2, indices 4, 8 and 12 never occur. For example,
// index 5 (1 + 4) gives state 2.
constexpr std::array<int, 16> kFxStates = {0, 1, 3, 5, 0, 2, 3, 5, 0, 1, 4, 5, 0, 2, 4, 6};

// Puts the unit number into bits 16 and up. For example, Unit(0x0d000005, 2) is 0x0d020005.
[[nodiscard]] prm::Address Unit(prm::Address base, int unit) { return base | static_cast<prm::Address>(unit) << 16; }

} // namespace

// The size is fixed and the listener is attached to the notifier, so any parameter change can
// trigger an update. Update runs once so the first draw shows the current state.
CChDispCrsInsert::CChDispCrsInsert(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsEnterAction(stream, parent), CTargetChListener(GetHMISelectedChServer()),
      CPrmListener(static_cast<CHMIPane*>(nullptr)), m_kind(static_cast<EChDispInsert>(HMIReadU8(stream)))
{
    SetSize(kWidth, kHeight);
    AttachToNotifierWide(GetNotifier());
    (void)Update();
}

void CChDispCrsInsert::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, EChDispInsert kind)
{
    CLCDCrsEnterAction::WriteRecord(builder, x, y);
    builder.U8(static_cast<std::uint8_t>(kind));
}

// Each of the two source parameters is compared with the target's code. When the 0x0d000003 value
// is non-zero, the second match tests 0x0d000004 instead of 0x0d000104.
int CChDispCrsInsert::FxState(int unit, int code)
{
    if (code < 0) return 0;
    int index = 0;
    const bool linked = Prm(Unit(0x0d000003, unit)) != 0;
    if (Prm(Unit(0x0d000005, unit)) == code) {
        index += 1;
        if (Prm(Unit(0x0d000004, unit)) != 0) index += 4;
    }
    if (Prm(Unit(0x0d000105, unit)) == code) {
        index += 2;
        if (Prm(Unit(linked ? 0x0d000004 : 0x0d000104, unit)) != 0) index += 8;
    }
    return kFxStates[static_cast<std::size_t>(index)];
}

// Returns 0 when there is no match. Otherwise it returns 2 or 1 depending on whether the
// 0x0e000004 value is non-zero.
int CChDispCrsInsert::GeqState(int unit, int code)
{
    if (code < 0 || Prm(Unit(0x0e000005, unit)) != code) return 0;
    return Prm(Unit(0x0e000004, unit)) != 0 ? 2 : 1;
}

// Returns 1 only when the 0x0f000002 value is non-zero and the 0x0f000003 value equals the code.
int CChDispCrsInsert::ExtState(int unit, int code)
{
    return code >= 0 && Prm(Unit(0x0f000002, unit)) != 0 && Prm(Unit(0x0f000003, unit)) == code ? 1 : 0;
}

// Recomputes all four units. With no target the code is -1, so every state becomes 0. It redraws
// and returns true only when at least one state differs from the stored one.
bool CChDispCrsInsert::Update()
{
    const CTargetChServer* server = CTargetChListener::GetServer();
    const int code = server != nullptr ? ChDispInsertCode(*server) : -1;
    bool changed = false;
    for (int unit = 0; unit < 4; ++unit) {
        int state = 0;
        switch (m_kind) {
        case EChDispInsert::kFx: state = FxState(unit, code); break;
        case EChDispInsert::kGeq: state = GeqState(unit, code); break;
        case EChDispInsert::kExt: state = ExtState(unit, code); break;
        }
        changed |= state != m_states[static_cast<std::size_t>(unit)];
        m_states[static_cast<std::size_t>(unit)] = state;
    }
    if (changed) RequestRedraw();
    return changed;
}

bool CChDispCrsInsert::UpdateIfChanged() { return Update(); }

// For FX, states 2, 4 and 6 are lit. For GEQ, only state 2 is lit. External inserts never reach
// this function from DrawSelf.
std::uint8_t CChDispCrsInsert::DigitColor(EChDispInsert kind, int state)
{
    switch (kind) {
    case EChDispInsert::kFx: return state == 2 || state == 4 || state == 6 ? kLCDColorIndicatorOn : kLCDColorInsertOff;
    case EChDispInsert::kGeq: return state == 2 ? kLCDColorIndicatorOn : kLCDColorInsertOff;
    default: return kLCDColorInsertOff;
    }
}

// Units with state 0 draw nothing. Digits '1' to '4' are spaced 10 pixels apart; for example, unit
// 2 is drawn at x 21.
void CChDispCrsInsert::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorTitleBack);
    port.FillRect(GetSizeRect());
    SetLCDPaneTextStyle(port);
    const int externalPen = port.DefaultPen();
    for (int unit = 0; unit < 4; ++unit) {
        const int state = m_states[static_cast<std::size_t>(unit)];
        if (state == 0) continue;
        port.SetPenColor(m_kind == EChDispInsert::kExt ? externalPen : DigitColor(m_kind, state));
        port.MoveTo(10 * unit + 1, 2);
        const char digit[2] = {static_cast<char>('1' + unit), '\0'};
        port.DrawString(digit);
    }
}

// Selects the lowest active unit in the matching server before opening the effects view. If no
// unit is active, the view opens without changing the selection.
void CChDispCrsInsert::OnClick()
{
    int lowest = -1;
    for (int unit = 0; unit < 4 && lowest < 0; ++unit) {
        if (m_states[static_cast<std::size_t>(unit)] != 0) lowest = unit;
    }
    if (lowest >= 0) {
        switch (m_kind) {
        case EChDispInsert::kFx: (void)GetTargetFxServer().Set(lowest, 0, false); break;
        case EChDispInsert::kGeq: (void)GetTargetGeqServer().Select(lowest, false); break;
        case EChDispInsert::kExt: (void)GetTargetExtInsServer().Select(lowest, false); break;
        }
    }
    (void)OpenChDispSeam(EChDispSeam::kEffects, static_cast<std::int32_t>(m_kind), dynamic_cast<CHMIWindow*>(GetRoot()));
}

// ---- pan, balance, output assignment --------------------------------------------------------

CChDispDPanePrmBlkPanBal::CChDispDPanePrmBlkPanBal(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelChF(stream, parent), m_balance(HMIReadRef<const CHMILayout>(stream))
{
}

// The pan flag wins when both flags are set.
std::int32_t CChDispDPanePrmBlkPanBal::GetMode()
{
    const std::uint32_t flags = Flags(*this);
    if ((flags & ch_disp::kMaskPan) != 0) return 1;
    return (flags & ch_disp::kMaskBalance) != 0 ? 2 : 0;
}

const CHMILayout* CChDispDPanePrmBlkPanBal::GetLayoutScript() const
{
    switch (GetStoredMode()) {
    case 1: return GetFirstLayout();
    case 2: return m_balance;
    default: return nullptr;
    }
}

// Balance mode uses its layout with no draw script.
const SHMIDrawScript* CChDispDPanePrmBlkPanBal::GetDrawScript() const
{
    return GetStoredMode() == 1 ? CLCDPanePrmBlkSelChF::GetDrawScript() : nullptr;
}

// While the control sits at its lowest step and the centre-bus-mode system parameter is non-zero,
// the press is refused through the lock's OnLocked and reported as handled. Every other case,
// including a missing control, falls through to the base press.
bool CChDispCrsBtnLCRMode::Press()
{
    CHMIControl* control = GetControl();
    if (control != nullptr) {
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        control->GetStepRange(lo, hi);
        if (GetValueIndex() == lo && GetSysPrmRW().Get(ch_disp::kCenterBusMode) != 0) {
            control->GetLock().OnLocked();
            return true;
        }
    }
    return CLCDCrsColorBtnSwBF::Press();
}

// The value box formats its own text, with the format depending on the LCR on parameter bound here
// from the selected channel.
CChDispPaneVBoxCSR::CChDispPaneVBoxCSR(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxDSV(stream, parent), CPrmListener(static_cast<CHMIPane*>(this))
{
    SetFormatter(this);
    if (CTargetChServer* server = GetHMISelectedChServer(); server != nullptr) {
        const SPrmOfstAddr ref = server->GetSectionPrmRef(prm::kLcrOn);
        (void)Bind(ref.base, ref.cell);
    }
}

// For example, 40 is shown as "40%" while LCR is on, and as "---" while it is off.
void CChDispPaneVBoxCSR::Format(std::int32_t value, std::span<char> out) const
{
    if (GetCache() != 0) {
        Print(out, "%d%%", static_cast<int>(value));
    } else {
        Print(out, "---");
    }
}

void CChDispPaneVBoxCSR::OnValueChanged() { RequestRedraw(); }

CChDispPanePrmBlkMainLCR::CChDispPanePrmBlkMainLCR(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlkSelCh(stream, parent), CPrmListener(static_cast<CHMIPane*>(nullptr)),
      m_main(HMIReadRef<const CHMILayout>(stream)), m_lrC(HMIReadRef<const CHMILayout>(stream))
{
    if (CTargetChServer* server = CLCDPanePrmBlkSelCh::GetServer(); server != nullptr) {
        const SPrmOfstAddr ref = server->GetSectionPrmRef(prm::kLcrOn);
        (void)Bind(ref.base, ref.cell);
    }
}

void CChDispPanePrmBlkMainLCR::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::int16_t width, std::int16_t height, const CHMILayout* soloMute,
                                           std::uint32_t mask, const CHMILayout* main, const CHMILayout* lrC)
{
    CLCDPanePrmBlkChPrm::WriteRecord(builder, x, y, width, height, soloMute, nullptr, mask);
    builder.Ref(main).Ref(lrC);
}

// A kind mask of 0 accepts every kind. A non-matching kind gives mode 0. Otherwise LCR on gives
// mode 1 and LCR off gives mode 2.
std::int32_t CChDispPanePrmBlkMainLCR::GetMode()
{
    if (GetKindMask() != 0 && (Flags(*this) & GetKindMask()) == 0) return 0;
    return Read() != 0 ? 1 : 2;
}

// Mode 0 falls back to the first layout rather than to no layout.
const CHMILayout* CChDispPanePrmBlkMainLCR::GetLayoutScript() const
{
    switch (GetStoredMode()) {
    case 1: return m_main;
    case 2: return m_lrC;
    default: return GetFirstLayout();
    }
}

void CChDispPanePrmBlkMainLCR::OnTargetChanged()
{
    (void)RefreshCache();
    Refresh();
}

void CChDispPanePrmBlkMainLCR::OnValueChanged() { Refresh(); }

// ---- group indicators ------------------------------------------------------------------------

CChDispCrsGrpInfo8::CChDispCrsGrpInfo8(CDataStream& stream, CHMIPane* parent, int groupKind)
    : CLCDCrsEnterAction(stream, parent), CTargetChListener(GetHMISelectedChServer()),
      CPrmListener(static_cast<CHMIPane*>(nullptr)), m_groupKind(groupKind), m_focusId(HMIReadS16(stream))
{
    SetSize(kWidth, kHeight);
    // Four member listeners are created, one per group, each chained to this object. Notify
    // redraws when any of them reports.
    for (auto& member : m_members) member = std::make_unique<CPrmListener>(static_cast<CPrmListener*>(this));
    Rebind();
}

// For groups 0 to 3, each member binds to its assign address or is unbound when there is no target
// or the address is 0. A redraw follows in every case.
void CChDispCrsGrpInfo8::Rebind()
{
    const CTargetChServer* server = CTargetChListener::GetServer();
    for (int g = 0; g < 4; ++g) {
        const prm::Address address =
            server != nullptr ? server->GetGroupAssignAddress(m_groupKind, g, true) : prm::Address{0};
        if (address != 0) {
            (void)m_members[static_cast<std::size_t>(g)]->BindAddress(address);
        } else {
            m_members[static_cast<std::size_t>(g)]->Unbind();
        }
    }
    RequestRedraw();
}

// An unbound member always counts as not a member.
bool CChDispCrsGrpInfo8::IsMember(int group) const
{
    const CPrmListener& member = *m_members[static_cast<std::size_t>(group)];
    return member.GetAddress() != prm::kNoAddress && member.GetCache() != 0;
}

void CChDispCrsGrpInfo8::Notify(CPrmListener& /*from*/) { RequestRedraw(); }

// Group g draws kGroupGlyphRows rows of the stacked numbers image, starting at row kGroupGlyphRows
// × g, at x 10g + 3. For example, group 1 is drawn at x 13. The colour shows membership.
void CChDispCrsGrpInfo8::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorTitleBack);
    port.FillRect(GetSizeRect());
    port.SetTransparentBack();
    const SHMIPackedImage& numbers = ChDispGroupNumbersImage();
    for (int g = 0; g < 4; ++g) {
        port.SetPenColor(IsMember(g) ? kLCDColorIndicatorOn : kLCDColorNonMember);
        port.MoveTo(10 * g + 3, 3);
        port.DrawImageRows(numbers.bytes.data(), ch_disp::kGroupGlyphRows * g, ch_disp::kGroupGlyphRows);
    }
}

// The focus id is stored before the window is opened. If no display screens instance exists, the
// id is stored but nothing opens.
void CChDispCrsGrpInfo8::OnClick()
{
    ChDispRequestedFocus() = m_focusId;
    if (const CChDisplayScreens* screens = CChDisplayScreens::Get(); screens != nullptr) {
        (void)TryOpenWindowFromStream(screens->GetGroupAssignLayout());
    }
}

// ---- meters ---------------------------------------------------------------------------------------

CChDispPaneLvMeterMain::CChDispPaneLvMeterMain(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind)
    : CLCDPaneLvMeterVMF(stream, parent, kind)
{
}

// Position 0 and out-of-range positions give -1, which OnPositionChanged ignores, so the current
// slot is kept. For example, position 3 gives slot 76.
std::int32_t CChDispPaneLvMeterMain::SlotOfPosition(int position) noexcept
{
    constexpr std::array<std::int32_t, 6> kSlots = {-1, 50, 74, 76, 78, 72};
    return position >= 0 && position < static_cast<int>(kSlots.size()) ? kSlots[static_cast<std::size_t>(position)]
                                                                       : -1;
}

// m_slot is primed with the record's slot before OnPositionChanged runs. A position that maps to
// the same slot then causes no SetSlot call and no redraw.
void CChDispPaneLvMeterMain::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneLvMeterVMF::ReadProperties(stream);
    m_slot = GetRecordSlot();
    OnPositionChanged();
}

void CChDispPaneLvMeterMain::OnPositionChanged()
{
    const std::int32_t slot = SlotOfPosition(GetPosition());
    if (slot < 0 || slot == m_slot) return;
    m_slot = slot;
    SetSlot(slot);
    RequestRedraw();
}

// Uses the same position numbering as SlotOfPosition. Position 0 and out-of-range positions draw
// no text.
const char* CChDispPaneMainMeterInfo::TextOfPosition(int position) noexcept
{
    constexpr std::array<const char*, 6> kTexts = {nullptr, "PREAMP", "PRE EQ", "PRE FD", "POST FD", "POST LIM"};
    return position >= 0 && position < static_cast<int>(kTexts.size()) ? kTexts[static_cast<std::size_t>(position)]
                                                                       : nullptr;
}

// The pane is cleared on every draw. The 5x9 font is used only when draw objects are available;
// otherwise the default pane text style applies.
void CChDispPaneMainMeterInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(GetBackColor());
    port.FillRect(GetSizeRect());
    SetLCDPaneTextStyle(port);
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font5x9pl);
    }
    if (const char* text = TextOfPosition(GetPosition()); text != nullptr) {
        port.MoveTo(0, 0);
        port.DrawString(text);
    }
}

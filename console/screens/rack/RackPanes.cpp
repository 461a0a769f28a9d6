/*
 * Implements the rack screens' panes and cursor items. Most items find their unit from the address
 * of their control through AddressOfControl. Through CRackFocusWatch they select that unit on the
 * matching target server when focus arrives. Source and destination buttons print an insert point
 * or channel as text, and the external insert enable button may ask for confirmation before it
 * writes. Popups, the effect library opener and the port namers are file-level hooks set from
 * outside, and the opener and namers are checked for null before each call.
 */
#include "console/screens/rack/RackPanes.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibDataCh.h"
#include "console/params/CPrmCheckerFx.h"
#include "console/params/CPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/InsertPoints.h"

#include <array>
#include <cstdio>

namespace {

constinit SRackPopups g_popups{};
// The opener and namers stay null until their setters run, and every caller checks for that.
constinit FxLibraryOpener g_fxLibrary = nullptr;
constinit RackPortNamer g_inputNamer = nullptr;
constinit RackPortNamer g_outputNamer = nullptr;

constexpr std::int32_t kEnterKey = 1922;
constexpr int kNameLength = 12;
constexpr prm::Address kInputPatch = 0x03000000;
constexpr prm::Address kOutputPatch = 0x0c000000;
constexpr std::uint32_t kAllFlags = 15;

// Takes bits 16-23 of the address.
[[nodiscard]] int UnitOf(prm::Address address) noexcept { return static_cast<int>((address >> 16) & 0xff); }

// Returns null while no draw objects exist, and the font helpers below then leave the font
// unchanged.
[[nodiscard]] const SLCDFonts* Fonts()
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    return objects != nullptr ? &objects->fonts : nullptr;
}

template <class F>
void UseFont(CHMIGraphPort& port, F SLCDFonts::*font)
{
    if (const SLCDFonts* fonts = Fonts(); fonts != nullptr) {
        port.SetFont(fonts->*font);
    }
}

void TextAt(CHMIGraphPort& port, int x, int y, const char* text, bool centred)
{
    port.MoveTo(x, y);
    if (centred) {
        port.DrawStringCentered(text);
    } else {
        port.DrawString(text);
    }
}

// The address a control of a rack pane is bound to, as its stream gave it.
[[nodiscard]] prm::Address AddressOfControl(CHMIControl* control)
{
    if (auto* fx = dynamic_cast<CUICtrlPrmFx*>(control); fx != nullptr) {
        return fx->GetWord();
    }
    if (auto* geq = dynamic_cast<CUICtrlPrmGeq*>(control); geq != nullptr) {
        return geq->GetWord();
    }
    if (auto* selected = dynamic_cast<CUICtrlPrmSelLinked*>(control); selected != nullptr) {
        return selected->GetStoredAddress();
    }
    if (auto* listener = dynamic_cast<CPrmListener*>(control); listener != nullptr) {
        return listener->GetAddress();
    }
    return prm::kNoAddress;
}

struct SSourceRange {
    std::int32_t first;
    int count;
    const char* format;
    const char* kind;
    int numberBase; // the number shown is code - numberBase
};

// The texts of the source codes, in the order of the code table.
constexpr std::array<SSourceRange, 6> kSourceTexts = {{
    {0, 32, "%s%d %s", "CH", -1},
    {32, 2, "%s %s %s", "MAIN", 32},
    {34, 8, "%s%d %s", "AUX", 33},
    {42, 8, "%s%d %s", "AUX", 41},
    {50, 4, "%s%d %s", "MTX", 49},
    {55, 1, "%s %s", "MAIN C", 55},
}};

} // namespace

// The setters copy the values they are given into the file globals.
void SetRackPopups(const SRackPopups& popups) noexcept { g_popups = popups; }
const SRackPopups& GetRackPopups() noexcept { return g_popups; }
void SetFxLibraryOpener(FxLibraryOpener opener) noexcept { g_fxLibrary = opener; }
void SetRackPortNamers(RackPortNamer input, RackPortNamer output) noexcept
{
    g_inputNamer = input;
    g_outputNamer = output;
}

// channel is written even when false is returned. Code -1 and 54, and codes 42-49 without
// auxOutputs, yield an invalid channel and false, as does an empty buffer.
bool RackSourceText(std::int32_t code, bool auxOutputs, std::span<char> text, CTargetCh& channel)
{
    channel = InsertPointTarget(code, auxOutputs);
    if (!channel.IsValid() || text.empty()) {
        return false;
    }
    for (const SSourceRange& r : kSourceTexts) {
        if (code < r.first || code >= r.first + r.count) {
            continue;
        }
        // Only the AUX output range prints OUT.
        const char* tail = r.first >= 42 && r.first <= 49 ? "OUT" : "INS";
        // MAIN prints L or R in place of a number, and MAIN C prints no number.
        if (r.first == 32) {
            (void)std::snprintf(text.data(), text.size(), r.format, r.kind, code == 32 ? "L" : "R", tail);
        } else if (r.first == 55) {
            (void)std::snprintf(text.data(), text.size(), r.format, r.kind, tail);
        } else {
            (void)std::snprintf(text.data(), text.size(), r.format, r.kind, code - r.numberBase, tail);
        }
        return true;
    }
    return false;
}

// ---- focus selection ----------------------------------------------------------------------

void CRackFocusWatch::Update(CHMICursor& cursor)
{
    // Both focused states count, and the unit is selected only on the change from unfocused to
    // focused, so it is not selected again while focus stays.
    const std::int32_t state = cursor.GetHighlightState();
    const bool focused = state == CHMICursor::kFocused || state == CHMICursor::kFocusedInactive;
    const bool arrived = focused && !m_focused;
    m_focused = focused;
    if (arrived) {
        SelectUnit();
    }
}

// ---- source buttons ------------------------------------------------------------------------

CLCDCrsBtnSelSrc::CLCDCrsBtnSelSrc(CDataStream& stream, CHMIPane* parent) : CLCDCrsPUWinBtnLF(stream, parent) {}

prm::Address CLCDCrsBtnSelSrc::GetBoundAddress() { return AddressOfControl(GetControl()); }

// The base has no source text, so it draws NONE.
bool CLCDCrsBtnSelSrc::GetSourceText(std::span<char> /*text*/, CTargetCh& /*channel*/) { return false; }

void CLCDCrsBtnSelSrc::DrawSelf(CHMIGraphPort& port)
{
    DrawImage(port);
    port.SetPenColor(kLCDColorBrightText);
    port.SetTransparentBack();
    UseFont(port, &SLCDFonts::font14pl);
    // snprintf truncates a longer text to fit the 24-byte buffer.
    std::array<char, 24> text{};
    CTargetCh channel;
    const bool named = GetSourceText(text, channel);
    TextAt(port, 4, 5, named ? text.data() : "NONE", false);
    std::array<char, 8> name{};
    // The second line, the channel's name, is drawn only when the source was named and its name
    // could be read.
    if (named && ReadTargetChName(channel.GetKind(), channel.GetIndex(), name)) {
        TextAt(port, 4, 19, name.data(), false);
    }
}

bool CLCDCrsBtnSelSrc::Press()
{
    SelectForPress();
    CUITabWindowMemorizer* memorizer = GetPopupMemorizer();
    // Returns false when no popup memorizer is available.
    return memorizer != nullptr && memorizer->OpenTab(-1, dynamic_cast<CHMIWindow*>(GetRoot()));
}

void CLCDCrsBtnSelSrc::OnStateChanged()
{
    // Focus is checked before the base reacts to the new state.
    Update(*this);
    CLCDCrsPUWinBtnLF::OnStateChanged();
}

void CLCDCrsBtnSelSrcRackFx::SelectUnit() { (void)SelectFxOfPrm(GetTargetFxServer(), GetBoundAddress(), false); }

void CLCDCrsBtnSelSrcRackExtIns::SelectUnit()
{
    (void)SelectExtInsOfPrm(GetTargetExtInsServer(), GetBoundAddress(), false);
}

namespace {

bool ControlSourceText(CHMIControl* control, bool auxOutputs, std::span<char> text, CTargetCh& channel)
{
    // A missing control counts as no source.
    return control != nullptr && RackSourceText(control->GetRaw(), auxOutputs, text, channel);
}

} // namespace

bool CLCDCrsBtnSelSrcRackFx::GetSourceText(std::span<char> text, CTargetCh& channel)
{
    // Effect sources may be AUX output codes 42-49; GEQ sources may not.
    return ControlSourceText(GetControl(), true, text, channel);
}

bool CLCDCrsBtnSelSrcRackGeq::GetSourceText(std::span<char> text, CTargetCh& channel)
{
    return ControlSourceText(GetControl(), false, text, channel);
}

void CLCDCrsBtnSelSrcRackGeq::SelectUnit() { (void)SelectGeqOfPrm(GetTargetGeqServer(), GetBoundAddress(), false); }

// ---- destination buttons and block ---------------------------------------------------------

CLCDCrsBtnSelDstFx::CLCDCrsBtnSelDstFx(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsBtnSelSrc(stream, parent), CPrmListenerInPbChSrc(this), m_port(HMIReadS32(stream))
{
}

void CLCDCrsBtnSelDstFx::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int32_t port)
{
    SHMICtrlRecord{&CHMICtrlChar::Create,
                   [](CHMILayoutBuilder& b) { CHMICtrlChar::WriteRecord(b, nullptr, 0, 0); }}
        .Write(builder, x, y);
    builder.S32(port);
}

bool CLCDCrsBtnSelDstFx::GetSourceText(std::span<char> text, CTargetCh& channel)
{
    // A negative result means no channel takes this port as its source. Channel 4 prints CH5 IN.
    const int ch = FindChannelWithSource(*this, m_port);
    if (ch < 0 || text.empty()) {
        return false;
    }
    (void)std::snprintf(text.data(), text.size(), "%s%d %s", "CH", ch + 1, "IN");
    channel = CTargetCh(CTargetCh::kCh, ch);
    return true;
}

void CLCDCrsBtnSelDstFx::SelectUnit()
{
    // Port 97 gives offset 3, so unit 1 and side 1. A port below 94 selects nothing.
    const int offset = m_port - insert_point::kFirstFxOutPort;
    if (offset >= 0) {
        (void)GetTargetFxServer().Set(offset / 2, offset & 1, true);
    }
}

CLCDPanePrmBlkRackFxDst::CLCDPanePrmBlkRackFxDst(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent), m_unit(HMIReadU8(stream))
{
    BindSources();
}

void CLCDPanePrmBlkRackFxDst::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::uint8_t unit)
{
    // The pane is a fixed 122 x 88 block with no layout and no draw script, and the unit byte
    // follows.
    CLCDPanePrmBlk::WriteRecord(builder, x, y, 122, 88, static_cast<const CHMILayout*>(nullptr),
                                static_cast<const SHMIDrawScript*>(nullptr));
    builder.U8(unit);
}

int CLCDPanePrmBlkRackFxDst::GetUnit() const
{
    // kSelectedUnit makes the pane follow the selected effect unit.
    return m_unit == kSelectedUnit ? GetTargetFxServer().GetTarget() : m_unit;
}

void CLCDPanePrmBlkRackFxDst::BindSources()
{
    (void)m_left.BindAddress(FxPrmAddress(GetUnit(), prm::kUnitSource, 0));
    (void)m_right.BindAddress(FxPrmAddress(GetUnit(), prm::kUnitSource, 1));
}

std::int32_t CLCDPanePrmBlkRackFxDst::GetMode()
{
    // Bit 0 is set when the L source is an AUX output and bit 1 when the R source is. Left 43 and
    // right 5 give mode 1.
    return (insert_point::IsAuxOutput(m_left.Read()) ? 1 : 0) | (insert_point::IsAuxOutput(m_right.Read()) ? 2 : 0);
}

void CLCDPanePrmBlkRackFxDst::WriteButtons()
{
    CHMILayoutBuilder b;
    // The unit comes from the left listener's bound address. Unit 1 gives ports 96 and 97 at y 12
    // and 49, and a unit of kUnits or more gets no buttons.
    const int unit = UnitOf(m_left.GetAddress());
    if (unit < CTargetRack::kUnits) {
        const std::int32_t port = insert_point::kFirstFxOutPort + 2 * unit;
        if ((m_shownMode & 1) != 0) {
            b.Add<CLCDCrsBtnSelDstFx>(std::int16_t{12}, std::int16_t{12}, port);
        }
        if ((m_shownMode & 2) != 0) {
            b.Add<CLCDCrsBtnSelDstFx>(std::int16_t{12}, std::int16_t{49}, port + 1);
        }
    }
    b.End();
    b.BuildInto(m_buttons);
}

// Mode 0 shows no buttons at all.
const CHMILayout* CLCDPanePrmBlkRackFxDst::GetLayoutScript() const { return m_shownMode != 0 ? &m_buttons : nullptr; }

void CLCDPanePrmBlkRackFxDst::ReadProperties(CHMIPaneStream& stream)
{
    // The mode and its buttons are set before the base reads its properties.
    m_shownMode = GetMode();
    WriteButtons();
    CLCDPanePrmBlk::ReadProperties(stream);
}

void CLCDPanePrmBlkRackFxDst::UpdateMode()
{
    const std::int32_t mode = GetMode();
    // Rebuilds only when the mode changed or a rebuild was forced; the force flag is cleared
    // either way.
    if (m_forced || mode != m_shownMode) {
        m_shownMode = mode;
        WriteButtons();
        const CHMIBuildContextScope nested;
        Rebuild();
    }
    m_forced = false;
}

void CLCDPanePrmBlkRackFxDst::OnRackTargetChanged()
{
    // A pane with a fixed unit ignores changes to the selection.
    if (m_unit != kSelectedUnit) {
        return;
    }
    const int before = UnitOf(m_left.GetAddress());
    BindSources();
    // A new unit forces a rebuild even when the mode stays the same, because the buttons' ports
    // depend on the unit.
    m_forced = UnitOf(m_left.GetAddress()) != before;
    UpdateMode();
}

void CLCDPanePrmBlkRackFxDst::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorBackground);
    port.FillRectXY(0, 0, Width(), Height());
    // With no AUX output source, only the background is cleared.
    if (m_shownMode == 0) {
        return;
    }
    port.SetPenColor(kLCDColorText);
    port.SetTransparentBack();
    UseFont(port, &SLCDFonts::font5x9pl);
    TextAt(port, 63, 2, "DESTINATION", true);
    UseFont(port, &SLCDFonts::font14pl);
    if ((m_shownMode & 1) != 0) {
        TextAt(port, 0, 25, "L", false);
    }
    if ((m_shownMode & 2) != 0) {
        TextAt(port, 0, 62, "R", false);
    }
}

// ---- colour buttons --------------------------------------------------------------------------

void CLCDCrsColorBtnXwBFRack::OnStateChanged()
{
    Update(*this);
    CLCDCrsColorBtnXwBF::OnStateChanged();
}

prm::Address CLCDCrsColorBtnXwBFRack::ControlAddress() const { return AddressOfControl(GetControl()); }

void CLCDCrsColorBtnXwBFRackFx::SelectUnit() { (void)SelectFxOfPrm(GetTargetFxServer(), ControlAddress(), false); }

void CLCDCrsColorBtnXwBFRackGeq::SelectUnit() { (void)SelectGeqOfPrm(GetTargetGeqServer(), ControlAddress(), false); }

void CLCDCrsColorBtnXwBFRackExtIns::SelectUnit()
{
    (void)SelectExtInsOfPrm(GetTargetExtInsServer(), ControlAddress(), false);
}

void CLCDCrsDialSPRackExtIns::OnStateChanged()
{
    Update(*this);
    CLCDCrsDialSP::OnStateChanged();
}

void CLCDCrsDialSPRackExtIns::SelectUnit()
{
    (void)SelectExtInsOfPrm(GetTargetExtInsServer(), AddressOfControl(GetControl()), false);
}

// The enable address follows the base record, and its current value is pushed into the control at
// once.
CLCDCrsColorBtnXwBFRackExtInsDummy::CLCDCrsColorBtnXwBFRackExtInsDummy(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsColorBtnXwBFRackExtIns(stream, parent)
{
    (void)BindAddress(HMIReadU32(stream));
    OnValueChanged();
}

void CLCDCrsColorBtnXwBFRackExtInsDummy::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                                     const char* label, std::uint8_t color, std::int16_t width,
                                                     std::int16_t height, prm::Address enable)
{
    // The control record carries no text, and the enable address is appended after the base
    // record.
    CLCDCrsColorBtnXwBF::WriteRecord(
        builder, x, y,
        SHMICtrlRecord{&CHMICtrlChar::Create, [](CHMILayoutBuilder& b) { CHMICtrlChar::WriteRecord(b, nullptr, 0, 1); }},
        label, color, width, height);
    builder.U32(enable);
}

// Copies the cached parameter value into the control before redrawing.
void CLCDCrsColorBtnXwBFRackExtInsDummy::OnValueChanged()
{
    (void)RefreshCache();
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetRaw(GetCache());
    }
    RequestRedraw();
}

// Uses the button's own bound enable address, not its control's.
void CLCDCrsColorBtnXwBFRackExtInsDummy::SelectUnit()
{
    (void)SelectExtInsOfPrm(GetTargetExtInsServer(), GetAddress(), false);
}

bool CLCDCrsColorBtnXwBFRackExtInsDummy::Press()
{
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return false;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    // Toggles between the ends of the range: at the low end it asks for the high end, otherwise
    // for the low end.
    return SetEnable(control->GetValueIndex() == lo ? hi : lo);
}

bool CLCDCrsColorBtnXwBFRackExtInsDummy::SetEnable(std::int32_t requested)
{
    CHMIControl* control = GetControl();
    // A lock that refuses reports this and the request stops here.
    if (control == nullptr || control->GetLock().CheckAndReport()) {
        return false;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    control->GetStepRange(lo, hi);
    const std::int32_t current = Read();
    // A request outside the range is clamped, and a request equal to the current value changes
    // nothing.
    const std::int32_t wanted = std::clamp(requested, lo, hi);
    if (wanted == current) {
        return false;
    }
    const int insert = UnitOf(GetAddress());
    const int cin = ExtInsConsolePortIndex(insert);
    // Enabling needs a check only when the insert is off. The loop stops at the first input
    // channel patched to this insert's console port, and an output patch other than -1 also counts
    // as in use.
    bool used = current != 0;
    for (int ch = 0; !used && ch < CPrmListenerInPbChSrc::kChannels; ++ch) {
        used = GetCurrentPrmRW().Get(kInputPatch | static_cast<prm::Address>(ch) << 16) == cin;
    }
    used = used || GetCurrentPrmRW().Get(kOutputPatch | static_cast<prm::Address>(ConsoleOutPatchIndex(insert)) << 16) != -1;
    // Disabling, or enabling an insert that is not in use, writes at once; otherwise a
    // confirmation is opened and ConfirmExtInsEnable writes later.
    if (current != 0 || !used) {
        (void)Write(wanted);
        return true;
    }
    std::array<char, 64> first{};
    (void)std::snprintf(first.data(), first.size(), "%s%d%s", "All assignment to CONSOLE IN/OUT ", cin - 79,
                        " will be cleared.");
    CUIMsgWinReqConfirm request(first.data(), "Do you want to enable it?");
    request.buttonLabel = "ENABLE";
    // The enable address goes with the request so that the callback knows which parameter to
    // write.
    request.argument = static_cast<std::intptr_t>(GetAddress());
    request.onOK = &ConfirmExtInsEnable;
    return request.Open(dynamic_cast<CHMIWindow*>(GetRoot()));
}

bool ConfirmExtInsEnable(std::intptr_t address, CHMIFKeyCmdr* commander)
{
    // Nothing is written unless the store accepts flags and closing the window succeeds. The write
    // then sets the value to 1 with kAllFlags.
    auto* store = dynamic_cast<CPrmFlagRW*>(&GetCurrentPrmRW());
    if (store == nullptr || !CloseWindowFKeyCallback(address, commander)) {
        return false;
    }
    (void)SetPrmWithFlags(*store, static_cast<prm::Address>(address), 1, kAllFlags);
    return true;
}

CLCDPanePrmBlkRackExtIns::CLCDPanePrmBlkRackExtIns(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent)
{
    (void)BindAddress(ExtInsParamAddress(HMIReadU8(stream), prm::kExtInsEnable));
    (void)RefreshCache();
    // Shrinks the pane by 3 on each side: (0, 0, 100, 50) becomes (3, 3, 97, 47).
    SRect16 r = GetRect();
    SetRect({static_cast<std::int16_t>(r.left + 3), static_cast<std::int16_t>(r.top + 3),
             static_cast<std::int16_t>(r.right - 3), static_cast<std::int16_t>(r.bottom - 3)});
}

void CLCDPanePrmBlkRackExtIns::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::int16_t width, std::int16_t height, const CHMILayout* layout,
                                           std::uint8_t insert)
{
    // The insert byte follows the base record and is read by the constructor.
    CLCDPanePrmBlk::WriteRecord(builder, x, y, width, height, layout, static_cast<const SHMIDrawScript*>(nullptr));
    builder.U8(insert);
}

CLCDPaneRackExtInsInfo::CLCDPaneRackExtInsInfo(CDataStream& stream, CHMIPane* parent, const char* label)
    : CHMIPaneCtrlHolder(stream, parent), m_label(label)
{
    SetSize(120, 42);
}

void CLCDPaneRackExtInsInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorText);
    port.SetTransparentBack();
    UseFont(port, &SLCDFonts::font14pl);
    // The label and the port name are drawn centred above the pane's own area, at y -32 and -16.
    TextAt(port, 60, -32, m_label, true);
    port.MoveTo(60, -16);
    DrawPortName(port);
}

namespace {

void DrawNamedPort(CHMIGraphPort& port, RackPortNamer namer, CHMIControl* control)
{
    std::string text;
    // Nothing is drawn when there is no namer or control, or when the namer returns false.
    if (namer != nullptr && control != nullptr && namer(control->GetRaw(), text)) {
        port.DrawStringCentered(text.c_str());
    }
}

} // namespace

// The send shows an output port name and the return shows an input port name.
void CLCDPaneRackExtInsSendInfo::DrawPortName(CHMIGraphPort& port) { DrawNamedPort(port, g_outputNamer, GetControl()); }
void CLCDPaneRackExtInsRtnInfo::DrawPortName(CHMIGraphPort& port) { DrawNamedPort(port, g_inputNamer, GetControl()); }

// ---- FX info pane ------------------------------------------------------------------------------

CLCDPaneRackFxInfo::CLCDPaneRackFxInfo(CDataStream& stream, CHMIPane* parent) : CLCDPaneVImgBtn(stream, parent)
{
    SetSize(kWidth, kHeight);
    for (int i = 0; i < kNameLength; ++i) {
        // Each of the twelve listeners is attached to this pane, and BindName points them at the
        // unit.
        m_name.push_back(std::make_unique<CPrmListener>(static_cast<CHMIPane*>(this)));
    }
    BindName();
}

CLCDCrsRackFxInfo::CLCDCrsRackFxInfo(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneRackFxInfo(stream, parent), CLCDCursorFrame(this, this)
{
    SetTargetCursor(this);
    HMIBuildContext().pane = this;
    // The highlight stands clear of the pane's own LCD frame drawing.
    SetMargins({-kHighlightGrowth, -kHighlightGrowth, kHighlightGrowth, kHighlightGrowth});
}

void CLCDPaneRackFxInfo::BindName()
{
    // Listener i watches parameter 0, sub-index i, of the control's unit.
    for (int i = 0; i < kNameLength; ++i) {
        (void)m_name[static_cast<std::size_t>(i)]->BindAddress(FxPrmAddress(GetUnit(), 0, i));
    }
}

int CLCDPaneRackFxInfo::GetUnit() const { return UnitOf(AddressOfControl(GetControl())); }

void CLCDPaneRackFxInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetPenColor(kLCDColorDarkPaneBack);
    port.FillRectXY(0, 0, Width(), Height());
    port.SetPenColor(kLCDColorDimText);
    port.SetTransparentBack();
    CHMIControl* control = GetControl();
    // A missing control reads as -1, and any negative type draws NONE.
    const std::int32_t type = control != nullptr ? control->GetRaw() : -1;
    if (type < 0) {
        TextAt(port, Width() / 2, 6, "NONE", true);
        return;
    }
    DrawFxPictogram(port, FxTypeCategory(type));
    std::array<char, kNameLength + 1> name{};
    // The pictogram is drawn even when the unit name cannot be read, but the name and type name
    // are then left out.
    if (!FxUnitName(name, GetUnit())) {
        return;
    }
    TextAt(port, Width() / 2, 6, name.data(), true);
    TextAt(port, Width() / 2, 58, FxTypeName(type), true);
}

bool CLCDCrsRackFxInfo::OnKeyDown(std::int32_t key)
{
    if (key == kEnterKey) {
        // Enter opens the library, and other keys go to the cursor base.
        return OpenLibrary();
    }
    return CHMICursor::OnKeyDown(key);
}

void CLCDCrsRackFxInfo::OnClick()
{
    FocusOwnerPane();
    (void)OpenLibrary();
}

void CLCDCrsRackFxInfo::OnStateChanged()
{
    Update(*this);
    CLCDCursorFrame::OnStateChanged();
}

void CLCDCrsRackFxInfo::SelectUnit()
{
    (void)SelectFxOfPrm(GetTargetFxServer(), AddressOfControl(GetControl()), false);
}

bool CLCDCrsRackFxInfo::OpenLibrary()
{
    // Returns false while no opener is set.
    return g_fxLibrary != nullptr && g_fxLibrary(-1, dynamic_cast<CHMIWindow*>(GetRoot()));
}

namespace {

// The 5 x 5 marker: a solid diamond, each row a span [from, to] of x.
constexpr std::array<std::array<std::int8_t, 2>, 5> kMarker = {{{2, 2}, {1, 3}, {0, 4}, {1, 3}, {2, 2}}};

// Draws one horizontal span per row, so at (9, 25) the marker covers x 9 to 13 and y 25 to 29.
void Marker(CHMIGraphPort& port, int x, int y)
{
    for (std::size_t row = 0; row < kMarker.size(); ++row) {
        const int yy = y + static_cast<int>(row);
        port.DrawLine(x + kMarker[row][0], yy, x + kMarker[row][1], yy);
    }
}

void Box(CHMIGraphPort& port, int l, int t, int r, int b) { port.FrameRectXY(l, t, r, b); }

} // namespace

void DrawFxPictogram(CHMIGraphPort& port, int category)
{
    // Category 0 draws two input lines joined by a vertical and a small closed shape feeding one
    // line at y 36; every other category draws two straight input lines. The middle is two boxes
    // for category 2, a box over a line for category 3, and one tall box otherwise. Every category
    // draws the same two output lines with markers at x 93.
    if (category == 0) {
        port.DrawLine(14, 27, 24, 27);
        port.DrawLine(14, 46, 24, 46);
        port.DrawLine(25, 27, 25, 46);
        port.DrawLine(23, 33, 27, 33);
        port.DrawLine(23, 39, 27, 39);
        port.DrawLine(22, 34, 22, 38);
        port.DrawLine(28, 34, 28, 38);
        port.DrawLine(23, 36, 32, 36);
        Marker(port, 9, 25);
        Marker(port, 9, 44);
    } else {
        port.DrawLine(14, 29, 32, 29);
        port.DrawLine(14, 45, 32, 45);
        Marker(port, 9, 27);
        Marker(port, 9, 43);
    }
    if (category == 2) {
        Box(port, 33, 23, 74, 36);
        Box(port, 33, 39, 74, 52);
    } else if (category == 3) {
        Box(port, 33, 23, 74, 36);
        port.DrawLine(33, 45, 74, 45);
    } else {
        Box(port, 33, 23, 74, 52);
    }
    port.DrawLine(74, 29, 93, 29);
    port.DrawLine(74, 45, 93, 45);
    Marker(port, 93, 27);
    Marker(port, 93, 43);
}

// ---- GEQ thumbnail and link bracket -------------------------------------------------------------

CLCDPanePrmBlkGeqPeq::CLCDPanePrmBlkGeqPeq(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), m_unit(HMIReadU8(stream))
{
    (void)m_link.BindAddress(GeqPairLinkAddress(m_unit));
    (void)BindAddress(GeqParamAddress(m_unit, 1, 0));
    (void)m_curve.BindAddress(GeqParamAddress(m_unit, 2, 0));
}

// The link listener keeps its address; only the type and curve parameters are bound again before
// the refresh.
void CLCDPanePrmBlkGeqPeq::Rebind()
{
    (void)BindAddress(GeqParamAddress(m_unit, 1, 0));
    (void)m_curve.BindAddress(GeqParamAddress(m_unit, 2, 0));
    Refresh();
}

void CLCDPanePrmBlkGeqPeq::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                       const CHMILayout* faders, const CHMILayout* peq, std::uint8_t unit)
{
    // The pane is a fixed 279 x 43, with the fader layout first and the PEQ layout as its second
    // layout.
    CLCDPanePrmBlk::WriteRecord(builder, x, y, 279, 43, faders, peq);
    builder.U8(unit);
}

std::int32_t CLCDPanePrmBlkGeqPeq::GetMode()
{
    constexpr std::int32_t kGeqType = 12;
    // Mode 0 unless parameter 1 reads kGeqType; then curve 0 gives mode 1, curve 1 mode 2, and any
    // other value 0.
    if (Read() != kGeqType) {
        return 0;
    }
    const std::int32_t curve = m_curve.Read();
    return curve == 0 ? 1 : curve == 1 ? 2 : 0;
}

const CHMILayout* CLCDPanePrmBlkGeqPeq::GetLayoutScript() const { return LayoutOfTwoModes(); }

CLCDPaneRackPeqGraph::CLCDPaneRackPeqGraph(CDataStream& stream, CHMIPane* parent) : CLCDPanePEQGraphS(stream, parent)
{
    // The unit is handed to every band before the bands are bound.
    const int unit = HMIReadU8(stream);
    for (CPrmListenersPeqGeq& band : m_bands) {
        band.SetUnit(unit);
    }
    (void)BindAddress(GeqPairLinkAddress(unit));
    BindBands();
}

void CLCDPaneRackPeqGraph::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t unit)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(unit);
}

void CLCDPaneRackPeqGraph::BindBands()
{
    // Every band reports to m_changed, so a change in any band's parameters reaches it.
    for (int b = 0; b < kBands; ++b) {
        Band(b).BindBand(b, &m_changed);
    }
}

void CLCDPaneRackPeqGraph::GetBandParams(int band, SPEQBandParams& params) { ReadBand(Band(band), params); }

void CLCDPaneRackPeqGraph::OnValueChanged()
{
    // A change of the pair's link binds every band again before the curves are redrawn.
    BindBands();
    UpdateCurves();
}

void CLCDPaneRackGeqLinkInfo::DrawSelf(CHMIGraphPort& port)
{
    CHMIControl* control = GetControl();
    // The bracket uses the text colour when the link control's index is nonzero and the unlinked
    // colour otherwise. It is a bar at y 43-46, two vertical pieces at x 40-43, and a bar at y
    // 133-137.
    port.SetPenColor(control != nullptr && control->GetValueIndex() != 0 ? kLCDColorText : kLCDColorUnlinkedText);
    port.FillRectXY(1, 43, 40, 46);
    port.FillRectXY(40, 43, 43, 70);
    port.FillRectXY(40, 110, 43, 137);
    port.FillRectXY(1, 133, 40, 137);
}

// ---- row labels -------------------------------------------------------------------------------

void DrawRackUnitLabel(CHMIGraphPort& port, const char* kind, int unit)
{
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), "%3s%1d", kind, unit + 1);
    port.SetPenColor(kLCDColorText);
    port.SetTransparentBack();
    UseFont(port, &SLCDFonts::font20p);
    TextAt(port, 34, 36, text.data(), true);
}

void DrawFxRowLabel(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t unit) { DrawRackUnitLabel(port, "FX", unit); }

void DrawGeqRowLabel(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t unit)
{
    DrawRackUnitLabel(port, "GEQ", unit);
}

void DrawExtInsRowLabel(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t unit)
{
    port.SetPenColor(kLCDColorText);
    port.SetTransparentBack();
    UseFont(port, &SLCDFonts::font20p);
    TextAt(port, 34, 27, "EXT", true);
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), "%2s%1d", "FX", unit + 1);
    TextAt(port, 34, 51, text.data(), true);
}

/*
 * Provides the shared state and panes that the KP-9 setup popups use, along with their soft-key
 * actions. One blink switch is shared by both indicator panes, each of which sends unit command 4
 * to its unit on every change and follows that unit when it changes. A shared arrange row is set
 * by the number pane and read by ArrangeUnit. The name entry fixes its unit when it loads and
 * writes back to that unit. The Ask functions open a confirmation whose OK runs the matching
 * action, and each action closes the popup through CloseWindowFKeyCallback.
 */
#include "console/screens/kp9/ZKT09SetupPopups.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZKT09PrmRW.h"
#include "console/kp9/ZKT09Image.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Manager.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The blink switch is bound by every indicator pane through BindVariable. The arrange row is
// written by the number pane and consumed by ArrangeUnit.
constinit char g_blinkSwitch = 0;
constinit std::int16_t g_arrangeRow = 0;

// Goes from the control's holder to that pane's root window, and gives null if any step fails.
CHMIWindow* WindowOf(CHMIControl* control)
{
    auto* pane = control != nullptr ? dynamic_cast<CHMIPane*>(control->GetHolder()) : nullptr;
    return pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
}

// The unit's 8 name characters, trailing blanks removed, the first kept.
std::string UnitName(const SZKT09Unit& unit)
{
    std::string name;
    for (int i = 0; i < kp9::kUnitNameLength; ++i) {
        // Each character is read from its own name parameter, and a 0 becomes a blank. For
        // example, "AB" followed by six zeros reads as "AB" plus six blanks, and trimming leaves
        // "AB".
        const std::int32_t c = GetCurZKT09PrmRW().Get(ZKT09ControlAddress(kp9::kUnitName, unit.port, unit.unit, i));
        name.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    while (name.size() > 1 && name.back() == ' ') name.pop_back();
    return name;
}

} // namespace

char& ZKT09BlinkSwitch() noexcept { return g_blinkSwitch; }
std::int16_t& ZKT09ArrangeRow() noexcept { return g_arrangeRow; }

SZKT09Unit SelectedZKT09Unit()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // With no server the result is the default {-1, -1}, which IsValid rejects.
    return server != nullptr ? SZKT09Unit{server->GetPort(), server->GetUnit()} : SZKT09Unit{};
}

// The monitor is a port-B unit whatever port is selected.
SZKT09Unit EngMonZKT09Unit() { return SZKT09Unit{kp9::kPortB, GetZKT09EngMonUnit()}; }

// ---- the blink indicator ---------------------------------------------------------------------

CLCDPaneZKT09Indicator::CLCDPaneZKT09Indicator(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CPrmListenerVar<char>(this), CZKT09IndicatorListener(GetTargetZKT09Server())
{
    // Binding to the shared switch means a change made from either NAME EDIT popup reaches every
    // live indicator through OnValueChanged.
    BindVariable(&g_blinkSwitch);
}

CLCDPaneZKT09Indicator::~CLCDPaneZKT09Indicator()
{
    // A unit left blinking is stopped when the pane goes away. The switch keeps its value, so
    // ReadProperties starts the blink again at the next opening.
    if (Read() != 0) SendBlink(0);
}

void CLCDPaneZKT09Indicator::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // The unit is fixed only after the stream is read, and the blink resumes at once when the
    // switch is already on.
    m_unit = GetIndicatorUnit();
    if (Read() != 0) SendBlink(1);
}

void CLCDPaneZKT09Indicator::SendBlink(std::int32_t value)
{
    // Nothing is sent for an invalid unit, or when the target refuses the port and unit.
    if (!m_unit.IsValid()) return;
    CTargetZKT09 target;
    if (target.SetPortAndUnit(m_unit.port, m_unit.unit)) target.SendIndicator(value);
}

void CLCDPaneZKT09Indicator::Reidentify()
{
    const SZKT09Unit now = GetIndicatorUnit();
    // If the unit is unchanged, nothing happens. If the switch is off, the new unit is only
    // remembered. If it is on, the old unit is told 0 before the new unit is told 1.
    if (now == m_unit) return;
    if (Read() == 0) {
        m_unit = now;
        return;
    }
    SendBlink(0);
    m_unit = now;
    SendBlink(1);
}

void CLCDPaneZKT09Indicator::OnIndicator(int port, int unit, std::int32_t value)
{
    // The switch is changed only for this pane's unit and only when the reported value differs
    // from it.
    if (SZKT09Unit{port, unit} == m_unit && value != Read()) (void)Write(value);
}

// This pane listens to target changes as well, and its OnTargetChanged calls Reidentify when the
// selected unit moves.
CLCDPaneSelZKT09Indicator::CLCDPaneSelZKT09Indicator(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09Indicator(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server())
{
}

// The watch follows the engineer's monitor address, and any change makes the pane call Reidentify.
CLCDPaneEngMonZKT09Indicator::CLCDPaneEngMonZKT09Indicator(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09Indicator(stream, parent)
{
    (void)m_watch.BindAddress(kp9::kEngMonUnit);
}

// The same address drives this pane's redraw, so the versions shown follow the monitor unit.
CLCDPaneEngMonZKT09VersionBase::CLCDPaneEngMonZKT09VersionBase(CDataStream& stream, CHMIPane* parent,
                                                               const char* label, int offset)
    : CLCDPaneZKT09Version(stream, parent, label, offset)
{
    (void)m_watch.BindAddress(kp9::kEngMonUnit);
}

// ---- names -----------------------------------------------------------------------------------

void CLCDCrsZKT09NameEdit::LoadText(char* buffer, int length)
{
    // The unit is fixed here, and Store writes to it even if the selection changes later. An
    // invalid unit yields an all-blank entry.
    m_unit = Identify();
    const std::string name = m_unit.IsValid() ? UnitName(m_unit) : std::string();
    for (int i = 0; i < length; ++i) {
        buffer[i] = i < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(i)] : ' ';
    }
}

bool CLCDCrsZKT09NameEdit::Store()
{
    if (!m_unit.IsValid()) return false;
    // The buffer holds one character more than the name and starts zeroed. Null characters are
    // stored as blanks.
    std::array<char, kp9::kUnitNameLength + 1> text{};
    GetText(text.data(), static_cast<int>(text.size()));
    bool written = false;
    for (int i = 0; i < kp9::kUnitNameLength; ++i) {
        const char c = text[static_cast<std::size_t>(i)] == '\0' ? ' ' : text[static_cast<std::size_t>(i)];
        const prm::Address address = ZKT09ControlAddress(kp9::kUnitName, m_unit.port, m_unit.unit, i);
        // SetClamped sits left of the ||, so every character is written even after one write has
        // already succeeded.
        written = GetCurZKT09PrmRW().SetClamped(address, c) || written;
    }
    return written;
}

// ---- the arrange destination -----------------------------------------------------------------

CLCDCrsSelZKT09Number::CLCDCrsSelZKT09Number(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneSelZKT09Number(stream, parent), CLCDCursorFrame(this, nullptr)
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // A negative port or row is raised to 0. The start row is published to the arrange row at
    // once, so ArrangeUnit uses the shown row even if the user never steps.
    m_port = server != nullptr ? std::max(server->GetPort(), 0) : 0;
    m_value = std::max(GetRow(), 0);
    g_arrangeRow = static_cast<std::int16_t>(m_value);
}

bool CLCDCrsSelZKT09Number::StepValue(std::int32_t step, std::int32_t /*extra*/)
{
    // The value is clamped to the rows of m_port's list, and an empty list consumes the step
    // without changing it. For example, with value 2, count 4 and step +3: wanted is 5, the value
    // becomes 3, the arrange row becomes 3, and OnValueLimit gets 2.
    const int count = CTargetZKT09List(m_port).GetCount();
    if (count <= 0) return true;
    const int wanted = m_value + step;
    const int value = std::clamp(wanted, 0, count - 1);
    if (value != m_value) {
        m_value = value;
        g_arrangeRow = static_cast<std::int16_t>(value);
        RequestRedraw();
    }
    if (value != wanted) OnValueLimit(wanted - value);
    return true;
}

bool CLCDCrsSelZKT09Number::OnKeyDown(std::int32_t key)
{
    // The cursor frame sees the key first. Only a key that the key manager maps to a step
    // direction then reaches StepValue.
    if (CLCDCursorFrame::OnKeyDown(key)) return true;
    CHMIKeyManager* keys = GetCurrentKeyManager();
    std::int32_t step = 0;
    if (keys == nullptr || !keys->GetStepDirection(key, step)) return false;
    return StepValue(step, 0);
}

void CLCDCrsSelZKT09Number::OnStateChanged()
{
    CLCDCursorFrame::OnStateChanged();
    RequestRedraw();
}

void CLCDCrsSelZKT09Number::OnTargetChanged()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    // Only the port is refreshed here. m_value is not re-clamped to the new port's list until the
    // next step.
    if (server != nullptr) m_port = std::max(server->GetPort(), 0);
    RequestRedraw();
}

void CLCDCrsSelZKT09Number::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    // The number is drawn in highlight colours only while the pane has focus.
    const bool active = GetHighlightState() == kFocused;
    port.SetColors(active ? kLCDColorTextOnLight : kLCDColorText, active ? kHighlightColor : kLCDColorListBack);
    port.EraseRect(GetSizeRect());
    port.MoveTo(ZKT09ListNumberX(m_value, kInset), 0);
    port.DrawString(ZKT09ListNumberText(m_value).c_str());
}

CHMIControl* CUICtrlPrmSelZKT09Dummy::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The new control's ownership passes to the caller as a raw pointer.
    return std::make_unique<CUICtrlPrmSelZKT09Dummy>(stream, holder).release();
}

// ---- actions ---------------------------------------------------------------------------------

CHMIWindow* ZKT09KeyOwner(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetOwnerWindow() : nullptr; }

bool ResetSelectedZKT09Sections(std::uint32_t sections, bool wholeImage)
{
    const SZKT09Unit unit = SelectedZKT09Unit();
    CZKT09Model* model = GetZKT09Model();
    // The image buffer is kUnitImageSize bytes. It returns false without a model, without a valid
    // selected unit, or when the copy fails. The result of ResetZKT09Sections is ignored, and the
    // return value comes from the write back.
    std::vector<std::uint8_t> image(kp9::kUnitImageSize);
    if (model == nullptr || !unit.IsValid() || !model->Current().CopyUnitImage(unit.port, unit.unit, image.data())) {
        return false;
    }
    (void)ResetZKT09Sections(image.data(), sections);
    return wholeImage ? model->Current().SetUnitImage(unit.port, unit.unit, image.data())
                      : model->Current().SetMixPart(unit.port, unit.unit, image.data());
}

namespace kp9_setup {

void AskPhones(CHMIControl* control, std::int32_t /*index*/)
{
    // The question text is built once and kept for later calls. The confirmation opens over the
    // control's window, or over null when none is found.
    static CConfirmMsgCreater question("change to PHONES", nullptr, false);
    CUIMsgWinReqConfirm request("PHONES includes Ambient Mic that may cause feedback.", question.Build());
    request.buttonLabel = "CHANGE";
    request.onOK = &WritePhones;
    (void)request.Open(WindowOf(control));
}

bool WritePhones(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    const SZKT09Unit unit = SelectedZKT09Unit();
    if (!unit.IsValid()) return false;
    return GetCurZKT09PrmRW().SetClamped(ZKT09OnUnit(kp9::kLineOutSource, unit.port, unit.unit), kp9::kLineOutPhones);
}

bool AskResetPreferences(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    static CConfirmMsgCreater question("Reset", nullptr, false);
    CUIMsgWinReqConfirm request("This resets the Preference settings.", question.Build());
    request.buttonLabel = "RESET";
    request.onOK = &ResetPreferences;
    return request.Open(ZKT09KeyOwner(commander));
}

bool ResetPreferences(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    (void)CloseWindowFKeyCallback(0, commander);
    // Preferences are reset by writing the unit's whole image back, not only its mix part.
    return ResetSelectedZKT09Sections(zkt09::kSectionPrefs, true);
}

bool AskReleaseEngMon(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    // When the selected unit is on port A, the key does nothing and still returns true. With no
    // valid monitor there is nothing to name, so the release runs without asking.
    if (SelectedZKT09Unit().port != kp9::kPortB) return true;
    const SZKT09Unit monitor = EngMonZKT09Unit();
    if (!monitor.IsValid()) return ReleaseEngMon(argument, commander);
    const std::string first = "Are you sure you want to Release \"" + UnitName(monitor) + "\"";
    CUIMsgWinReqConfirm request(first.c_str(), "from ENGINEER'S MONITOR");
    request.buttonLabel = "RELEASE";
    request.onOK = &ReleaseEngMon;
    return request.Open(ZKT09KeyOwner(commander));
}

bool ReleaseEngMon(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The port is checked again when OK is pressed. Outside port B the popup is only closed.
    if (SelectedZKT09Unit().port != kp9::kPortB) return CloseWindowFKeyCallback(0, commander);
    return SetZKT09EngMonUnit(kp9::kEngMonReleased, commander);
}

bool StoreUnitName(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = ZKT09KeyOwner(commander);
    auto* entry = window != nullptr ? dynamic_cast<CLCDCrsZKT09NameEdit*>(FindNameEditPane(window)) : nullptr;
    // The popup closes even when no name entry is found or nothing is written. The return value
    // reports only whether a name character was stored.
    const bool written = entry != nullptr && entry->Store();
    (void)CloseWindowFKeyCallback(argument, commander);
    return written;
}

bool ArrangeUnit(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    const SZKT09Unit unit = SelectedZKT09Unit();
    // The selected unit moves to the shared arrange row in its own port's list, and the popup
    // closes whatever the result.
    const bool moved = unit.IsValid() && CTargetZKT09List(unit.port).MoveUnit(g_arrangeRow, unit.unit);
    (void)CloseWindowFKeyCallback(argument, commander);
    return moved;
}

} // namespace kp9_setup

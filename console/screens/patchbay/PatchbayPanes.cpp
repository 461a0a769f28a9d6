/*
 * Builds the patchbay screen's panes: cross-point matrix frames, heading lists for rows and
 * columns, matrix lines, CURRENT ASSIGN boxes, bank-select keys and a row of level meters, all
 * reading the shared bank from GetBankSelect/GetPortBankSelect. Pressing a cross point fills
 * g_pending with the bank row, the new value (-1 to unpatch), the insert to switch off and the
 * line's address. It then starts a chain: ConfirmExtFx* may ask to disable an enabled EXT FX
 * insert, ConfirmReassign* may ask before moving an existing assignment, and WritePendingPatch
 * writes the store. Each step closes the popup that called it and moves on through onOK, so
 * g_pending must stay put until the chain ends. g_saved keeps one scroll position per saved list
 * so it survives pane rebuilds.
 */
#include "console/screens/patchbay/PatchbayPanes.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPaneScrollList.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/params/UserRights.h"
#include "console/routing/PBBankLayout.h"
#include "console/routing/PBPortNames.h"
#include "console/surface/CLCDFramePanes.h"

#include <array>
#include <cstdio>
#include <memory>

using namespace matrix_grid;

namespace {

constexpr int kConsoleBank = CPBPortBank::kConsole;
// The CONSOLE ports 84 to 87 double as the four EXT FX insert ports: port 84 is insert 0 and port
// 87 is insert 3.
constexpr int kFirstInsertPort = 84;
constexpr int kInsertCount = 4;
// Offset from a row's origin to its strip name; DrawItem draws the name 2 pixels left of it.
constexpr int kRowNameX = 62;
constexpr int kNameBoxX = 51;
constexpr int kNameBoxY = 1;
constexpr int kMainNumberGap = 5;
constexpr int kPortTextGap = 4;
constexpr int kHeadingTextGap = 1;

// Indexed by EPBSavedList; static, so a list's position outlives its pane.
constinit std::array<SHMIScrollMemory, 4> g_saved{{{0, 0}, {0, 0}, {0, 0}, {0, 0}}};
// Filled by a cross-point press and read by each step of the confirmation chain.
constinit SPBPendingPatch g_pending{};

// If no fonts are available, the port keeps its current font.
void UseFont14(CHMIGraphPort& port)
{
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
}

// A text whose blanks are drawn as gaps of their own width ("D OUT").
void DrawSpacedText(CHMIGraphPort& port, const char* text, int gap)
{
    // Collects a word up to each blank or the end, draws it, and moves right by `gap` per blank.
    // With "D OUT" and gap 4, it draws "D", moves 4, draws "OUT", then stops at the terminator.
    // Two blanks in a row draw an empty word and add two gaps.
    std::string word;
    for (const char* c = text;; ++c) {
        if (*c != ' ' && *c != '\0') {
            word += *c;
            continue;
        }
        port.DrawString(word.c_str());
        word.clear();
        if (*c == '\0') return;
        port.Move(gap, 0);
    }
}

// Closes the message popup a soft key belongs to.
void CloseCaller(CHMIFKeyCmdr* commander)
{
    // The commander is null when a chain step is called directly rather than from a popup button;
    // then there is nothing to close.
    if (commander != nullptr) (void)CloseWindowFKeyCallback(0, commander);
}

// The insert (0-3) that a CONSOLE port of either kind serves while it is on; -1 otherwise.
int EnabledInsertOfPort(int port)
{
    // For example, port 86 gives n = 2 and port 88 gives n = 4, which is out of range, so -1.
    const int n = port - kFirstInsertPort;
    if (n < 0 || n >= kInsertCount) return -1;
    // A nonzero insert switch counts as on.
    return GetCurrentPrmRW().Get(patchbay::ExtInsertSwitch(n)) != 0 ? n : -1;
}

bool AskToDisableInsert(const std::string& portName, int insert, CUIMsgWinRequest::Callback next)
{
    // Text longer than 95 characters is cut off by snprintf.
    std::array<char, 96> line{};
    (void)std::snprintf(line.data(), line.size(), "%s is used for EXT FX%d.", portName.c_str(), insert + 1);
    // Recorded before the popup opens, so WritePendingPatch also switches the insert off later. A
    // cancelled request leaves it set, but the next press overwrites all of g_pending.
    g_pending.extInsert = static_cast<std::int16_t>(insert);
    CUIMsgWinReqCaution request(line.data(), "Do you want to disable it?");
    request.buttonLabel = "DISABLE";
    request.onOK = next;
    return request.Open();
}

bool AskToReassign(const std::string& what, const std::string& port)
{
    std::array<char, 96> line{};
    (void)std::snprintf(line.data(), line.size(), "%s is already assigned to %s.", what.c_str(), port.c_str());
    CUIMsgWinReqConfirm request(line.data(), "Do you want to change the assignment?");
    request.buttonLabel = "ASSIGN";
    // OK writes the pending patch directly; nothing further is asked.
    request.onOK = &WritePendingPatch;
    return request.Open();
}

bool NeedsNoQuestion(std::int32_t current)
{
    // -1 means nothing is assigned yet, and a zero kConfirmPatchbay right turns off the question,
    // so either case writes at once.
    return current == -1 || user_rights::Read(patchbay::kConfirmPatchbay) == 0;
}

// The input column of a bank row; -1 for rows beyond the bank.
int InputPortOfRow(int row) { return GetPortBankSelect().GetPortNumber(row); }

} // namespace

// Returns the scroll memory slot for `list`; a pane built later with the same list resumes there.
SHMIScrollMemory& PatchbaySavedPosition(EPBSavedList list) noexcept
{
    return g_saved[static_cast<std::size_t>(list)];
}

SPBPendingPatch& PendingPatch() noexcept { return g_pending; }

// === confirmation chain ======================================================================

bool WritePendingPatch(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Writes newValue (-1 unpatches) to the line's address and then, if the chain recorded one,
    // sets that insert's switch to 0. It always returns true.
    CloseCaller(commander);
    // The store's clamped write: clamp, checkers, forward and notify (flags 15).
    CPrmRW& store = GetCurrentPrmRW();
    (void)store.SetClamped(g_pending.address, g_pending.newValue);
    if (g_pending.extInsert >= 0) {
        (void)store.SetClamped(patchbay::ExtInsertSwitch(g_pending.extInsert), 0);
    }
    return true;
}

bool ConfirmReassignInput(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CloseCaller(commander);
    // The line's current assignment: a port number on the input side.
    const std::int32_t current = GetCurrentPrmRW().Get(g_pending.address);
    // For example, a line that is still unpatched (-1) is written without any question.
    if (NeedsNoQuestion(current)) return WritePendingPatch(0, nullptr);
    std::string port;
    (void)GetInputPortLongName(current, port);
    // Names the input channel of the pending row and the port it currently uses.
    return AskToReassign(MakeInputChTarget(g_pending.bankRow).GetName(), port);
}

bool ConfirmReassignOutput(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CloseCaller(commander);
    const std::int32_t current = GetCurrentPrmRW().Get(g_pending.address);
    if (NeedsNoQuestion(current)) return WritePendingPatch(0, nullptr);
    std::string source;
    (void)GetOutputSourceName(FindOutputSourceIndex(current), source);
    std::string port;
    (void)GetOutputPortLongName(GetPortBankSelect().GetOutputPortNumber(g_pending.bankRow), port);
    return AskToReassign(source, port);
}

bool ConfirmExtFxInput(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CloseCaller(commander);
    // Unpatching can never take away an insert, so it goes straight to the write.
    if (g_pending.newValue == -1) return WritePendingPatch(0, nullptr);
    // Only ports in the CONSOLE bank can be insert ports.
    const int insert = GetPortBankSelect().GetBank() == kConsoleBank ? EnabledInsertOfPort(g_pending.newValue) : -1;
    if (insert < 0) return ConfirmReassignInput(0, nullptr);
    std::string name;
    (void)GetInputPortLongName(g_pending.newValue, name);
    // After DISABLE, the reassignment question comes next.
    return AskToDisableInsert(name, insert, &ConfirmReassignInput);
}

bool ConfirmExtFxOutput(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CloseCaller(commander);
    if (g_pending.newValue == -1) return WritePendingPatch(0, nullptr);
    // On the output side, the insert is found from the row's output port, not from the new value,
    // which is a source code.
    const int port = GetPortBankSelect().GetOutputPortNumber(g_pending.bankRow);
    const int insert = GetPortBankSelect().GetBank() == kConsoleBank ? EnabledInsertOfPort(port) : -1;
    if (insert < 0) return ConfirmReassignOutput(0, nullptr);
    std::string name;
    (void)GetOutputPortLongName(port, name);
    return AskToDisableInsert(name, insert, &ConfirmReassignOutput);
}

// === frames ====================================================================================

CPBCrsMatrixFrame::CPBCrsMatrixFrame(CDataStream& stream, CHMIPane* parent, prm::Address right)
    : CLCDCrsMatrixFrame(stream, parent), m_lock(right)
{}

// Editing is allowed only when m_lock.CheckAndReport() returns false.
bool CPBCrsMatrixFrame::MayEdit() { return !m_lock.CheckAndReport(); }

void CPBCrsMatrixFrame::DrawFrame(CHMIGraphPort& port)
{
    if (const CLCDFrameDraw* drawer = GetDrawer(); drawer != nullptr) drawer->Draw(port, GetLocalRect());
}

bool CPBCrsMatrixFrmInput::Execute()
{
    if (!MayEdit()) return false;
    // In the input frame, rows are input channels and columns are bank ports.
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    if (!rows.Exists() || !columns.Exists()) return false;
    // Line panes are numbered from the first visible row, so the id uses the row relative to
    // rows.first.
    auto* line = dynamic_cast<CLCDPaneMatrixLine*>(GetRoot()->FindById(LineId(rows.selected - rows.first)));
    // The press counts as handled (true) even when nothing is patched.
    if (line == nullptr || columns.selected < 0) return true;
    const int port = InputPortOfRow(columns.selected);
    if (port < 0) return true;
    // A toggle: pressing the port the line already holds gives -1 and unpatches it. For example,
    // line value 12 with column port 12 gives newValue -1; any other port gives that port. No
    // insert is recorded yet (-1).
    g_pending = {static_cast<std::int16_t>(rows.selected), static_cast<std::int16_t>(line->Read() == port ? -1 : port),
                 -1, line->GetAddress()};
    return ConfirmExtFxInput(0, nullptr);
}

bool CPBCrsMatrixFrmOutput::Execute()
{
    if (!MayEdit()) return false;
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    if (!rows.Exists() || !columns.Exists() || columns.selected < 0) return false;
    // In the output frame, the lines follow columns (output ports) and the rows are sources.
    auto* line = dynamic_cast<CLCDPaneMatrixLine*>(GetRoot()->FindById(LineId(columns.selected - columns.first)));
    const SPBOutputSource* source = GetOutputSource(rows.selected);
    if (line == nullptr || source == nullptr) return true;
    // The same toggle as the input side, using the source's code in place of the port.
    g_pending = {static_cast<std::int16_t>(columns.selected),
                 static_cast<std::int16_t>(line->Read() == source->code ? -1 : source->code), -1, line->GetAddress()};
    return ConfirmExtFxOutput(0, nullptr);
}

// === lines =====================================================================================

void CPBPaneMatrixInput::OnInit()
{
    (void)BindAddress(patch::InputPatchAddress(GetLineIndex() + std::max(0, OwnPosition().first)));
}

// Maps the assigned port to its bank row and makes it relative to the first visible column. For
// example, a row of 10 with cross.first 8 gives 2. A port outside the bank gives -1.
std::int32_t CPBPaneMatrixInput::AssignedOffset(const SMatrixPosition& cross)
{
    const int row = GetPortBankSelect().GetBankRow(Read());
    return row < 0 ? -1 : row - cross.first;
}

void CPBPaneMatrixOutput::OnInit()
{
    // The line index plus the first visible column, with a negative first treated as 0.
    const int port = GetPortBankSelect().GetOutputPortNumber(GetLineIndex() + std::max(0, OwnPosition().first));
    // m_bound stops AssignedOffset from reading an unbound line.
    m_bound = port >= 0 && port < patch::kOutputPorts;
    if (m_bound) {
        (void)BindAddress(patch::OutputPatchAddress(port));
    } else {
        Unbind();
    }
}

std::int32_t CPBPaneMatrixOutput::AssignedOffset(const SMatrixPosition& cross)
{
    // The assigned source code becomes its row in the source list, made relative to the first
    // visible row.
    const int position = m_bound ? FindOutputSourceIndex(Read()) : -1;
    return position < 0 ? -1 : position - cross.first;
}

// === headings ==================================================================================

CPBPaneScrollListV::CPBPaneScrollListV(CDataStream& stream, CHMIPane* parent, EPBSavedList saved, int rows)
    : CLCDPaneMatrixScrollListV(stream, parent, &PatchbaySavedPosition(saved))
{
    // Each name listener redraws this pane.
    for (CPrmListenerChName& name : m_names) name.SetPane(this);
    // The subclass fixes the row count: input channels or output sources.
    GetScrollList().SetCount(rows);
}

void CPBPaneScrollListV::ReadProperties(CHMIPaneStream& stream)
{
    // RefreshRows does nothing until this flag is set.
    m_read = true;
    CLCDPaneMatrixScrollListV::ReadProperties(stream);
}

void CPBPaneScrollListV::RefreshRows()
{
    if (!m_read) return;
    const CHMIScrollList& list = GetScrollList();
    bool moved = false;
    // SetSilent is evaluated before `|| moved`, so every visible listener is retargeted even after
    // one has changed. One redraw covers them all.
    for (int i = 0; i < patchbay::kVisibleRows; ++i) {
        const std::int32_t row = list.GetFirst() + i;
        // Rows past the count have no strip.
        const CTargetCh target = row < list.GetCount() ? GetRowTarget(row) : CTargetCh(CTargetCh::kNone, -1);
        // Rows without a strip point their listener at none.
        moved = m_names[static_cast<std::size_t>(i)].SetSilent(target.GetKind(), target.GetIndex()) || moved;
    }
    if (moved) RequestRedraw();
}

// Rows with their own text draw only that text. Otherwise a row draws the kind name, a 6-pixel gap
// and the number, then the strip name, if one is read, at the name column.
void CPBPaneScrollListV::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    UseFont14(port);
    const SPoint16 origin = port.PenPos();
    std::string text;
    if (GetRowText(row, text)) {
        port.DrawString(text.c_str());
        return;
    }
    const CTargetCh target = GetRowTarget(row);
    if (!target.IsValid()) return;
    port.DrawString(GetTargetChKindName(target.GetKind()).c_str());
    port.Move(6, 0);
    port.DrawString(target.GetNumberText().c_str());
    std::string name;
    if (CTargetCh::ReadStripName(target.GetKind(), target.GetIndex(), name)) {
        port.MoveTo(origin.x + kRowNameX - 2, origin.y);
        port.DrawString(name.c_str());
    }
}

CPBPaneInputListV::CPBPaneInputListV(CDataStream& stream, CHMIPane* parent)
    : CPBPaneScrollListV(stream, parent, EPBSavedList::kInputRows, patch::kInputChannels)
{}

CTargetCh CPBPaneInputListV::GetRowTarget(std::int32_t row) const { return MakeInputChTarget(row); }

CPBPaneOutputListV::CPBPaneOutputListV(CDataStream& stream, CHMIPane* parent)
    : CPBPaneScrollListV(stream, parent, EPBSavedList::kOutputRows, kOutputSourceCount), CUICenterBusListener(true)
{}

// Strips not shown under the current centre bus become kNone, so their rows draw nothing.
CTargetCh CPBPaneOutputListV::GetRowTarget(std::int32_t row) const
{
    const CTargetCh target = GetOutputSourceTarget(row);
    if (!target.IsValid() || !CUICenterBusWatcher::IsShownUnderCenterBus(target)) return {CTargetCh::kNone, -1};
    return target;
}

bool CPBPaneOutputListV::GetRowText(std::int32_t row, std::string& text) const
{
    const SPBOutputSource* source = GetOutputSource(row);
    // Only sources with a long name supply row text; the others fall back to strip drawing.
    return source != nullptr && source->longName != nullptr && GetOutputSourceName(row, text);
}

CPBPaneScrollListH::CPBPaneScrollListH(CDataStream& stream, CHMIPane* parent, EPBSavedList saved)
    : CLCDPaneMatrixScrollListH(stream, parent, &PatchbaySavedPosition(saved))
{}

void CPBPaneInputListH::Relayout()
{
    SPBBankLayout layout;
    // If the bank has no layout, the columns stay as they were.
    if (GetPortBankLayout(GetBankSelect().GetBank(), layout)) {
        SetColumns(layout.inputCount, layout.inputLimit, layout.inputAvailable);
    }
}

void CPBPaneInputListH::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    SPBPortInfo info;
    if (GetInputPortInfo(GetBankSelect().GetPortNumber(row), info) && info.suffix != nullptr) {
        UseFont14(port);
        std::string suffix = info.suffix;
        // Leading blanks are removed so the suffix centres on its visible characters.
        suffix.erase(0, suffix.find_first_not_of(' '));
        port.DrawStringCentered(suffix.c_str());
        return;
    }
    CLCDPaneMatrixScrollListH::DrawItem(port, row);
}

void CPBPaneOutputListH::Relayout()
{
    SPBBankLayout layout;
    if (GetPortBankLayout(GetBankSelect().GetBank(), layout)) {
        SetColumns(layout.outputCount, layout.outputLimit, layout.outputAvailable);
    }
}

void CPBPaneOutputListH::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    SPBPortInfo info;
    if (GetOutputPortInfo(GetBankSelect().GetOutputPortNumber(row), info) && info.suffix != nullptr) {
        // The pen stands at the column's centre, 3 below its top: "D OUT" in
        // the small font along the top, its L or R below it.
        const SPoint16 pen = port.PenPos();
        const int left = pen.x - kCellWidth / 2;
        const int top = pen.y - 3;
        if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font5x9pl);
        port.MoveTo(left, top + 1);
        DrawSpacedText(port, info.portText, kHeadingTextGap);
        // The suffix sits 9 pixels right of and 9 pixels below the cell's top-left corner.
        port.MoveTo(left + 9, top + 9);
        port.DrawString(info.suffix);
        return;
    }
    CLCDPaneMatrixScrollListH::DrawItem(port, row);
}

CPBPaneBankInfo::CPBPaneBankInfo(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(kWidth, kHeight);
}

void CPBPaneBankInfo::DrawSelf(CHMIGraphPort& port)
{
    (void)port.SetBackColor(kLCDColorHeadingBack);
    port.EraseRect(GetSizeRect());
    UseFont14(port);
    (void)port.SetPenColor(kLCDColorCaptionText);
    port.MoveTo(0, 0);
    // A bank without a long name draws an empty string.
    const char* name = PortBankName(GetBankSelect().GetBank()).longName;
    port.DrawString(name != nullptr ? name : "");
}

// === CURRENT ASSIGN ===========================================================================

CPBPaneCurrentInfo::CPBPaneCurrentInfo(CDataStream& stream, CHMIPane* parent, std::int16_t followedList)
    : CLCDPaneInfoBox(stream, parent), CPrmListener(static_cast<CHMIPane*>(this)), m_listId(followedList)
{}

void CPBPaneCurrentInfo::ReadProperties(CHMIPaneStream& stream)
{
    // The base properties are read first, then the follower is attached to the followed list, and
    // only then can Rebind read the cursor.
    CLCDPaneInfoBox::ReadProperties(stream);
    (void)m_follower.AttachToPane(GetRoot(), m_listId);
    Rebind();
}

// This is -1 when the followed list has no selection.
std::int32_t CPBPaneCurrentInfo::CursorItem() { return GetMatrixPosition(*this, m_listId).selected; }

// Keeps m_target and the name listener on the same strip.
void CPBPaneCurrentInfo::ShowStrip(const CTargetCh& strip)
{
    m_target = strip;
    (void)m_name.SetSilent(strip.GetKind(), strip.GetIndex());
}

// mainGap is added only after MAIN: input boxes pass 0, and the output box passes kMainNumberGap
// (5).
void CPBPaneCurrentInfo::DrawStrip(CHMIGraphPort& port, int mainGap)
{
    if (!m_target.IsValid()) return;
    (void)port.SetPenColor(kLCDColorBrightText);
    port.DrawString(GetTargetChKindName(m_target.GetKind()).c_str());
    if (m_target.GetKind() == CTargetCh::kMain) port.Move(mainGap, 0);
    port.DrawString(m_target.GetNumberText().c_str());
    if (const SLCDFonts* fonts = GetLCDFonts()) {
        DrawTargetChLabel(port, m_name, {kNameBoxX, kNameBoxY}, m_name.GetCache(), fonts->font14pl);
    }
}

void CPBPaneCurInputInfo::Rebind()
{
    // A cursor outside the input channels unbinds the box and shows no strip, so DrawStrip draws
    // nothing.
    const std::int32_t channel = CursorItem();
    if (channel >= 0 && channel < patch::kInputChannels) {
        (void)BindAddress(patch::InputPatchAddress(channel));
        ShowStrip(MakeInputChTarget(channel));
    } else {
        Unbind();
        ShowStrip({CTargetCh::kNone, -1});
    }
}

void CPBPaneCurInputInfo1::DrawContent(CHMIGraphPort& port)
{
    SPBPortInfo info;
    if (CursorItem() < 0 || !GetInputPortInfo(Read(), info)) return;
    std::string bank;
    std::string name;
    // The bank part is drawn in caption colour, then a 3-pixel gap, then the port name in bright
    // text.
    FormatPortName(info, bank, true, false);
    FormatPortName(info, name, false, true);
    port.MoveTo(4, 5);
    (void)port.SetPenColor(kLCDColorCaptionText);
    port.DrawString(bank.c_str());
    port.Move(3, 0);
    (void)port.SetPenColor(kLCDColorBrightText);
    port.DrawString(name.c_str());
}

void CPBPaneCurInputInfo2::DrawContent(CHMIGraphPort& port)
{
    port.MoveTo(4, 5);
    DrawStrip(port, 0);
}

// The output port under the cursor column; negative when there is none.
int CPBPaneCurOutputInfo::CursorPort() { return GetPortBankSelect().GetOutputPortNumber(CursorItem()); }

void CPBPaneCurOutputInfo::Rebind()
{
    const int port = CursorPort();
    if (port >= 0 && port < patch::kOutputPorts) {
        (void)BindAddress(patch::OutputPatchAddress(port));
    } else {
        Unbind();
    }
}

void CPBPaneCurOutputInfo1::Rebind()
{
    CPBPaneCurOutputInfo::Rebind();
    // After the base rebinds, Read returns the new port's source code, so the shown strip follows
    // it.
    ShowStrip(CursorPort() >= 0 ? SourceCodeToTarget(Read()) : CTargetCh(CTargetCh::kNone, -1));
}

void CPBPaneCurOutputInfo1::OnValueChanged()
{
    // A new source may be another strip: the name listener follows it.
    ShowStrip(SourceCodeToTarget(GetCache()));
    CPBPaneCurOutputInfo::OnValueChanged();
}

void CPBPaneCurOutputInfo1::DrawContent(CHMIGraphPort& port)
{
    if (CursorPort() < 0) return;
    const int position = FindOutputSourceIndex(Read());
    if (position < 0) return;
    std::string name;
    port.MoveTo(5, 5);
    // A source without a name is drawn as a strip, with 5 pixels after MAIN.
    if (!GetOutputSourceName(position, name)) {
        DrawStrip(port, kMainNumberGap);
        return;
    }
    // If the name starts with a bank prefix, the prefix is drawn in caption colour and the rest in
    // bright text. For example, "CONSOLE IN 3" splits after 7 characters; a name with no prefix
    // keeps split 0 and is drawn all bright.
    std::size_t split = 0;
    for (const char* prefix : {"ZIRA A", "ZIRA B", "CONSOLE"}) {
        if (name.rfind(prefix, 0) == 0) split = std::string(prefix).size();
    }
    (void)port.SetPenColor(kLCDColorCaptionText);
    port.DrawString(name.substr(0, split).c_str());
    (void)port.SetPenColor(kLCDColorBrightText);
    port.DrawString(name.substr(split).c_str());
}

void CPBPaneCurOutputInfo2::DrawContent(CHMIGraphPort& port)
{
    SPBPortInfo info;
    if (!GetOutputPortInfo(CursorPort(), info)) return;
    port.MoveTo(5, 5);
    (void)port.SetPenColor(kLCDColorCaptionText);
    port.DrawString(PortBankName(info.bank).longName);
    port.Move(6, 0);
    (void)port.SetPenColor(kLCDColorBrightText);
    // Without a suffix, the port text is followed by the 1-based number: index 0 gives "1".
    if (info.suffix == nullptr) {
        port.DrawString(info.portText);
        port.DrawString(std::to_string(info.index + 1).c_str());
        return;
    }
    DrawSpacedText(port, info.portText, kPortTextGap);
    port.Move(6, 0);
    port.DrawString(info.suffix);
}

CPBFKeyCmdrCtrlBankSel::CPBFKeyCmdrCtrlBankSel(CDataStream& stream)
    : CLCDFKeyCmdr(stream), m_bank(static_cast<std::int32_t>(GetArgument()))
{}

void CPBFKeyCmdrCtrlBankSel::WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int32_t bank)
{
    // No callback is written; Execute does the work.
    CHMIFKeyCmdr::WriteRecord(builder, label, nullptr, bank);
}

bool CPBFKeyCmdrCtrlBankSel::Execute()
{
    GetBankSelect().SetBank(m_bank);
    return true;
}

void CPBFKeyCmdrCtrlBankSel::OnBankChanged()
{
    // Only a commander that sits on a key asks the key manager to rebuild.
    if (GetAssignedKey() < 0) return;
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager(); keys != nullptr) keys->RequestRebuild();
}

void CPBPaneScrollBarHwF::DrawSelf(CHMIGraphPort& port)
{
    // A blank bar is erased in its parent's background colour, or its own when it has no parent.
    if (!IsBlank()) {
        CLCDPaneScrollBarHwF::DrawSelf(port);
        return;
    }
    (void)port.SetBackColor(GetParent() != nullptr ? GetParent()->GetBackColor() : GetBackColor());
    port.EraseRect(GetSizeRect());
}

// === meters ====================================================================================

namespace {

// Where one bank's meters start in the meter slots and how many leading columns have one.
struct SMeterBank {
    std::int32_t first; // slot of column 0
    int columns;        // columns with a meter
};
// Input: ZIRA A, ZIRA B, CONSOLE IN 1-12; output: ZIRA A, ZIRA B, CONSOLE.
constexpr std::array<SMeterBank, 3> kInputMeters{{{197, 40}, {237, 40}, {277, 12}}};
// The slots run on without gaps: 325 + 40 = 365 and 365 + 42 = 407, just as the input slots run
// 197, 237, 277.
constexpr std::array<SMeterBank, 3> kOutputMeters{{{325, 40}, {365, 42}, {407, 10}}};
// Each label covers two adjacent columns.
constexpr std::array<const char*, 5> kPairLabels{"FX1", "FX2", "FX3", "FX4", "PLAY"};
// In the CONSOLE input bank, the columns after the 12 meters, up to 22, are labels: 10 columns,
// one pair for each of the five labels.
constexpr int kConsoleLabelColumns = 22;

} // namespace

CPBPaneLevelMeter::CPBPaneLevelMeter(CHMIPane* parent, std::int16_t x)
    : CLCDPaneLevelIndi(parent, PackPoint16(x, 0))
{
    SetSize(kWidth, kHeight);
    SetLampOrigin(kLampAt);
}

void CPBPaneLevelMeter::SetType(std::int32_t type)
{
    // The same type neither rebinds the slot nor redraws.
    if (type == m_type) return;
    m_type = type;
    SetSlot(type >= 0 ? type : -1);
    RequestRedraw();
}

std::int32_t CPBPaneLevelMeter::Look() const
{
    // A label's look is its type. A meter's look is kLampLook plus its lamp state, or -1 when it
    // has no slot.
    if (IsLabel()) return m_type;
    return m_type >= 0 ? kLampLook + GetState() : -1;
}

void CPBPaneLevelMeter::RequestRedraw()
{
    // Redraws only when the look differs from the one last drawn, which DrawSelf records.
    if (Look() != m_drawnLook) CLCDPaneLevelIndi::RequestRedraw();
}

void CPBPaneLevelMeter::DrawSelf(CHMIGraphPort& port)
{
    m_drawnLook = Look();
    (void)port.SetBackColor(kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    if (IsLabel()) {
        // For example, kFirstLabel + 3 gives pair 1 ("FX2") on its right column. A left column
        // centres the text on its right edge and a right column on its left edge, so each label
        // straddles its two columns.
        const int pair = (m_type - kFirstLabel) / 2;
        const bool left = (m_type - kFirstLabel) % 2 == 0;
        UseFont14(port);
        (void)port.SetPenColor(kLCDColorCaptionText);
        port.MoveTo(left ? Width() : 0, 1);
        port.DrawStringCentered(kPairLabels[static_cast<std::size_t>(pair)]);
        return;
    }
    (void)port.SetBackColor(kLCDColorGraphBack);
    // The strip of kStripRows at the bottom is cleared in graph colour before the indicator draws.
    port.EraseRectXY(0, Height() - kStripRows, Width(), Height());
    CLCDPaneLevelIndi::DrawSelf(port);
}

CPBPaneMeters::CPBPaneMeters(CDataStream& stream, CHMIPane* parent, bool input)
    : CHMIPaneRect(stream, parent), m_input(input)
{}

CPBPaneOutputMeters::CPBPaneOutputMeters(CDataStream& stream, CHMIPane* parent)
    : CPBPaneMeters(stream, parent, false)
{
    (void)BindAddress(kSplitPortAddress);
}

void CPBPaneMeters::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    for (int i = 0; i < patchbay::kVisibleColumns; ++i) {
        // The tree owns the meter panes.
        (void)std::make_unique<CPBPaneLevelMeter>(this, static_cast<std::int16_t>(CPBPaneLevelMeter::kWidth * i)).release();
    }
    (void)m_columns.AttachToPane(GetRoot(), kColumnListId);
    Reassign();
}

// Returns the n-th child, or null when there are fewer children or that child is not a meter.
CPBPaneLevelMeter* CPBPaneMeters::GetMeter(int n) const
{
    int i = 0;
    CPBPaneLevelMeter* found = nullptr;
    const_cast<CPBPaneMeters*>(this)->GetChildren().ForEach([&](CHMIPane& child) {
        if (i++ == n) found = dynamic_cast<CPBPaneLevelMeter*>(&child);
    });
    return found;
}

std::int32_t CPBPaneMeters::TypeOfColumn(int column) const
{
    const int bank = GetBankSelect().GetBank();
    // Banks outside 0 to kConsoleBank and negative columns have no meter.
    if (bank < 0 || bank > kConsoleBank || column < 0) return -1;
    const SMeterBank& meters = (m_input ? kInputMeters : kOutputMeters)[static_cast<std::size_t>(bank)];
    // For example, column 5 of the second input bank gives 237 + 5 = 242. On the CONSOLE input
    // bank, column 15 gives kFirstLabel + 3.
    if (column < meters.columns) return meters.first + column;
    if (m_input && bank == kConsoleBank && column < kConsoleLabelColumns) {
        return CPBPaneLevelMeter::kFirstLabel + column - meters.columns;
    }
    return -1;
}

void CPBPaneMeters::Reassign()
{
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    // A negative first visible column is treated as 0.
    const int first = std::max(0, columns.first);
    for (int i = 0; i < patchbay::kVisibleColumns; ++i) {
        // A column whose meter is missing is skipped.
        if (CPBPaneLevelMeter* meter = GetMeter(i)) meter->SetType(TypeOfColumn(first + i));
    }
}

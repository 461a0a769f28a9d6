/*
 * Panes and lists for a ZIRA port tab's information block. The block pane follows the unit list's
 * selected row to choose a mode and its layout. On each refresh it first resets the shared stream
 * port to its own port, so that children built during the refresh capture that port in their
 * constructors. The unit pane draws the port's unit picture, its name line and its version lines.
 * The slot list and the merge-unit list size themselves from the port's model index and draw each
 * row as text pieces at offsets; their row texts come from the current scene parameters and the
 * merge-unit store.
 */
#include "console/screens/zira/ZiraInfoBlock.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/params/CPrmRW.h"
#include "console/routing/PBBankLayout.h"
#include "console/screens/zira/ZiraArt.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "console/stage/CZiraInfoPrms.h"

#include <tuple>

namespace {

using zira_block::kModeCount;

// Stays null until SetZiraInfoBlockLayouts is called; while it is null, GetLayoutScript returns
// null for every mode.
constinit const std::array<const CHMILayout*, kModeCount>* g_layouts = nullptr;

void DrawAt(CHMIGraphPort& port, int x, int y, const std::string& text)
{
    port.MoveTo(x, y);
    port.DrawString(text.c_str());
}

// A module of a slot from its first channel's input kind, else its output kind.
struct SModule {
    const char* name;
    const char* kind;
    const char* direction;
};

bool SlotModule(std::int32_t port, std::int32_t slot, SModule& module)
{
    // Each slot covers four channels, and port 1 is offset by 40: slot 2 is channel 48 on port 1
    // and channel 8 on port 0.
    const auto ch = static_cast<prm::Address>(4 * slot + (port == 1 ? 40 : 0));
    CPrmRW& scene = GetCurrentPrmRW();
    // The channel goes into bits 16 and up, under a kind prefix in the top byte; for example,
    // channel 8 gives address 0x01080000.
    const std::int32_t input = scene.Get(0x01000000u | ch << 16);
    // Input kind 1 maps to analog and 2 to digital; any other value falls through to the output
    // check.
    if (input == 1 || input == 2) {
        module = {input == 1 ? "MX-A41" : "MX-D41", input == 1 ? "ANALOG" : "DIGITAL", "INPUT"};
        return true;
    }
    // The output kinds of the port's channels are not kept per slot: only a
    // slot that holds an output module shows one.
    const std::uint8_t held = GetZiraInfo(port).Slots()[static_cast<std::size_t>(slot)];
    if (held != kZiraSlotAnalogOut && held != kZiraSlotDigitalOut) return false;
    // This uses the same channel with the output prefix; values other than 1 or 2 give no module.
    const std::int32_t output = scene.Get(0x02000000u | ch << 16);
    if (output == 1 || output == 2) {
        module = {output == 1 ? "MY-A41" : "MY-D41", output == 1 ? "ANALOG" : "DIGITAL", "OUTPUT"};
        return true;
    }
    return false;
}

std::int32_t PortDigit(std::int32_t unit, int record, int param, int digit)
{
    // Reads one digit of one field of a port record in the unit's port-info block.
    return GetCurZKT70PrmRW().Get(zkt70::Address(unit, zkt70::kBlockPortInfo, record, digit, param));
}

} // namespace

// Only the pointer is kept, so the array it points to must stay alive for as long as layouts are
// looked up.
void SetZiraInfoBlockLayouts(const std::array<const CHMILayout*, kModeCount>* layouts) noexcept { g_layouts = layouts; }

// No device, split and unlisted rows give mode 0, the slot model gives 2, the merge unit gives 3,
// and any other index gives 1.
std::int32_t ZiraInfoBlockMode(std::int32_t modelIndex) noexcept
{
    switch (modelIndex) {
    case kZiraIndexNoDevice:
    case kZiraIndexSplit:
    case kZiraIndexUnlisted: return 0;
    case kZiraIndexNB70S: return 2;
    case zira_port::kMergeUnitIndex: return 3;
    default: return 1;
    }
}

// ---- block ----

CLCDPanePrmBlkZiraInfo::CLCDPanePrmBlkZiraInfo(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent), m_port(GetZiraStreamPort())
{
    (void)AttachToPane(GetRoot(), zira_port::kUnitListId);
}

std::int32_t CLCDPanePrmBlkZiraInfo::GetMode()
{
    CHMIScrollList* list = GetList();
    // With no list, or when the list's owner is not a unit list, the mode is 0.
    auto* units = list != nullptr ? dynamic_cast<CLCDCrsZiraUnitList*>(list->GetOwner()) : nullptr;
    return units != nullptr ? ZiraInfoBlockMode(units->SelectedModelIndex()) : 0;
}

const CHMILayout* CLCDPanePrmBlkZiraInfo::GetLayoutScript() const
{
    const std::int32_t mode = GetStoredMode();
    // The mode is a 1-based index into the layout array: mode 1 takes element 0 and mode 3 takes
    // element 2. Mode 0 and any out-of-range mode give null.
    return g_layouts != nullptr && mode >= 1 && mode <= kModeCount ? (*g_layouts)[static_cast<std::size_t>(mode - 1)]
                                                                   : nullptr;
}

void CLCDPanePrmBlkZiraInfo::ReadProperties(CHMIPaneStream& stream)
{
    (void)AttachToPane(GetRoot(), zira_port::kUnitListId);
    CLCDPanePrmBlk::ReadProperties(stream);
}

void CLCDPanePrmBlkZiraInfo::Refresh()
{
    // The children take their port from the stream port while they are built.
    SetZiraStreamPort(m_port);
    CLCDPanePrmBlk::Refresh();
    RequestRedraw();
}

// ---- upper area ----

CLCDPaneScrollFrameRL::CLCDPaneScrollFrameRL(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollFrame(stream, parent, false)
{
    SetBand(kUpperHeight, 0);
}

void CLCDPaneScrollFrameRL::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    // Clears the inner area, inset 3 pixels, down to y=143 before the base frame draws over it.
    port.EraseRectXY(3, 3, Width() - 3, 143);
    CLCDPaneScrollFrame::DrawSelf(port);
}

// ---- unit information ----

CLCDPaneZiraInfo::CLCDPaneZiraInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_port(GetZiraStreamPort())
{
}

void CLCDPaneZiraInfo::OnZiraPortChanged(std::int32_t port)
{
    // Only a change on this pane's own port triggers a redraw.
    if (port == m_port) RequestRedraw();
}

std::string CLCDPaneZiraInfo::UnitLine()
{
    CZiraInfo& info = GetZiraInfo(m_port);
    std::string line = CZiraModelInfo(info).GetModelName();
    // Without a model code only the name is shown; 16 inputs and 8 outputs would give "name (16
    // IN/8 OUT)".
    if (info.GetModelCode() != kZiraCodeNone) {
        line += " (" + std::to_string(info.GetInputCount()) + " IN/" + std::to_string(info.GetOutputCount()) + " OUT)";
    }
    return line;
}

void CLCDPaneZiraInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRectXY(0, 0, Width(), Height());
    CZiraInfo& info = GetZiraInfo(m_port);
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    if (const SHMIPackedImage* picture =
            GetZiraUnitPicture(CZiraModelInfo(static_cast<const CZiraInfoPrms&>(info)).GetModelIndex(), &halfWidth,
                               &halfHeight)) {
        // Centres the picture horizontally in the pane and vertically within the top 65 pixels,
        // using the half sizes the lookup returns. For example, a 200-wide pane and a half width
        // of 30 give x=70.
        port.MoveTo((Width() - 2 * halfWidth) / 2, (65 - 2 * halfHeight) / 2);
        port.DrawImage(picture->bytes.data());
    }
    zira_art::UseTextFont(port);
    DrawAt(port, 9, 65, UnitLine());
    // Without a unit, only the name line is drawn and the version lines are left out.
    if (info.GetModelCode() == kZiraCodeNone) return;
    // Each entry gives a label, its baseline y and the x where "Version" starts; both rows place
    // their version text at x=160.
    for (const auto& [label, y, versionX] : {std::tuple<const char*, int, int>{"Firmware", 85, 94},
                                             std::tuple<const char*, int, int>{"ZIRA", 105, 70}}) {
        DrawAt(port, 29, y, label);
        DrawAt(port, versionX, y, "Version");
        DrawAt(port, 160, y, "1.234");
    }
}

CLCDPaneZiraModelInfo::CLCDPaneZiraModelInfo(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent) {}

void CLCDPaneZiraModelInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorDarkPaneBack);
    port.EraseRectXY(0, 0, Width(), Height());
}

// ---- lists ----

CLCDCrsZiraInfoList::CLCDCrsZiraInfoList(CDataStream& stream, CHMIPane* parent, std::int32_t rowHeight)
    : CLCDCrsScrollListV(stream, parent), m_port(GetZiraStreamPort())
{
    SetScrollBarId(-1);
    // The row pitch comes from the subclass: the slot list passes lcd_list::kRowPitch, the merge
    // list passes 42.
    SetRowPitch(rowHeight, 0);
}

void CLCDCrsZiraInfoList::Recount()
{
    // The row count is recomputed from the port's current model index, after which the scroll list
    // is updated and the pane redrawn.
    const std::int32_t index = CZiraModelInfo(GetZiraInfo(m_port)).GetModelIndex();
    GetScrollList().SetCount(RowCount(index));
    GetScrollList().Update(true);
    RequestRedraw();
}

void CLCDCrsZiraInfoList::OnZiraPortChanged(std::int32_t port)
{
    if (port == m_port) Recount();
}

void CLCDCrsZiraInfoList::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    // Text offsets are relative to the pen position on entry, which serves as the row's text
    // origin.
    const SPoint16 origin = port.PenPos();
    zira_art::UseTextFont(port);
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    for (const SZiraRowText& text : RowTexts(row)) DrawAt(port, origin.x + text.x, origin.y + text.y, text.text);
}

CLCDCrsZiraInfoListSlot::CLCDCrsZiraInfoListSlot(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsZiraInfoList(stream, parent, lcd_list::kRowPitch)
{
    // Counting in the constructor means the list has its rows from the start.
    Recount();
}

std::int32_t CLCDCrsZiraInfoListSlot::RowCount(std::int32_t modelIndex)
{
    // Only the slot model index has rows, ten of them; every other model shows an empty list.
    return modelIndex == kZiraIndexNB70S ? zira_block::kSlotRows : 0;
}

std::vector<SZiraRowText> CLCDCrsZiraInfoListSlot::RowTexts(std::int32_t row)
{
    // Row 0 is labelled SLOT1, and the label is kept even when the slot shows no module.
    std::vector<SZiraRowText> texts{{-3, 0, "SLOT" + std::to_string(row + 1) + ":"}};
    SModule module{};
    if (!SlotModule(GetPort(), row, module)) return texts;
    texts.push_back({59, 0, module.name});
    texts.push_back({122, 0, std::string("(4CH ") + module.kind + " " + module.direction + ")"});
    return texts;
}

CLCDCrsZiraInfoListZKT70::CLCDCrsZiraInfoListZKT70(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsZiraInfoList(stream, parent, zira_block::kMergeRowHeight), CPrmListenerZKT70(static_cast<CHMIPane*>(nullptr))
{
    // Each of the four rows gets a device listener tied to this pane and bound to port record 1..4
    // of this unit.
    for (int record = 1; record <= zira_block::kMergePortRows; ++record) {
        CPrmListenerZKT70PortDev& device = m_devices[static_cast<std::size_t>(record - 1)];
        device.SetPane(this);
        BindPortDevice(device, GetPort(), record);
    }
    (void)BindAddress(zkt70::Address(GetPort(), zkt70::kBlockUnitFlag, 0, 0, 0));
    Recount();
}

std::int32_t CLCDCrsZiraInfoListZKT70::RowCount(std::int32_t modelIndex)
{
    // Rows appear only for the merge-unit index with a nonzero cached value; otherwise the list is
    // empty.
    return modelIndex == zira_port::kMergeUnitIndex && GetCache() != 0 ? zira_block::kMergePortRows : 0;
}

void CLCDCrsZiraInfoListZKT70::OnValueChanged() { Recount(); }

std::vector<SZiraRowText> CLCDCrsZiraInfoListZKT70::RowTexts(std::int32_t row)
{
    const int record = row + 1;
    std::vector<SZiraRowText> texts{{-3, 0, "PORT" + std::to_string(record) + ":"}};
    // A row outside 0..3 keeps only its label, which also keeps the m_devices index in range.
    if (row < 0 || row >= zira_block::kMergePortRows) return texts;
    CZiraModelInfo model;
    (void)FillModelInfo(m_devices[static_cast<std::size_t>(row)], &model);
    texts.push_back({59, 0, model.GetModelName()});
    // With no device, only the name is shown and the version line is left out.
    if (model.GetModelIndex() == kZiraIndexNoDevice) return texts;
    const std::int32_t unit = GetPort();
    // Firmware is shown as digit 0, a dot, then digits 1 to 3; for example, digits 2, 0, 1, 5 give
    // "2.015".
    std::string firmware = std::to_string(PortDigit(unit, record, zkt70::kPortFirmware, 0)) + ".";
    for (int i = 1; i < 4; ++i) firmware += std::to_string(PortDigit(unit, record, zkt70::kPortFirmware, i));
    std::string zira;
    // Any zero among the first three digits is skipped. For example, digits 0,1,2,3,4,5,6 give
    // "12", then "123." from digit 3, then "123.456".
    for (int i = 0; i < 3; ++i) {
        const std::int32_t digit = PortDigit(unit, record, zkt70::kPortZira, i);
        if (digit != 0) zira += std::to_string(digit);
    }
    zira += std::to_string(PortDigit(unit, record, zkt70::kPortZira, 3)) + ".";
    for (int i = 4; i < 7; ++i) zira += std::to_string(PortDigit(unit, record, zkt70::kPortZira, i));
    // These pieces form the row's second line, 16 pixels below the first.
    texts.push_back({59, 16, "Firmware:"});
    texts.push_back({126, 16, firmware});
    texts.push_back({180, 16, "ZIRA:"});
    texts.push_back({223, 16, zira});
    return texts;
}

/*
 * Shows and edits which console output feeds each output channel of the device on one port, and
 * closes its window once the port's device or output channels are gone. The constructors bind
 * watches and listeners to port parameters, and those callbacks trigger a recheck, a redraw or a
 * rebind. Execute toggles the selected grid cell by writing one output parameter. Each line pane
 * reads that parameter back to mark its cell. The meters and CURRENT ASSIGN boxes follow the
 * scroll position and selection. CLEAR asks first, then writes kUnassigned to every counted
 * channel.
 */
#include "console/screens/mergeunit/ZKT70OutputPatchbay.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/stage/CZiraInfoPrms.h"

#include <algorithm>
#include <memory>

using namespace matrix_grid;

namespace {

constexpr int kOut = zkt70_pb::kOutputPortKind;
// The console's meter slots of the 40 ZIRA outputs and of the 40 ZIRA
// inputs of ports A and B.
constexpr std::int32_t kOutputMeterA = 325;
constexpr std::int32_t kOutputMeterB = 365;
constexpr std::int32_t kInputMeterA = 197;
constexpr std::int32_t kInputMeterB = 237;

// The shown output channels: the device's count, at most the 40 of the patch.
std::int32_t PatchCount(int unit, int port)
{
    // A negative device reading clamps to 0, so callers such as the CLEAR loop then touch no
    // channel.
    return std::clamp(zkt70_pb::ReadZKT70(zkt70_pb::PortPrm(unit, port, zkt70::kPortOutputCover)), 0,
                      zkt70::kPortChannels);
}

} // namespace

// ---- window -------------------------------------------------------------------------------------

CLCDWinPopupZKT70OutPb::CLCDWinPopupZKT70OutPb(CDataStream& stream)
    : CLCDWindowPopupX(stream), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()),
      m_port(HMIReadU8(stream)), m_device([this] { CheckDevice(); }), m_named([this] { CheckDevice(); }),
      m_count([this] { CheckDevice(); })
{
    (void)m_device.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortModel));
    (void)m_named.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortNamed));
    (void)m_count.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortOutputCover));
}

// Build runs on the fully constructed window, and release hands ownership to the caller.
CHMIPane* CLCDWinPopupZKT70OutPb::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupZKT70OutPb>(stream);
    window->Build();
    return window.release();
}

// The record is the base window record with no draw script, then the port byte, which the
// constructor reads back with HMIReadU8 after the base popup data.
void CLCDWinPopupZKT70OutPb::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, const char* title,
                                         std::uint8_t port)
{
    CLCDWindow::WriteRecord(builder, x, y, width, height, title, nullptr);
    builder.U8(port);
}

// Any of the three watches bound in the constructor calls this when its parameter changes. The
// window closes when the model reads -1 or the output channel count reads 0.
void CLCDWinPopupZKT70OutPb::CheckDevice()
{
    if (zkt70_pb::DeviceModel(m_unit, m_port) == -1 ||
        zkt70_pb::ReadZKT70(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortOutputCover)) == 0) {
        (void)RequestClose();
    }
}

// ---- grid ----------------------------------------------------------------------------------------

void CZKT70CrsMatrixFrameOutPb::DrawCornerLabel(CHMIGraphPort& port)
{
    DrawPortAndKind(port, zkt70_pb::GetCurrentPort(kOut), "OUTPUT");
}

// Returns false when editing is refused or either list has no position. Once a line is targeted it
// returns true, even when nothing is written.
bool CZKT70CrsMatrixFrameOutPb::Execute()
{
    if (!MayEdit()) return false;
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    if (!rows.Exists() || !columns.Exists()) return false;
    auto* line = dynamic_cast<CZKT70PaneOutPbLine*>(GetRoot()->FindById(LineId(columns.selected - columns.first)));
    if (line == nullptr || rows.selected < 0) return true;
    // Selecting the row that is already this channel's source clears it. With the line reading 7,
    // row 7 writes kUnassigned and row 9 writes 9.
    const std::int32_t value = line->Read() == rows.selected ? zkt70::kUnassigned : rows.selected;
    (void)GetCurZKT70PrmRW().SetClamped(line->GetAddress(), value);
    return true;
}

CZKT70PaneOutPbListV::CZKT70PaneOutPbListV(CDataStream& stream, CHMIPane* parent)
    : CZKT70PanePbListV(stream, parent, &zkt70_pb::RowMemory(kOut)), m_port(zkt70_pb::GetCurrentPort(kOut)),
      m_split([this] { RequestRedraw(); })
{
    // Only port 4 watches the split parameter, so only its label is redrawn when GetLabel's choice
    // changes.
    if (m_port == 4) (void)m_split.BindAddress(zkt70_pb::SplitPrm(GetUnit()));
}

const char* CZKT70PaneOutPbListV::GetLabel()
{
    return zkt70_pb::CarriesMergedInputs(GetUnit(), m_port) ? "IN" : CZKT70PanePbListV::GetLabel();
}

CZKT70PaneOutPbLine::CZKT70PaneOutPbLine(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneMatrixLineOutput(stream, parent, zkt70_pb::kVisibleRows), CTargetZiraListener(&GetTargetZiraServer()),
      m_port(zkt70_pb::GetCurrentPort(kOut)), m_count(static_cast<CPrmListener*>(this))
{
    SetNotifier(GetZKT70PrmNotifier());
}

void CZKT70PaneOutPbLine::OnInit()
{
    // The channel is the line's visible index plus the first scrolled column, with a negative
    // first treated as 0. The bind caps it at the last patch channel so the address stays in
    // range.
    const int channel = GetLineIndex() + std::max(0, OwnPosition().first);
    const int unit = GetTargetPort();
    (void)Bind(zkt70_pb::OutputPrm(unit, m_port, std::min(channel, zkt70::kPortChannels - 1)), nullptr);
    (void)m_count.BindAddress(zkt70_pb::PortPrm(unit, m_port, zkt70::kPortOutputCover));
}

// Returns -1, meaning no mark, for channels at or past PatchCount or for unassigned ones.
// Otherwise it returns the source's offset within the visible rows: source 12 with first row 10
// gives 2.
std::int32_t CZKT70PaneOutPbLine::AssignedOffset(const SMatrixPosition& cross)
{
    const int channel = GetLineIndex() + std::max(0, OwnPosition().first);
    const std::int32_t source = Read();
    if (channel >= PatchCount(GetTargetPort(), m_port) || source == zkt70::kUnassigned) return -1;
    return source - cross.first;
}

// ---- meters --------------------------------------------------------------------------------------

CZKT70PaneLevelIndiZiraOut::CZKT70PaneLevelIndiZiraOut(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneLevelIndi(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()),
      m_port(zkt70_pb::GetCurrentPort(kOut)), m_row(HMIReadU8(stream)), m_split([this] { Rebind(); })
{
    // Only port 4 rebinds on the split parameter, because that setting changes which meter base
    // MeterSlot uses.
    if (m_port == 4) (void)m_split.BindAddress(zkt70_pb::SplitPrm(m_unit));
}

// The record is the pane position, then the row byte read by the constructor.
void CZKT70PaneLevelIndiZiraOut::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                             std::uint8_t row)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(row);
}

// The follower makes each later scroll of the row list call Rebind, and the direct call sets the
// first slot.
void CZKT70PaneLevelIndiZiraOut::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneLevelIndi::ReadProperties(stream);
    (void)m_follower.AttachToPane(GetRoot(), kRowListId);
    Rebind();
}

std::int32_t CZKT70PaneLevelIndiZiraOut::MeterSlot()
{
    // Example: unit 1, output meters, row 3 scrolled to first 10 gives 3 + 10 + 365 = 378. Any
    // unit other than 1 uses the A bases.
    const std::int32_t row = m_row + std::max(0, GetMatrixPosition(*this, kRowListId).first);
    if (zkt70_pb::CarriesMergedInputs(m_unit, m_port)) return row + (m_unit == 1 ? kInputMeterB : kInputMeterA);
    return row + (m_unit == 1 ? kOutputMeterB : kOutputMeterA);
}

void CZKT70PaneLevelIndiZiraOut::Rebind()
{
    // The slot is cached so GetMeterSlot can return it without recomputing the scroll position.
    m_slot = MeterSlot();
    SetSlot(m_slot);
}

// ---- CURRENT ASSIGN ---------------------------------------------------------------------------

CZKT70PaneOutPbCurAsgnSrc::CZKT70PaneOutPbCurAsgnSrc(CDataStream& stream, CHMIPane* parent)
    : CZKT70PaneCurAsgn(stream, parent, kColumnListId), m_port(zkt70_pb::GetCurrentPort(kOut)),
      m_source([this] { RequestRedraw(); }), m_split([this] { RequestRedraw(); })
{
    // Port 4 redraws when the split changes, since Parts picks "IN" or "OUT" from it.
    if (m_port == 4) (void)m_split.BindAddress(zkt70_pb::SplitPrm(GetUnit()));
}

void CZKT70PaneOutPbCurAsgnSrc::Rebind()
{
    // With no selection (negative), channel 0 is watched. Parts still returns nothing in that
    // case.
    const std::int32_t column = std::clamp(Selected(), 0, zkt70::kPortChannels - 1);
    Watch(m_source, zkt70_pb::OutputPrm(GetUnit(), m_port, column));
}

std::vector<CZKT70PaneCurAsgn::SPart> CZKT70PaneOutPbCurAsgnSrc::Parts()
{
    // An empty box is shown when no column is selected or the channel is unassigned.
    if (Selected() < 0) return {};
    const std::int32_t source = m_source.Read();
    if (source == zkt70::kUnassigned) return {};
    const char* label = zkt70_pb::CarriesMergedInputs(GetUnit(), m_port) ? "IN" : "OUT";
    return ConsoleChannelBoxParts(GetUnit(), label, source);
}

CZKT70PaneOutPbCurAsgnDst::CZKT70PaneOutPbCurAsgnDst(CDataStream& stream, CHMIPane* parent)
    : CZKT70PaneCurAsgn(stream, parent, kColumnListId), m_port(zkt70_pb::GetCurrentPort(kOut)), m_device(this)
{
    BindPortDevice(m_device, GetUnit(), m_port);
}

std::vector<CZKT70PaneCurAsgn::SPart> CZKT70PaneOutPbCurAsgnDst::Parts()
{
    const std::int32_t column = Selected();
    if (column < 0) return {};
    CZiraModelInfo info;
    (void)FillModelInfo(m_device, &info);
    // The channel number shown is one-based: column 0 shows as OUT1.
    return {{4, std::string(info.GetModelName()) + " OUT" + std::to_string(column + 1)}};
}

// ---- CLEAR -----------------------------------------------------------------------------------------

namespace {

// When a commander is given, its confirm window must close first, or nothing is cleared. Only
// channels below PatchCount are unassigned; a null commander skips straight to clearing.
bool ClearOutputPort(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (commander != nullptr && !CloseWindowFKeyCallback(0, commander)) return false;
    const int unit = GetTargetZiraServer().GetPort();
    const int port = zkt70_pb::GetCurrentPort(kOut);
    const std::int32_t count = PatchCount(unit, port);
    for (int channel = 0; channel < count; ++channel) {
        (void)GetCurZKT70PrmRW().SetClamped(zkt70_pb::OutputPrm(unit, port, channel), zkt70::kUnassigned);
    }
    return true;
}

} // namespace

bool RequestClearOutputPort(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // ClearOutputPort runs only if the user confirms.
    return AskToClearPort(zkt70_pb::GetCurrentPort(kOut), &ClearOutputPort, commander);
}

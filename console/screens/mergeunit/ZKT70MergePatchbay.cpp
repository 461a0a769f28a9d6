/*
 * Shows and edits the merge patchbay of the target's merge unit: rows are the 40 merged channels,
 * and columns are the input channels of the device on the current merge port. A cell action writes
 * a merged channel's source channel and then its source port into the merge-unit store. The file's
 * state is one current port per kind, set from a window record by SetZKT70CurrentPortCmd, and four
 * scroll memories that windows of a kind share. Panes read the current port when they are
 * constructed and bind CZKT70Watch or listener objects to addresses from the zkt70_pb helpers, so
 * a store change brings a redraw, a relayout or a soft key rebuild.
 */
#include "console/screens/mergeunit/ZKT70MergePatchbay.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPaneScrollList.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/routing/PBBankLayout.h"
#include "console/screens/zira/CUICtrlPrmSelZKT70.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/surface/CUICtrlLock.h"

#include <algorithm>
#include <array>
#include <string>

using namespace matrix_grid;

namespace {

// Index 0 is the merge kind and index 1 the output kind; both start at port 1, so a window built
// before any SetCurrentPort still has a valid port.
constinit std::array<int, 2> g_currentPort{1, 1};
// Slots 0 and 1 hold the merge rows and columns, slots 2 and 3 the output rows and columns. Any
// kind other than kOutputPortKind maps to the merge slots.
constinit std::array<SHMIScrollMemory, 4> g_memories{{{0, 0}, {0, 0}, {0, 0}, {0, 0}}};

// Without a font table the port keeps its current font.
void UseFont14(CHMIGraphPort& port)
{
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
}

void TextAt(CHMIGraphPort& port, int x, int y, const std::string& text)
{
    port.MoveTo(x, y);
    port.DrawString(text.c_str());
}

// The four states of the signal lamp: off, low, nominal, high.
constexpr std::array<std::uint8_t, 4> kLampColours{
    kLCDColorSignalLampOff, kLCDColorSignalLampLow, kLCDColorSignalLampNominal, kLCDColorSignalLampHigh};

} // namespace

// ---- helpers --------------------------------------------------------------------------------

int zkt70_pb::GetCurrentPort(int kind) noexcept { return g_currentPort[kind == kOutputPortKind ? 1 : 0]; }

// A port outside 1..kDevicePorts is ignored, so the stored port stays valid for OutputPrm's port -
// 1 and for ClearText's array index.
void zkt70_pb::SetCurrentPort(int kind, int port) noexcept
{
    if (port >= 1 && port <= zkt70::kDevicePorts) g_currentPort[kind == kOutputPortKind ? 1 : 0] = port;
}

SHMIScrollMemory& zkt70_pb::RowMemory(int kind) noexcept { return g_memories[kind == kOutputPortKind ? 2 : 0]; }

SHMIScrollMemory& zkt70_pb::ColumnMemory(int kind) noexcept { return g_memories[kind == kOutputPortKind ? 3 : 1]; }

prm::Address zkt70_pb::PortPrm(int unit, int port, int param) noexcept
{
    return zkt70::Address(unit, zkt70::kBlockPortInfo, port, 0, param);
}

prm::Address zkt70_pb::MergePrm(int unit, int channel, int param) noexcept
{
    return zkt70::Address(unit, zkt70::kBlockMergePatch, channel, 0, param);
}

// Unlike PortPrm, this takes a 1-based port and stores it at index port - 1, and the channel goes
// in the fourth field.
prm::Address zkt70_pb::OutputPrm(int unit, int port, int channel) noexcept
{
    return zkt70::Address(unit, zkt70::kBlockOutputPatch, port - 1, channel, 0);
}

prm::Address zkt70_pb::SplitPrm(int unit) noexcept
{
    return zkt70::Address(unit, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged);
}

std::int32_t zkt70_pb::ReadZKT70(prm::Address address) { return GetCurZKT70PrmRW().Get(address); }

std::int32_t zkt70_pb::DeviceModel(int unit, int port) { return ReadZKT70(PortPrm(unit, port, zkt70::kPortModel)); }

// Without a device (model -1) this returns 0 without reading the count parameter.
std::int32_t zkt70_pb::DeviceCount(int unit, int port, int param)
{
    return DeviceModel(unit, port) == -1 ? 0 : ReadZKT70(PortPrm(unit, port, param));
}

// Only port 4 can carry the merged inputs, and only while the unit's Split Merged Inputs value is
// nonzero.
bool zkt70_pb::CarriesMergedInputs(int unit, int port) { return port == 4 && ReadZKT70(SplitPrm(unit)) != 0; }

// Unit 1 gives "B" and any other unit gives "A". The index is 0-based, so label "IN" with index 4
// yields "IN5".
zkt70_pb::SConsoleChannelParts zkt70_pb::ConsoleChannelParts(int unit, const char* label, int index)
{
    return {GetUIModelName(), std::string(unit == 1 ? "B" : "A") + ":", label + std::to_string(index + 1)};
}

std::string zkt70_pb::ConsoleChannelText(int unit, const char* label, int index)
{
    const SConsoleChannelParts parts = ConsoleChannelParts(unit, label, index);
    return parts.model + " " + parts.port + parts.channel;
}

// Without a device the second line is a single space, so the tab still has two lines; with one,
// "PORT2" becomes "PORT2\r" plus the model name.
std::string zkt70_pb::PortTabLabel(const char* tab, int unit, int port)
{
    if (DeviceModel(unit, port) == -1) return std::string(tab) + "\r ";
    CPrmListenerZKT70PortDev device;
    BindPortDevice(device, unit, port);
    CZiraModelInfo info;
    (void)FillModelInfo(device, &info);
    return std::string(tab) + "\r" + info.GetModelName();
}

// Reads kind and then port, in the order WriteRecord writes them, and returns null, so the record
// sets state and adds no pane. A kind byte of 1 selects the output kind; any other value selects
// merge.
CHMIPane* SetZKT70CurrentPortCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    const std::uint8_t kind = HMIReadU8(stream);
    const std::uint8_t port = HMIReadU8(stream);
    zkt70_pb::SetCurrentPort(kind, port);
    return nullptr;
}

void SetZKT70CurrentPortCmd::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t kind, std::uint8_t port)
{
    builder.U8(kind).U8(port);
}

// ---- grid frame -------------------------------------------------------------------------------

CZKT70CrsMatrixFrame::CZKT70CrsMatrixFrame(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsMatrixFrame(stream, parent), CTargetZiraListener(&GetTargetZiraServer())
{}

// Editing is allowed only when the system lock check reports nothing.
bool CZKT70CrsMatrixFrame::MayEdit() { return !GetSystemLock().CheckAndReport(); }

// Draws over the base grid: a 2-pixel line at x 26 from y 40 down to 3 pixels above the bottom,
// which edges the row headings; the heading-coloured corner box; a right-pointing triangle at x
// 133-139; and last the kind's corner label.
void CZKT70CrsMatrixFrame::DrawSelf(CHMIGraphPort& port)
{
    CLCDCrsMatrixFrame::DrawSelf(port);
    (void)port.SetPenColor(kLCDColorLine);
    port.FillRectXY(26, 40, 28, Height() - 3);
    (void)port.SetPenColor(kLCDColorHeadingBack);
    port.FillRectXY(3, 3, 148, 38);
    (void)port.SetPenColor(kLCDColorText);
    port.FillTriangle({133, 14}, {133, 26}, {139, 20});
    DrawCornerLabel(port);
}

void CZKT70CrsMatrixFrame::DrawPortAndKind(CHMIGraphPort& port, int portNumber, const char* kind)
{
    UseFont14(port);
    port.SetColors(kLCDColorCaptionText, kLCDColorHeadingBack);
    TextAt(port, 48, 7, "PORT" + std::to_string(portNumber));
    TextAt(port, 48, 23, std::string(kind) + "S");
}

void CZKT70CrsMatrixFrameInPb::DrawCornerLabel(CHMIGraphPort& port)
{
    DrawPortAndKind(port, zkt70_pb::GetCurrentPort(zkt70_pb::kMergePortKind), "INPUT");
    (void)port.SetPenColor(kLCDColorHeadingBack);
    // The division truncates, so a partly visible last row gets no heading strip; each strip
    // covers x 3-26, one cell high.
    const int rows = (Height() - 40) / kRowPitch;
    for (int i = 0; i < rows; ++i) port.FillRectXY(3, 40 + kRowPitch * i, 26, 40 + kRowPitch * i + kCellHeight);
}

// Returns false while editing is locked or either list has no position. Once both exist it returns
// true, even when no line is found or no column is selected and nothing is written.
bool CZKT70CrsMatrixFrameInPb::Execute()
{
    if (!MayEdit()) return false;
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    if (!rows.Exists() || !columns.Exists()) return false;
    // Lines are found by their offset from the first visible row: selected row 12 with first row 9
    // looks up LineId(3).
    auto* line = dynamic_cast<CZKT70PaneInPbLine*>(GetRoot()->FindById(LineId(rows.selected - rows.first)));
    if (line == nullptr || columns.selected < 0) return true;
    const int port = zkt70_pb::GetCurrentPort(zkt70_pb::kMergePortKind);
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    // Pressing the cell that already holds this channel from this port unassigns it and leaves the
    // port parameter as it was. Otherwise the channel is written before the port, so a source on
    // another port is replaced by this one.
    if (line->Read() == columns.selected && line->GetSourcePort() == port) {
        (void)store.SetClamped(line->GetAddress(), zkt70::kUnassigned);
        return true;
    }
    (void)store.SetClamped(line->GetAddress(), columns.selected);
    (void)store.SetClamped(line->GetPortListener().GetAddress(), port);
    return true;
}

// ---- headings ---------------------------------------------------------------------------------

CZKT70PanePbListV::CZKT70PanePbListV(CDataStream& stream, CHMIPane* parent, SHMIScrollMemory* memory)
    : CLCDPaneMatrixScrollListV(stream, parent, memory), CTargetZiraListener(&GetTargetZiraServer()),
      m_unit(GetTargetPort()), m_label(HMIReadRef<const char>(stream))
{
    // A null label becomes "", because ConsoleChannelParts builds label + std::to_string and needs
    // a non-null pointer.
    if (m_label == nullptr) m_label = "";
    // The row count is always the 40 merged channels, whatever device is on the port.
    GetScrollList().SetCount(zkt70::kMergedChannels);
}

void CZKT70PanePbListV::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                    std::int16_t height, const char* label)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Str(label);
}

// Leaves the pen at the row's left + 2, top + 4, where DrawItem reads PenPos as its origin.
void CZKT70PanePbListV::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    const bool selected = row == GetScrollList().GetSelected();
    (void)port.SetBackColor(selected ? kLCDColorSelectedBack : kLCDColorHeadingBack);
    port.EraseRect(rect);
    port.SetColors(
        selected ? kLCDColorTextOnLight : kLCDColorText, selected ? kLCDColorSelectedBack : kLCDColorHeadingBack);
    port.MoveTo(rect.left + 2, rect.top + 4);
}

// The three pieces start at origin x, + 47 and + 68; the boxes of ConsoleChannelBoxParts use the
// same x values (49, 70) from their own origin.
void CZKT70PanePbListV::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    UseFont14(port);
    const SPoint16 origin = port.PenPos();
    const zkt70_pb::SConsoleChannelParts parts = zkt70_pb::ConsoleChannelParts(m_unit, GetLabel(), row);
    port.DrawString(parts.model.c_str());
    TextAt(port, origin.x + 47, origin.y, parts.port);
    TextAt(port, origin.x + 68, origin.y, parts.channel);
}

// The port is fixed at construction. Watches on the port's model and on the chosen count parameter
// both call Relayout, so adding or removing a device, or a change in its count, relays out the
// columns.
CZKT70PanePbListH::CZKT70PanePbListH(CDataStream& stream, CHMIPane* parent, int kind, int countParam)
    : CLCDPaneMatrixScrollListH(stream, parent, &zkt70_pb::ColumnMemory(kind)),
      CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()), m_port(zkt70_pb::GetCurrentPort(kind)),
      m_param(countParam), m_model([this] { Relayout(); }), m_count([this] { Relayout(); })
{
    (void)m_model.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortModel));
    (void)m_count.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, countParam));
}

// A negative count becomes 0 and a count above kPortChannels becomes kPortChannels.
std::int32_t CZKT70PanePbListH::DeviceChannels() const
{
    return std::clamp(zkt70_pb::DeviceCount(m_unit, m_port, m_param), 0, zkt70::kPortChannels);
}

// ---- lines -------------------------------------------------------------------------------------

CZKT70PaneInPbLine::CZKT70PaneInPbLine(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneMatrixLineInput(stream, parent, zkt70_pb::kVisibleColumns), CTargetZiraListener(&GetTargetZiraServer()),
      m_port(static_cast<CPrmListener*>(this))
{
    // Value changes of this line reach it through the merge-unit notifier.
    SetNotifier(GetZKT70PrmNotifier());
}

void CZKT70PaneInPbLine::OnInit()
{
    const int channel = GetLineIndex() + std::max(0, OwnPosition().first);
    const int unit = GetTargetPort();
    (void)Bind(zkt70_pb::MergePrm(unit, channel, 1), nullptr);
    (void)m_port.BindAddress(zkt70_pb::MergePrm(unit, channel, 0));
}

// Returns -1, no mark, while the source port is not the window's port; otherwise the source
// channel minus the first visible column. Source 25 with first column 20 gives 5.
std::int32_t CZKT70PaneInPbLine::AssignedOffset(const SMatrixPosition& cross)
{
    if (m_port.Read() != zkt70_pb::GetCurrentPort(zkt70_pb::kMergePortKind)) return -1;
    return Read() - cross.first;
}

// ---- signal lamps -----------------------------------------------------------------------------

CZKT70PaneInPbLevelIndi::CZKT70PaneInPbLevelIndi(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), CHMIPeriodical(true),
      m_unit(GetTargetPort()), m_port(zkt70_pb::GetCurrentPort(zkt70_pb::kMergePortKind)),
      m_column(HMIReadU8(stream)), m_byte([this] { OnPeriodic(1); })
{
    // The lamp is a fixed 8 x 8 pane.
    SetSize(8, 8);
}

void CZKT70PaneInPbLevelIndi::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::uint8_t column)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(column);
}

// After the base reads the record, the follower attaches to the column list and Rebind shows the
// channel at the current scroll place.
void CZKT70PaneInPbLevelIndi::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    (void)m_follower.AttachToPane(GetRoot(), kColumnListId);
    Rebind();
}

// The record's column plus the first visible column, with a negative first column taken as 0.
int CZKT70PaneInPbLevelIndi::Channel()
{
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    return m_column + std::max(0, columns.first);
}

prm::Address CZKT70PaneInPbLevelIndi::LevelAddress()
{
    // Three channels share one level byte: channel 7 reads byte 7 / 3 = 2 of block port - 1.
    return zkt70::Address(m_unit, zkt70::kBlockLevels, m_port - 1, Channel() / 3, 0);
}

// Called again on each column-list update, because scrolling changes the channel and so the byte
// to watch.
void CZKT70PaneInPbLevelIndi::Rebind()
{
    (void)m_byte.BindAddress(LevelAddress());
    m_level = ChannelLevel();
    RequestRedraw();
}

// Returns -1 (blank) without a device or beyond its input count. Otherwise channel % 3 picks a
// 2-bit field: 0 uses bits 5-4, 1 bits 3-2, 2 bits 1-0. For channel 7 and byte 0x2C, 0x2C >> 2 =
// 0x0B, and & 3 gives 3, high.
int CZKT70PaneInPbLevelIndi::ChannelLevel()
{
    const int channel = Channel();
    if (zkt70_pb::DeviceModel(m_unit, m_port) == -1 ||
        channel >= zkt70_pb::DeviceCount(m_unit, m_port, zkt70::kPortInputs)) {
        return -1;
    }
    const std::int32_t byte = zkt70_pb::ReadZKT70(LevelAddress());
    return (byte >> (4 - 2 * (channel % 3))) & 3;
}

// Also run by the byte watch's change callback. It redraws only when the level really changed.
void CZKT70PaneInPbLevelIndi::OnPeriodic(std::int32_t /*ticks*/)
{
    const int level = ChannelLevel();
    if (level == m_level) return;
    m_level = level;
    RequestRedraw();
}

void CZKT70PaneInPbLevelIndi::DrawSelf(CHMIGraphPort& port)
{
    (void)port.SetPenColor(kLCDColorBackground);
    port.FillRectXY(0, 0, 8, 8);
    // A blank lamp is only the cleared background square, so m_level is never negative when
    // indexing kLampColours below.
    if (m_level < 0) return;
    // A round lamp: the corners stay in the background.
    (void)port.SetPenColor(kLCDColorLine);
    // Two overlapping rectangles cut one pixel from each corner; the inner pair below does the
    // same one pixel further in.
    port.FillRectXY(1, 0, 7, 8);
    port.FillRectXY(0, 1, 8, 7);
    (void)port.SetPenColor(kLampColours[static_cast<std::size_t>(m_level)]);
    port.FillRectXY(2, 1, 6, 7);
    port.FillRectXY(1, 2, 7, 6);
}

// ---- CURRENT ASSIGN -----------------------------------------------------------------------------

CZKT70PaneCurAsgn::CZKT70PaneCurAsgn(CDataStream& stream, CHMIPane* parent, std::int16_t followed)
    : CLCDPaneInfoBox(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()),
      m_followed(followed)
{}

// Same order as the lamp: the base reads first, then the follower attaches to the followed list
// and Rebind binds the watches.
void CZKT70PaneCurAsgn::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneInfoBox::ReadProperties(stream);
    (void)m_follower.AttachToPane(GetRoot(), m_followed);
    Rebind();
}

std::int32_t CZKT70PaneCurAsgn::Selected() { return GetMatrixPosition(*this, m_followed).selected; }

void CZKT70PaneCurAsgn::Watch(CZKT70Watch& watch, prm::Address address) { (void)watch.BindAddress(address); }

// Returns "" when Parts is empty; otherwise the pieces with single spaces, e.g. "PORT2 IN5".
std::string CZKT70PaneCurAsgn::Text()
{
    std::string text;
    for (const SPart& part : Parts()) text += (text.empty() ? "" : " ") + part.text;
    return text;
}

// Each piece is drawn at its own x and y 5, so Parts fixes the columns.
void CZKT70PaneCurAsgn::DrawContent(CHMIGraphPort& port)
{
    UseFont14(port);
    port.SetColors(kLCDColorBrightText, kColor);
    for (const SPart& part : Parts()) TextAt(port, part.x, 5, part.text);
}

CZKT70PaneInPbCurAsgnSrc::CZKT70PaneInPbCurAsgnSrc(CDataStream& stream, CHMIPane* parent)
    : CZKT70PaneCurAsgn(stream, parent, kRowListId), m_channel([this] { RequestRedraw(); }),
      m_port([this] { RequestRedraw(); })
{}

// A selection of -1 is bound as row 0, so the watches always point at a merged channel; Parts
// still shows nothing until a row is selected.
void CZKT70PaneInPbCurAsgnSrc::Rebind()
{
    const std::int32_t row = std::max(0, Selected());
    Watch(m_channel, zkt70_pb::MergePrm(GetUnit(), row, 1));
    Watch(m_port, zkt70_pb::MergePrm(GetUnit(), row, 0));
}

// The port is shown as stored and the channel 1-based: port 2, channel 4 shows "PORT2" at x 4 and
// "IN5" at x 53.
std::vector<CZKT70PaneCurAsgn::SPart> CZKT70PaneInPbCurAsgnSrc::Parts()
{
    if (Selected() < 0) return {};
    const std::int32_t channel = m_channel.Read();
    if (channel == zkt70::kUnassigned) return {};
    return {{4, "PORT" + std::to_string(m_port.Read())}, {53, "IN" + std::to_string(channel + 1)}};
}

CZKT70PaneInPbCurAsgnDst::CZKT70PaneInPbCurAsgnDst(CDataStream& stream, CHMIPane* parent)
    : CZKT70PaneCurAsgn(stream, parent, kRowListId)
{}

// The box x values 3, 49 and 70 line up with the row list's text at left + 2, + 47 and + 68.
std::vector<CZKT70PaneCurAsgn::SPart> ConsoleChannelBoxParts(int unit, const char* label, int index)
{
    zkt70_pb::SConsoleChannelParts parts = zkt70_pb::ConsoleChannelParts(unit, label, index);
    return {{3, std::move(parts.model)}, {49, std::move(parts.port)}, {70, std::move(parts.channel)}};
}

std::vector<CZKT70PaneCurAsgn::SPart> CZKT70PaneInPbCurAsgnDst::Parts()
{
    // With no row selected the box is empty; otherwise it names the merged channel, e.g. row 0
    // gives "IN1".
    const std::int32_t row = Selected();
    if (row < 0) return {};
    return ConsoleChannelBoxParts(GetUnit(), "IN", row);
}

// ---- port device box ----------------------------------------------------------------------------

CZKT70PaneCurPortDevInfo::CZKT70PaneCurPortDevInfo(CDataStream& stream, CHMIPane* parent, int kind)
    : CLCDPaneInfoBox(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()),
      m_port(zkt70_pb::GetCurrentPort(kind)), m_device(this), m_inputs(static_cast<CHMIPane*>(this)),
      m_outputs(static_cast<CHMIPane*>(this))
{
    BindPortDevice(m_device, m_unit, m_port);
    (void)m_inputs.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortInputs));
    (void)m_outputs.BindAddress(zkt70_pb::PortPrm(m_unit, m_port, zkt70::kPortOutputs));
}

// The model name comes from the port device listener bound at construction.
std::string CZKT70PaneCurPortDevInfo::DeviceName()
{
    CZiraModelInfo info;
    (void)FillModelInfo(m_device, &info);
    return info.GetModelName();
}

// The port and device name are drawn even without a device; the picture and counts only with one.
// The picture is centred on (81, 26) by its half sizes, and the counts are right-aligned to end at
// x 160 and x 215.
void CZKT70PaneCurPortDevInfo::DrawContent(CHMIGraphPort& port)
{
    UseFont14(port);
    port.SetColors(kLCDColorCaptionText, kColor);
    TextAt(port, 170, 5, "PORT" + std::to_string(m_port));
    (void)port.SetPenColor(kLCDColorText);
    TextAt(port, 170, 21, DeviceName());
    const std::int32_t model = zkt70_pb::DeviceModel(m_unit, m_port);
    if (model == -1) return;
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    if (const SHMIPackedImage* picture = GetZiraUnitPicture(model, &halfWidth, &halfHeight)) {
        port.MoveTo(81 - halfWidth, 26 - halfHeight);
        port.DrawImage(picture->bytes.data());
    }
    (void)port.SetPenColor(kLCDColorBrightText);
    port.MoveTo(160, 37);
    port.DrawStringRight(std::to_string(m_inputs.Read()).c_str());
    TextAt(port, 167, 37, "IN /");
    port.MoveTo(215, 37);
    port.DrawStringRight(std::to_string(m_outputs.Read()).c_str());
    TextAt(port, 222, 37, "OUT");
}

// ---- PORTn keys ---------------------------------------------------------------------------------

CZKT70PortDevFKeyHelper::CZKT70PortDevFKeyHelper(int port)
    : m_unit(GetTargetZiraServer().GetPort()), m_port(port), m_second(zkt70_pb::PortTabLabel("", m_unit, port))
{
    // Only a port in 1..kDevicePorts is bound; m_second is built for any port.
    if (port >= 1 && port <= zkt70::kDevicePorts) BindPortDevice(*this, m_unit, port);
}

void CZKT70PortDevFKeyHelper::OnValueChanged()
{
    // Only a new name asks for new keys: a rebuild takes the keys away until the next tick.
    std::string second = zkt70_pb::PortTabLabel("", m_unit, m_port);
    // Equal labels return here, so a value change that keeps the name does not take the keys away.
    if (second == m_second) return;
    m_second = std::move(second);
    if (CHMIFKeyManager* keys = GetCurrentFKeyManager()) keys->RequestRebuild();
}

std::string CZKT70PortDevFKeyHelper::Label(const std::string& tab)
{
    return zkt70_pb::PortTabLabel(tab.c_str(), m_unit, m_port);
}

// Members initialise in declaration order: m_tab copies the base's label after the base read it,
// and then the port byte is read, matching WriteRecord's label-then-port record.
CZKT70FKeyTabCurrentInPb::CZKT70FKeyTabCurrentInPb(CDataStream& stream)
    : CLCDFKeyTabCurrentG(stream), m_tab(CLCDFKeyTabCurrentG::GetLabel()), m_helper(HMIReadU8(stream))
{}

void CZKT70FKeyTabCurrentInPb::WriteRecord(CHMILayoutBuilder& builder, const char* label, std::uint8_t port)
{
    CLCDFKeyTabCurrent::WriteRecord(builder, label);
    builder.U8(port);
}

// Rebuilt on each call into the mutable m_shown, so the name shown follows the device. The
// returned reference holds until the next call.
const std::string& CZKT70FKeyTabCurrentInPb::GetLabel() const
{
    m_shown = m_helper.Label(m_tab);
    return m_shown;
}

// Same order as the current-port key: the base reads label, callback and argument, and then the
// port byte is read.
CZKT70FKeyTabOthersInPb::CZKT70FKeyTabOthersInPb(CDataStream& stream)
    : CLCDFKeyTabOthersG(stream), m_tab(CLCDFKeyTabOthersG::GetLabel()), m_helper(HMIReadU8(stream))
{}

void CZKT70FKeyTabOthersInPb::WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback,
                                          std::int32_t argument, std::uint8_t port)
{
    CLCDFKeyTabOthersG::WriteRecord(builder, label, callback, argument);
    builder.U8(port);
}

const std::string& CZKT70FKeyTabOthersInPb::GetLabel() const
{
    m_shown = m_helper.Label(m_tab);
    return m_shown;
}

// ---- CLEAR ----------------------------------------------------------------------------------------

namespace {

// One string per port, kept in a static array, so the returned pointer stays valid after return
// until the same port's text is rebuilt. Index 0 is unused, and at() throws for a port beyond
// kDevicePorts.
const char* ClearText(int port)
{
    static std::array<std::string, zkt70::kDevicePorts + 1> texts;
    std::string& text = texts.at(static_cast<std::size_t>(port));
    text = "This clears all PORT" + std::to_string(port) + " assignments.";
    return text.c_str();
}

const char* ClearQuestion()
{
    // Built once on first use and kept for the rest of the run.
    static const std::string question = CConfirmMsgCreater("clear", nullptr, false).Build();
    return question.c_str();
}

// Closes the confirmation first; if that fails nothing is cleared. Only merged channels whose
// source port is the current merge port are unassigned, and their port parameter is left as it is.
bool ClearMergePort(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (commander != nullptr && !CloseWindowFKeyCallback(0, commander)) return false;
    const int unit = GetTargetZiraServer().GetPort();
    const int port = zkt70_pb::GetCurrentPort(zkt70_pb::kMergePortKind);
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        if (store.Get(zkt70_pb::MergePrm(unit, channel, 0)) == port) {
            (void)store.SetClamped(zkt70_pb::MergePrm(unit, channel, 1), zkt70::kUnassigned);
        }
    }
    return true;
}

} // namespace

bool AskToClearPort(int port, CHMIFKeyCmdr::Callback clear, CHMIFKeyCmdr* commander)
{
    // Without the user right this returns true and opens nothing.
    if (!CheckZKT70UserRight()) return true;
    CUIMsgWinReqConfirm request(ClearText(port), ClearQuestion());
    request.buttonLabel = "CLEAR";
    request.onOK = clear;
    // With no commander the confirmation opens without an owner window.
    return request.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

bool RequestClearMergePort(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return AskToClearPort(zkt70_pb::GetCurrentPort(zkt70_pb::kMergePortKind), &ClearMergePort, commander);
}

#include "console/screens/mergeunit/MergeUnitOverview.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/stage/CZiraInfoPrms.h"

#include <algorithm>

using namespace zkt70_overview;

namespace {

constexpr std::uint8_t kPen = 15;
constexpr std::uint8_t kIconBack = 32;
constexpr std::uint8_t kConsolePen = 35;
constexpr std::uint8_t kBoxBack = 72;
constexpr std::uint8_t kStrip = 177;
constexpr std::uint8_t kDot = 14;
constexpr std::int16_t kIconWidth = 101;
constexpr std::int16_t kIconHeight = 64;
constexpr int kBandHeight = zkt70::kMergedChannels;
constexpr std::uint8_t kUnitBack = 3;
constexpr std::uint8_t kOutputLine = 49;
constexpr std::uint8_t kMergeLine = 22;
constexpr int kStripWidth = 41;

void UseLCDFont(CHMIGraphPort& port)
{
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
}

void DrawCentred(CHMIGraphPort& port, int x, int y, const char* text)
{
    port.MoveTo(x, y);
    port.DrawStringCentered(text);
}

prm::Address MergeAddress(int unit, int channel, int param)
{
    return zkt70::Address(unit, zkt70::kBlockMergePatch, channel, 0, param);
}

prm::Address PortAddress(int unit, int port, int param)
{
    return zkt70::Address(unit, zkt70::kBlockPortInfo, port, 0, param);
}

bool PortPresent(const SMergeState& state, int port) noexcept
{
    return port >= 1 && port <= zkt70::kDevicePorts && state.models[static_cast<std::size_t>(port - 1)] != -1;
}

std::int32_t PortColumns(const SMergeState& state, int port) noexcept
{
    return PortPresent(state, port) ? state.inputs[static_cast<std::size_t>(port - 1)] + 1 : 0;
}

// The "PATCHBAY" box over a body of the given top, width and height.
void DrawPatchbayBox(CHMIGraphPort& port, int top, int width, int height)
{
    port.SetColors(0, kBoxBack);
    port.FrameRectXY(0, top, width, top + height);
    (void)port.SetPenColor(kBoxBack);
    port.FillRectXY(1, top + 1, width - 1, top + height - 1);
    (void)port.SetPenColor(kPen);
    UseLCDFont(port);
    DrawCentred(port, width / 2, top + 3, "PATCHBAY");
}

} // namespace

// ---- the merge overview's arithmetic ----

SMergeState zkt70_overview::ReadMergeState(int unit)
{
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    SMergeState state;
    for (int port = 1; port <= zkt70::kDevicePorts; ++port) {
        const auto at = static_cast<std::size_t>(port - 1);
        state.models[at] = store.Get(PortAddress(unit, port, zkt70::kPortModel));
        state.inputs[at] = store.Get(PortAddress(unit, port, zkt70::kPortInputs));
    }
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        const auto at = static_cast<std::size_t>(channel);
        state.sourcePorts[at] = store.Get(MergeAddress(unit, channel, 0));
        state.sourceChannels[at] = store.Get(MergeAddress(unit, channel, 1));
    }
    return state;
}

std::int32_t zkt70_overview::StripColumns(const SMergeState& state) noexcept
{
    std::int32_t columns = 0;
    for (int port = 1; port <= zkt70::kDevicePorts; ++port) columns += PortColumns(state, port);
    return columns;
}

std::optional<std::int32_t> zkt70_overview::MergedColumn(const SMergeState& state, int channel) noexcept
{
    if (channel < 0 || channel >= zkt70::kMergedChannels) return std::nullopt;
    const std::int32_t port = state.sourcePorts[static_cast<std::size_t>(channel)];
    const std::int32_t source = state.sourceChannels[static_cast<std::size_t>(channel)];
    if (!PortPresent(state, port) || source < 0 || source == zkt70::kUnassigned) return std::nullopt;
    std::int32_t column = source;
    for (int before = 1; before < port; ++before) column += PortColumns(state, before);
    return column;
}

std::int32_t zkt70_overview::ShownOutputChannels(std::int32_t count) noexcept
{
    return count < 0 ? 0 : std::min(count, std::int32_t{zkt70::kPortChannels});
}

std::int32_t zkt70_overview::OutputSegmentWidth(std::int32_t count) noexcept
{
    const std::int32_t shown = ShownOutputChannels(count);
    return shown == 0 ? 0 : zkt70::kPortChannels / shown;
}

// ---- device icon ----

CZKT70PaneSlaveDevIcon::CZKT70PaneSlaveDevIcon(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_device(this)
{
    const std::uint8_t port = HMIReadU8(stream);
    SetSize(kIconWidth, kIconHeight);
    BindPortDevice(m_device, GetTargetPort(), port);
}

void CZKT70PaneSlaveDevIcon::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::uint8_t port)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(port);
}

const char* CZKT70PaneSlaveDevIcon::DeviceName()
{
    static CZiraModelInfo info;
    info.Clear();
    (void)FillModelInfo(m_device, &info);
    return info.GetModelName();
}

void CZKT70PaneSlaveDevIcon::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kPen, kIconBack);
    port.EraseRectXY(0, 0, Width(), Height());
    UseLCDFont(port);
    DrawCentred(port, Width() / 2, (Height() - 13) / 2, DeviceName());
}

// ---- console icon ----

CZKT70PaneConsoleIcon::CZKT70PaneConsoleIcon(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort())
{
    SetSize(kIconWidth, kIconHeight);
}

void CZKT70PaneConsoleIcon::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    CHMIPane::WriteRecord(builder, x, y);
}

const char* CZKT70PaneConsoleIcon::PortText() const noexcept { return m_unit == 1 ? "ZIRA B" : "ZIRA A"; }

void CZKT70PaneConsoleIcon::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kConsolePen, kIconBack);
    port.EraseRectXY(0, 0, Width(), Height());
    UseLCDFont(port);
    DrawCentred(port, Width() / 2, 0, PortText());
}

// ---- merge overview ----

CZKT70CrsInPbOverview::CZKT70CrsInPbOverview(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort())
{
    BindParams();
}

void CZKT70CrsInPbOverview::BindParams()
{
    m_listeners.clear();
    const auto listen = [this](prm::Address address) {
        auto listener = std::make_unique<CPrmListenerZKT70>(static_cast<CHMIPane*>(this));
        (void)listener->BindAddress(address);
        m_listeners.push_back(std::move(listener));
    };
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        listen(MergeAddress(m_unit, channel, 0));
        listen(MergeAddress(m_unit, channel, 1));
    }
    for (int port = 1; port <= zkt70::kDevicePorts; ++port) {
        listen(PortAddress(m_unit, port, zkt70::kPortModel));
        listen(PortAddress(m_unit, port, zkt70::kPortInputs));
    }
}

std::int32_t CZKT70CrsInPbOverview::StripLeft(std::int32_t columns) const noexcept
{
    return (Width() - (columns + 1)) / 2;
}

void CZKT70CrsInPbOverview::DrawHeader(CHMIGraphPort& port) { DrawPatchbayBox(port, 0, Width(), Height()); }

void CZKT70CrsInPbOverview::DrawBody(CHMIGraphPort& port)
{
    const SMergeState state = ReadMergeState(m_unit);
    const std::int32_t columns = StripColumns(state);
    if (columns == 0) return;
    const int left = StripLeft(columns);
    const int top = kBandTop;
    (void)port.SetPenColor(kStrip);
    port.FillRectXY(left, top, left + columns + 1, top + kBandHeight);
    (void)port.SetPenColor(0);
    port.FillRectXY(left, top, left + 1, top + kBandHeight);
    int separator = left;
    for (int p = 1; p <= zkt70::kDevicePorts; ++p) {
        if (PortColumns(state, p) == 0) continue;
        separator += PortColumns(state, p);
        port.FillRectXY(separator, top, separator + 1, top + kBandHeight);
    }
    (void)port.SetPenColor(kDot);
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        if (const std::optional<std::int32_t> x = MergedColumn(state, channel)) {
            port.FillRectXY(left + 1 + *x, top + channel, left + 2 + *x, top + channel + 1);
        }
    }
}

void CZKT70CrsInPbOverview::DrawSelf(CHMIGraphPort& port)
{
    DrawHeader(port);
    DrawBody(port);
}

// ---- output overview ----

CZKT70CrsOutPbOverview::CZKT70CrsOutPbOverview(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()),
      m_port(HMIReadU8(stream))
{
    if (m_port < 1 || m_port > zkt70::kDevicePorts) return;
    Listen(PortAddress(m_unit, m_port, zkt70::kPortModel));
    Listen(PortAddress(m_unit, m_port, zkt70::kPortOutputCover));
    for (int channel = 0; channel < zkt70::kPortChannels; ++channel) {
        Listen(zkt70::Address(m_unit, zkt70::kBlockOutputPatch, m_port - 1, channel, 0));
    }
}

void CZKT70CrsOutPbOverview::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, std::uint8_t port)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(port);
}

void CZKT70CrsOutPbOverview::Listen(prm::Address address)
{
    auto listener = std::make_unique<CPrmListenerZKT70>(static_cast<CHMIPane*>(this));
    (void)listener->BindAddress(address);
    m_listeners.push_back(std::move(listener));
}

std::int32_t CZKT70CrsOutPbOverview::ShownChannels()
{
    if (m_port < 1 || m_port > zkt70::kDevicePorts) return 0;
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    if (store.Get(PortAddress(m_unit, m_port, zkt70::kPortModel)) == -1) return 0;
    return ShownOutputChannels(store.Get(PortAddress(m_unit, m_port, zkt70::kPortOutputCover)));
}

std::uint8_t CZKT70CrsOutPbOverview::LineColor() { return kOutputLine; }

void CZKT70CrsOutPbOverview::DrawHeader(CHMIGraphPort& port, std::int32_t shown)
{
    const int c = (Width() - 2) / 2;
    if (shown == 0) {
        (void)port.SetPenColor(LineColor());
        port.FillRectXY(c, 0, c + 2, Height());
        return;
    }
    DrawPatchbayBox(port, kBodyTop, Width(), 60);
    (void)port.SetPenColor(LineColor());
    const int b = Height();
    const auto point = [](int x, int y) { return SPoint16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
    port.FillTriangle(point(c, b - 1), point(c - 3, b - 1), point(c, b - 4));
    port.FillTriangle(point(c + 1, b - 1), point(c + 4, b - 1), point(c + 1, b - 4));
}

void CZKT70CrsOutPbOverview::DrawBody(CHMIGraphPort& port, std::int32_t shown)
{
    const int left = StripLeft();
    (void)port.SetPenColor(kStrip);
    port.FillRectXY(left, kBandTop, left + kStripWidth, kBandTop + kBandHeight);
    (void)port.SetPenColor(0);
    port.FillRectXY(left, kBandTop, left + 1, kBandTop + kBandHeight);
    port.FillRectXY(left + kStripWidth, kBandTop, left + kStripWidth + 1, kBandTop + kBandHeight);
    const int t = OutputSegmentWidth(shown);
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    (void)port.SetPenColor(kDot);
    for (int j = 0; j < shown; ++j) {
        const std::int32_t source = store.Get(zkt70::Address(m_unit, zkt70::kBlockOutputPatch, m_port - 1, j, 0));
        if (source < 0 || source >= zkt70::kUnassigned) continue;
        port.FillRectXY(left + 1 + j * t, kBandTop + source, left + 1 + j * t + t, kBandTop + source + 1);
    }
}

void CZKT70CrsOutPbOverview::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kPen, kUnitBack);
    port.EraseRectXY(0, 0, Width(), Height());
    const std::int32_t shown = ShownChannels();
    DrawHeader(port, shown);
    if (shown > 0) DrawBody(port, shown);
}

CZKT70CrsOutPbOverviewPort4::CZKT70CrsOutPbOverviewPort4(CDataStream& stream, CHMIPane* parent)
    : CZKT70CrsOutPbOverview(stream, parent)
{
    Listen(zkt70::Address(GetUnit(), zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged));
}

std::uint8_t CZKT70CrsOutPbOverviewPort4::LineColor()
{
    const prm::Address split = zkt70::Address(GetUnit(), zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged);
    return GetCurZKT70PrmRW().Get(split) != 0 ? kMergeLine : kOutputLine;
}

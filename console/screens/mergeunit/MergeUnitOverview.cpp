/*
 * Draws the merge-unit overview panes: device and console icons, a box that shows the merge patch
 * as dots on a strip, boxes that show each port's output patch, and marks that show whether the
 * last port carries the merged inputs. The free functions in zkt70_overview turn parameter-store
 * values into strip columns and segment widths, and each DrawSelf reads the store again rather
 * than caching. Constructors bind one listener per drawn parameter to the pane, and the output
 * boxes' listeners update the cursor's enabled state before passing the change on. ENTER or a
 * click on an overview box opens the matching patchbay screen.
 */
#include "console/screens/mergeunit/MergeUnitOverview.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDMouse.h"
#include "console/routing/PBBankLayout.h"
#include "console/screens/mergeunit/ZKT70PatchbayScreens.h"
#include "console/stage/CZiraInfoPrms.h"

#include <algorithm>
#include <string>

using namespace zkt70_overview;

namespace {

constexpr std::int16_t kIconWidth = 101;
constexpr std::int16_t kIconHeight = 64;
// One pixel row per merged channel: DrawBody puts channel c's dot at kBandTop + c.
constexpr int kBandHeight = zkt70::kMergedChannels;
constexpr int kStripWidth = 41;
constexpr int kDevicePictureTop = 18;
constexpr int kConsolePictureTop = 13;
constexpr std::int32_t kConsoleModel = 9;

// With no LCD fonts the port keeps whatever font it had.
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

// Ports are 1-based and a model of -1 means no device; port numbers outside 1..kDevicePorts, such
// as a negative source port read from the store, count as absent, which keeps the array index in
// range.
bool PortPresent(const SMergeState& state, int port) noexcept
{
    return port >= 1 && port <= zkt70::kDevicePorts && state.models[static_cast<std::size_t>(port - 1)] != -1;
}

// One column per input plus one for the separator line DrawBody draws after the port; an absent
// port takes no columns at all.
std::int32_t PortColumns(const SMergeState& state, int port) noexcept
{
    return PortPresent(state, port) ? state.inputs[static_cast<std::size_t>(port - 1)] + 1 : 0;
}

// The "PATCHBAY" box over a body of the given top, width and height.
void DrawPatchbayBox(CHMIGraphPort& port, int top, int width, int height)
{
    port.SetColors(kLCDColorLine, kLCDColorMergeBoxBack);
    port.FrameRectXY(0, top, width, top + height);
    (void)port.SetPenColor(kLCDColorMergeBoxBack);
    port.FillRectXY(1, top + 1, width - 1, top + height - 1);
    (void)port.SetPenColor(kLCDColorBrightText);
    UseLCDFont(port);
    DrawCentred(port, width / 2, top + 3, "PATCHBAY");
}

// The unit picture of a model centred across the pane from the given top;
// false when the model has none.
bool DrawPicture(CHMIGraphPort& port, std::int32_t model, int top)
{
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    const SHMIPackedImage* picture = GetZiraUnitPicture(model, &halfWidth, &halfHeight);
    if (picture == nullptr) return false;
    port.MoveTo(kIconWidth / 2 - halfWidth, top);
    port.DrawImage(picture->bytes.data());
    return true;
}

} // namespace

// ---- the merge overview's arithmetic ----

SMergeState zkt70_overview::ReadMergeState(int unit)
{
    // Every call takes a fresh snapshot of the store; the arrays are 0-based, so port p sits at
    // index p - 1.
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

// Zero when no port has a device, in which case the merge box draws only its header.
std::int32_t zkt70_overview::StripColumns(const SMergeState& state) noexcept
{
    std::int32_t columns = 0;
    for (int port = 1; port <= zkt70::kDevicePorts; ++port) columns += PortColumns(state, port);
    return columns;
}

// A merged channel's column is its source input plus the columns of every earlier port. Example:
// port 1 has 8 inputs (9 columns), and channel 5 comes from port 2, input 3, so its column is 3 +
// 9 = 12 and DrawBody puts the dot at left + 13. Out-of-range channels, absent ports, negative
// sources and kUnassigned give no column.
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

// Negative counts show nothing, and larger counts are capped at kPortChannels.
std::int32_t zkt70_overview::ShownOutputChannels(std::int32_t count) noexcept
{
    return count < 0 ? 0 : std::min(count, std::int32_t{zkt70::kPortChannels});
}

// Integer division shares the strip among the shown channels, so with kPortChannels shown each
// segment is 1 pixel wide; zero shown returns 0 instead of dividing by zero.
std::int32_t zkt70_overview::OutputSegmentWidth(std::int32_t count) noexcept
{
    const std::int32_t shown = ShownOutputChannels(count);
    return shown == 0 ? 0 : zkt70::kPortChannels / shown;
}

// ---- device icon ----

CZKT70PaneSlaveDevIcon::CZKT70PaneSlaveDevIcon(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_device(this)
{
    // The record carries one byte, the port number, after the base pane's fields, in the order
    // WriteRecord writes them; the icon's size is fixed and not read from the record.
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
    // One static info is shared by every icon, so the returned name is overwritten by the next
    // call; DrawSelf copies it into a std::string at once.
    static CZiraModelInfo info;
    info.Clear();
    (void)FillModelInfo(m_device, &info);
    return info.GetModelName();
}

void CZKT70PaneSlaveDevIcon::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorBrightText, kLCDColorInfoBack);
    port.EraseRectXY(0, 0, Width(), Height());
    UseLCDFont(port);
    // The name first: it refreshes the model beside it.
    const std::string name = DeviceName();
    const std::int32_t model = m_device.GetModelListener().GetCache();
    // Without a model or a picture, the name alone is centred vertically, at y 25 in the 64-pixel
    // icon.
    if (model == -1 || !DrawPicture(port, model, kDevicePictureTop)) {
        DrawCentred(port, Width() / 2, (Height() - 13) / 2, name.c_str());
        return;
    }
    port.SetColors(kLCDColorBrightText, kLCDColorInfoBack);
    DrawCentred(port, Width() / 2, 0, name.c_str());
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

// Unit 1 is labelled B, and every other unit A.
const char* CZKT70PaneConsoleIcon::PortText() const noexcept { return m_unit == 1 ? "ZIRA B" : "ZIRA A"; }

void CZKT70PaneConsoleIcon::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorCaptionText, kLCDColorInfoBack);
    port.EraseRectXY(0, 0, Width(), Height());
    UseLCDFont(port);
    DrawCentred(port, Width() / 2, 0, PortText());
    (void)DrawPicture(port, kConsoleModel, kConsolePictureTop);
}

// ---- merge overview ----

CZKT70CrsInPbOverview::CZKT70CrsInPbOverview(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), CLCDCursorFrame(this, nullptr),
      CHMIMouseCommander(this), m_unit(GetTargetPort())
{
    // Binding in the constructor means the box hears every merge and port parameter it draws from
    // its first draw onward.
    BindParams();
}

bool CZKT70CrsInPbOverview::OnKeyDown(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // ENTER opens the merge patchbay, and the opener's result becomes the key's result; other keys
    // go to the cursor frame.
    if (keys != nullptr && keys->IsEnterKey(key)) return OpenZKT70MergePatchbay(dynamic_cast<CHMIWindow*>(GetRoot()));
    return CLCDCursorFrame::OnKeyDown(key);
}

bool CZKT70CrsInPbOverview::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // The cursor moves to this box before the screen is opened, as it does for ENTER.
    FocusWidgetCursor(this);
    return OpenZKT70MergePatchbay(dynamic_cast<CHMIWindow*>(GetRoot()));
}

void CZKT70CrsInPbOverview::BindParams()
{
    // Clearing first keeps a repeated call from stacking duplicate listeners; a full bind makes
    // two listeners per merged channel and two per device port.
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
    // Centres a strip of columns + 1 pixels, the extra pixel being its left edge line. Example: a
    // width of 100 and 14 columns gives (100 - 15) / 2 = 42.
    return (Width() - (columns + 1)) / 2;
}

// The PATCHBAY box fills the whole pane from the top.
void CZKT70CrsInPbOverview::DrawHeader(CHMIGraphPort& port) { DrawPatchbayBox(port, 0, Width(), Height()); }

void CZKT70CrsInPbOverview::DrawBody(CHMIGraphPort& port)
{
    const SMergeState state = ReadMergeState(m_unit);
    const std::int32_t columns = StripColumns(state);
    if (columns == 0) return;
    const int left = StripLeft(columns);
    const int top = kBandTop;
    (void)port.SetPenColor(kLCDColorMergeStrip);
    // The band background spans all columns plus the left edge; the edge line is then drawn over
    // its first pixel.
    port.FillRectXY(left, top, left + columns + 1, top + kBandHeight);
    (void)port.SetPenColor(kLCDColorLine);
    port.FillRectXY(left, top, left + 1, top + kBandHeight);
    int separator = left;
    // Each present port ends with a separator line; absent ports add nothing, so two separators
    // never share a pixel.
    for (int p = 1; p <= zkt70::kDevicePorts; ++p) {
        if (PortColumns(state, p) == 0) continue;
        separator += PortColumns(state, p);
        port.FillRectXY(separator, top, separator + 1, top + kBandHeight);
    }
    (void)port.SetPenColor(kLCDColorMergeDot);
    for (int channel = 0; channel < zkt70::kMergedChannels; ++channel) {
        if (const std::optional<std::int32_t> x = MergedColumn(state, channel)) {
            // Each assigned channel is a single pixel at its row, offset one past the left edge
            // line.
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
    : CHMIPaneRect(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), CLCDCursorFrame(this, nullptr),
      CHMIMouseCommander(this), m_unit(GetTargetPort()), m_port(HMIReadU8(stream))
{
    // This runs before the port check, so a box with a bad port number still gets its cursor
    // disabled, because ShownChannels returns 0.
    UpdateCursor();
    if (m_port < 1 || m_port > zkt70::kDevicePorts) return;
    Listen(PortAddress(m_unit, m_port, zkt70::kPortModel));
    Listen(PortAddress(m_unit, m_port, zkt70::kPortOutputCover));
    for (int channel = 0; channel < zkt70::kPortChannels; ++channel) {
        Listen(zkt70::Address(m_unit, zkt70::kBlockOutputPatch, m_port - 1, channel, 0));
    }
}

bool CZKT70CrsOutPbOverview::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    // A box without channels takes no cursor but opens all the same.
    FocusWidgetCursor(this);
    // The port number is passed along so the patchbay opens on this box's port, even when the box
    // shows no channels.
    return OpenZKT70OutputPatchbay(m_port, dynamic_cast<CHMIWindow*>(GetRoot()));
}

void CZKT70CrsOutPbOverview::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, std::uint8_t port)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(port);
}

namespace {
// A box's watch: the cursor follows the device and its count before the redraw.
class CZKT70OutBoxWatch : public CPrmListenerZKT70 {
public:
    // It holds the box by reference, so each watch lives no longer than the box whose m_listeners
    // owns it.
    explicit CZKT70OutBoxWatch(CZKT70CrsOutPbOverview& box) : CPrmListenerZKT70(static_cast<CHMIPane*>(&box)), m_box(box) {}
    void OnValueChanged() override
    {
        m_box.UpdateCursor();
        CPrmListenerZKT70::OnValueChanged();
    }

private:
    CZKT70CrsOutPbOverview& m_box;
};
} // namespace

// The box takes the cursor only while it has channels to show.
void CZKT70CrsOutPbOverview::UpdateCursor() { SetEnabled(ShownChannels() > 0); }

bool CZKT70CrsOutPbOverview::OnKeyDown(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // ENTER takes the same path as a click: focus, then open.
    if (keys != nullptr && keys->IsEnterKey(key)) return ButtonDown(0, {});
    return CLCDCursorFrame::OnKeyDown(key);
}

// Every parameter goes through a watch, including the port-4 split flag, so any change re-checks
// the cursor before the redraw.
void CZKT70CrsOutPbOverview::Listen(prm::Address address)
{
    auto listener = std::make_unique<CZKT70OutBoxWatch>(*this);
    (void)listener->BindAddress(address);
    m_listeners.push_back(std::move(listener));
}

// Zero for a bad port or a port without a device; otherwise the port's output count, clamped by
// ShownOutputChannels.
std::int32_t CZKT70CrsOutPbOverview::ShownChannels()
{
    if (m_port < 1 || m_port > zkt70::kDevicePorts) return 0;
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    if (store.Get(PortAddress(m_unit, m_port, zkt70::kPortModel)) == -1) return 0;
    return ShownOutputChannels(store.Get(PortAddress(m_unit, m_port, zkt70::kPortOutputCover)));
}

std::uint8_t CZKT70CrsOutPbOverview::LineColor() { return kLCDColorOutputLine; }

// c is the left pixel of a 2-pixel vertical line centred in the box; with nothing shown, only that
// line is drawn, at full height.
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
    // Two 3-pixel right triangles, one on each half of the 2-pixel line, form an upward arrowhead
    // on the box's bottom edge.
    port.FillTriangle(point(c, b - 1), point(c - 3, b - 1), point(c, b - 4));
    port.FillTriangle(point(c + 1, b - 1), point(c + 4, b - 1), point(c + 1, b - 4));
}

void CZKT70CrsOutPbOverview::DrawBody(CHMIGraphPort& port, std::int32_t shown)
{
    // The strip has a fixed width with edge lines on both sides, unlike the merge strip, which
    // grows with the inputs.
    const int left = StripLeft();
    (void)port.SetPenColor(kLCDColorMergeStrip);
    port.FillRectXY(left, kBandTop, left + kStripWidth, kBandTop + kBandHeight);
    (void)port.SetPenColor(kLCDColorLine);
    port.FillRectXY(left, kBandTop, left + 1, kBandTop + kBandHeight);
    port.FillRectXY(left + kStripWidth, kBandTop, left + kStripWidth + 1, kBandTop + kBandHeight);
    const int t = OutputSegmentWidth(shown);
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    (void)port.SetPenColor(kLCDColorMergeDot);
    // Output channel j fills a segment of t pixels starting at left + 1 + j * t, on the row of the
    // merged channel it takes; negative or unassigned sources are skipped.
    for (int j = 0; j < shown; ++j) {
        const std::int32_t source = store.Get(zkt70::Address(m_unit, zkt70::kBlockOutputPatch, m_port - 1, j, 0));
        if (source < 0 || source >= zkt70::kUnassigned) continue;
        port.FillRectXY(left + 1 + j * t, kBandTop + source, left + 1 + j * t + t, kBandTop + source + 1);
    }
}

void CZKT70CrsOutPbOverview::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorBrightText, kLCDColorInsetBack);
    port.EraseRectXY(0, 0, Width(), Height());
    // The count is read once so that the header and the body agree on it.
    const std::int32_t shown = ShownChannels();
    DrawHeader(port, shown);
    if (shown > 0) DrawBody(port, shown);
}

CZKT70CrsOutPbOverviewPort4::CZKT70CrsOutPbOverviewPort4(CDataStream& stream, CHMIPane* parent)
    : CZKT70CrsOutPbOverview(stream, parent)
{
    // Going through Listen, the split flag also gets a cursor-updating watch.
    Listen(zkt70::Address(GetUnit(), zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged));
}

std::uint8_t CZKT70CrsOutPbOverviewPort4::LineColor()
{
    const prm::Address split = zkt70::Address(GetUnit(), zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged);
    // Any nonzero split value draws the line in the merge colour.
    return GetCurZKT70PrmRW().Get(split) != 0 ? kLCDColorMergeLine : kLCDColorOutputLine;
}

// ---- port-4 split marks ----

std::uint8_t zkt70_overview::BackgroundColourAt(int x, int y) noexcept
{
    struct SBox {
        int l, t, r, b;
        std::uint8_t inside;
    };
    // Innermost first: the port boxes, the unit box, the frame.
    static constexpr std::array<SBox, 7> kBoxes{
        {{136, 90, 237, 111, 182}, {246, 90, 347, 111, 182}, {356, 90, 457, 111, 182}, {466, 90, 567, 111, 182},
            {301, 211, 402, 232, 182}, {52, 86, 650, 235, kLCDColorInsetBack}, {0, 0, 702, 327, kLCDColorInfoBack}}};
    // The first box that contains the point wins, which is why the list runs innermost first;
    // right and bottom bounds are exclusive, a box's edge pixels give colour 0 and its interior
    // gives its inside colour, and points outside every box get the info background.
    for (const SBox& box : kBoxes) {
        if (x < box.l || x >= box.r || y < box.t || y >= box.b) continue;
        const bool edge = x == box.l || x == box.r - 1 || y == box.t || y == box.b - 1;
        return edge ? 0 : box.inside;
    }
    return kLCDColorInfoBack;
}

CZKT70PaneSplitMark::CZKT70PaneSplitMark(CDataStream& stream, CHMIPane* parent, SRect16 span)
    : CHMIPane(stream, parent), CTargetZiraListener(&GetTargetZiraServer()), m_unit(GetTargetPort()),
      m_origin{static_cast<std::int16_t>(-span.left), static_cast<std::int16_t>(-span.top)}, m_split(this)
{
    // The pane moves from its record position by the span's top-left corner and takes the span's
    // size, while m_origin undoes that shift. Example: kInputSpan moves the pane 156 up and sizes
    // it 340 by 158, and the origin (0, 156) maps the drawing point (227, -154) to (227, 2).
    const SRect16 at = GetRect();
    MoveTo(static_cast<std::int16_t>(at.left + span.left), static_cast<std::int16_t>(at.top + span.top));
    SetSize(static_cast<std::int16_t>(span.right - span.left), static_cast<std::int16_t>(span.bottom - span.top));
    (void)m_split.BindAddress(zkt70::Address(m_unit, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged));
}

bool CZKT70PaneSplitMark::IsSplit()
{
    // Any nonzero split value counts as split.
    return GetCurZKT70PrmRW().Get(m_split.GetAddress()) != 0;
}

void CZKT70PaneSplitMark::Fill(CHMIGraphPort& port, int l, int t, int r, int b) const
{
    // Coordinates are relative to the record position; adding the origin turns them into pane
    // coordinates.
    port.FillRectXY(m_origin.x + l, m_origin.y + t, m_origin.x + r, m_origin.y + b);
}

void CZKT70PaneSplitMark::Text(CHMIGraphPort& port, int x, int y, const char* text) const
{
    UseLCDFont(port);
    port.MoveTo(m_origin.x + x, m_origin.y + y);
    port.DrawString(text);
}

namespace {
constexpr SRect16 kInputSpan{0, -156, 340, 2};
constexpr SRect16 kOutputSpan{0, -132, 114, 28};
struct SBranchPart {
    int l, t, r, b;
};
// A horizontal run to x 192, a rise to y -135, then a short run to x 219, where the arrowhead
// starts.
constexpr std::array<SBranchPart, 3> kBranch{{{0, 0, 192, 2}, {192, -135, 194, 2}, {194, -135, 219, -133}}};
} // namespace

CZKT70PaneSplitToPort4Input::CZKT70PaneSplitToPort4Input(CDataStream& stream, CHMIPane* parent)
    : CZKT70PaneSplitMark(stream, parent, kInputSpan)
{
}

void CZKT70PaneSplitToPort4Input::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    CHMIPane::WriteRecord(builder, x, y);
}

void CZKT70PaneSplitToPort4Input::DrawBranch(CHMIGraphPort& port, bool shown)
{
    const SRect16 at = GetRect();
    // Converts the branch's points into the coordinates BackgroundColourAt's boxes use.
    const int baseX = at.left + Origin().x;
    const int baseY = at.top + Origin().y;
    for (const SBranchPart& part : kBranch) {
        for (int y = part.t; y < part.b; ++y) {
            for (int x = part.l; x < part.r; ++x) {
                (void)port.SetPenColor(shown ? kLCDColorMergeLine : BackgroundColourAt(baseX + x, baseY + y));
                Fill(port, x, y, x + 1, y + 1);
            }
        }
    }
    // The right-pointing arrowhead: 8 rows, widest (4 pixels) in the middle.
    for (int y = -138; y <= -131; ++y) {
        // The reach grows by one per row from both ends. Example: y -138 and y -131 reach 219, one
        // pixel, while y -135 reaches 219 + min(3, 4) = 222.
        const int reach = 219 + std::min(y + 138, -131 - y);
        for (int x = 219; x <= reach; ++x) {
            (void)port.SetPenColor(shown ? kLCDColorMergeLine : BackgroundColourAt(baseX + x, baseY + y));
            Fill(port, x, y, x + 1, y + 1);
        }
    }
}

void CZKT70PaneSplitToPort4Input::DrawSelf(CHMIGraphPort& port)
{
    const bool shown = IsSplit();
    port.SetColors(kLCDColorBrightText, kLCDColorInfoBack);
    if (shown) {
        Text(port, 227, -154, "Merged Inputs");
        Text(port, 227, -141, "(to SPLITTER)");
    } else {
        // With the default origin this clears drawing rows -156 up to -128, where the two text
        // lines sit.
        port.EraseRectXY(Origin().x + 225, 0, Width(), Origin().y - 128);
    }
    DrawBranch(port, shown);
}

CZKT70PaneSplitToPort4Output::CZKT70PaneSplitToPort4Output(CDataStream& stream, CHMIPane* parent)
    : CZKT70PaneSplitMark(stream, parent, kOutputSpan), m_count(this)
{
    (void)m_count.BindAddress(PortAddress(GetUnit(), zkt70::kDevicePorts, zkt70::kPortOutputCover));
}

void CZKT70PaneSplitToPort4Output::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    CHMIPane::WriteRecord(builder, x, y);
}

void CZKT70PaneSplitToPort4Output::DrawSelf(CHMIGraphPort& port)
{
    const bool split = IsSplit();
    port.SetColors(kLCDColorBrightText, kLCDColorInsetBack);
    port.EraseRectXY(Origin().x + 2, Origin().y - 4, Origin().x + 105, Origin().y + 28);
    // The port counts as fed when its output count is above zero.
    const bool portFed = GetCurZKT70PrmRW().Get(m_count.GetAddress()) > 0;
    const std::uint8_t lower = split ? kLCDColorMergeLine : kLCDColorOutputLine;
    // The upper line takes the merge colour only when split and the port has no outputs of its
    // own.
    const std::uint8_t upper = split && !portFed ? kLCDColorMergeLine : kLCDColorOutputLine;
    if (split) {
        Text(port, 54, -4, "Merged");
        Text(port, 54, 10, "Inputs");
    } else {
        (void)port.SetPenColor(kLCDColorOutputLine);
        // Without a split, an output-coloured line takes the place of the text.
        Fill(port, 2, 0, 105, 2);
    }
    (void)port.SetPenColor(lower);
    // The lower path runs right to x 110, then up to y -10.
    Fill(port, 105, 0, 110, 2);
    Fill(port, 110, -10, 112, 2);
    (void)port.SetPenColor(upper);
    Fill(port, 110, -128, 112, -82);
    const auto point = [this](int x, int y) {
        return SPoint16{static_cast<std::int16_t>(Origin().x + x), static_cast<std::int16_t>(Origin().y + y)};
    };
    // Two triangles, split at x 110 and 111 to match the 2-pixel line, form the upward arrowhead
    // above the upper line.
    port.FillTriangle(point(110, -129), point(107, -129), point(110, -132));
    port.FillTriangle(point(111, -129), point(114, -129), point(111, -132));
}

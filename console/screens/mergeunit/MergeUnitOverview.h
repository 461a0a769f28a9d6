#pragma once

// The panes of NB-70M CONFIGURATION: the devices on the unit's four ports,
// the console on its ZIRA port and the small merge-patch overview. Each
// pane takes the merge-unit target when it is built and keeps that unit.

#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CTargetZira.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CHMILayoutBuilder;

namespace zkt70_overview {
// What the merge overview needs of one unit: per port the model (-1 none)
// and input count, per merged channel its source port and channel.
struct SMergeState {
    std::array<std::int32_t, zkt70::kDevicePorts> models{-1, -1, -1, -1};
    std::array<std::int32_t, zkt70::kDevicePorts> inputs{};
    std::array<std::int32_t, zkt70::kMergedChannels> sourcePorts{};
    std::array<std::int32_t, zkt70::kMergedChannels> sourceChannels{};
};
[[nodiscard]] SMergeState ReadMergeState(int unit);
// The strip's columns: each present port's inputs and one separator.
[[nodiscard]] std::int32_t StripColumns(const SMergeState& state) noexcept;
// The column of a merged channel inside the strip; none when its source
// port is outside 1-4 or empty, or its source channel is unassigned.
[[nodiscard]] std::optional<std::int32_t> MergedColumn(const SMergeState& state, int channel) noexcept;
// The output channels an output box shows: the port's count, at most the
// 40 channels of the port output patch; and the segment width of each.
[[nodiscard]] std::int32_t ShownOutputChannels(std::int32_t count) noexcept;
[[nodiscard]] std::int32_t OutputSegmentWidth(std::int32_t count) noexcept;
} // namespace zkt70_overview

// The device on one port of the target unit: its name and, when its model
// has one, its picture. Record: position, port 1-4; 101 x 64.
class CZKT70PaneSlaveDevIcon : public CHMIPane, public CTargetZiraListener {
public:
    CZKT70PaneSlaveDevIcon(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneSlaveDevIcon>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t port);

    void DrawSelf(CHMIGraphPort& port) override;
    // "NO DEVICE", the reported or the table name.
    [[nodiscard]] const char* DeviceName();

private:
    CPrmListenerZKT70PortDev m_device;
};

// The console on the unit's ZIRA port: "ZIRA A" or "ZIRA B" over the
// console's picture. Record: position; 101 x 64.
class CZKT70PaneConsoleIcon : public CHMIPane, public CTargetZiraListener {
public:
    CZKT70PaneConsoleIcon(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneConsoleIcon>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const char* PortText() const noexcept;

private:
    std::int32_t m_unit;
};

// The merge overview: a "PATCHBAY" box whose strip shows, one column per
// device input and one row per merged channel, where each merged channel
// comes from. ENTER or a click opens the merge patchbay of the port shown
// last. Record: position and size.
class CZKT70CrsInPbOverview : public CHMIPaneRect,
                              public CTargetZiraListener,
                              public CLCDCursorFrame,
                              public CHMIMouseCommander {
public:
    static constexpr int kBandTop = 16;

    CZKT70CrsInPbOverview(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsInPbOverview>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    bool OnKeyDown(std::int32_t key) override;
    bool ButtonDown(int button, SPoint16 local) override;
    [[nodiscard]] std::int32_t GetUnit() const noexcept { return m_unit; }
    // The strip's left edge relative to the pane, for a strip of `columns`.
    [[nodiscard]] std::int32_t StripLeft(std::int32_t columns) const noexcept;

private:
    void BindParams();
    void DrawHeader(CHMIGraphPort& port);
    void DrawBody(CHMIGraphPort& port);

    std::int32_t m_unit;
    std::vector<std::unique_ptr<CPrmListenerZKT70>> m_listeners;
};

// The output overview of one port: how the console's outputs reach the
// port's device, or the bare line through a port without one. A click, or
// ENTER while the box has output channels and so takes the cursor, opens
// the port's output patchbay. Record: position, size, port 1-4.
class CZKT70CrsOutPbOverview : public CHMIPaneRect,
                               public CTargetZiraListener,
                               public CLCDCursorFrame,
                               public CHMIMouseCommander {
public:
    static constexpr int kBodyTop = 4;
    static constexpr int kBandTop = kBodyTop + 16;

    CZKT70CrsOutPbOverview(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsOutPbOverview>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t port);

    void DrawSelf(CHMIGraphPort& port) override;
    bool ButtonDown(int button, SPoint16 local) override;
    bool OnKeyDown(std::int32_t key) override;
    // The cursor is enabled only while channels are shown.
    void UpdateCursor();
    // The output channels shown now (0 without a device).
    [[nodiscard]] std::int32_t ShownChannels();
    [[nodiscard]] virtual std::uint8_t LineColor();
    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    [[nodiscard]] int StripLeft() const noexcept { return Width() / 2 - 21; }

protected:
    void Listen(prm::Address address);
    [[nodiscard]] std::int32_t GetUnit() const noexcept { return m_unit; }

private:
    void DrawHeader(CHMIGraphPort& port, std::int32_t shown);
    void DrawBody(CHMIGraphPort& port, std::int32_t shown);

    std::int32_t m_unit;
    int m_port;
    std::vector<std::unique_ptr<CPrmListenerZKT70>> m_listeners;
};

// Port 4's box: its line is the merge colour while the merged inputs are
// split to port 4.
class CZKT70CrsOutPbOverviewPort4 : public CZKT70CrsOutPbOverview {
public:
    CZKT70CrsOutPbOverviewPort4(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsOutPbOverviewPort4>(stream, parent);
    }
    [[nodiscard]] std::uint8_t LineColor() override;
};

// The port-4 split marks: whether the merged inputs also go to port 4.
// Each pane is placed at the point of the console line it leaves and spans
// the drawing above it; `Origin()` is that point inside the pane.
class CZKT70PaneSplitMark : public CHMIPane, public CTargetZiraListener {
public:
    CZKT70PaneSplitMark(CDataStream& stream, CHMIPane* parent, SRect16 span);
    [[nodiscard]] bool IsSplit();
    [[nodiscard]] SPoint16 Origin() const noexcept { return m_origin; }

protected:
    [[nodiscard]] std::int32_t GetUnit() const noexcept { return m_unit; }
    // A rectangle relative to the line point, in the pane.
    void Fill(CHMIGraphPort& port, int l, int t, int r, int b) const;
    void Text(CHMIGraphPort& port, int x, int y, const char* text) const;

private:
    std::int32_t m_unit;
    SPoint16 m_origin;
    CPrmListenerZKT70 m_split;
};

// MERGE view: the branch from the console line to "Merged Inputs (to
// SPLITTER)" beside port 4 while the option is on; else what lies behind it.
class CZKT70PaneSplitToPort4Input : public CZKT70PaneSplitMark {
public:
    CZKT70PaneSplitToPort4Input(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneSplitToPort4Input>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);
    void DrawSelf(CHMIGraphPort& port) override;

private:
    void DrawBranch(CHMIGraphPort& port, bool shown);
};

// OUTPUT view: port 4 fed from the console's output bus, or, with the
// option on, from the merged inputs.
class CZKT70PaneSplitToPort4Output : public CZKT70PaneSplitMark {
public:
    CZKT70PaneSplitToPort4Output(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneSplitToPort4Output>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y);
    void DrawSelf(CHMIGraphPort& port) override;

private:
    CPrmListenerZKT70 m_count;
};

namespace zkt70_overview {
// The colour of the configuration's background art at a point of the
// window's client area.
[[nodiscard]] std::uint8_t BackgroundColourAt(int x, int y) noexcept;
} // namespace zkt70_overview

#pragma once

// NB-70M MERGE PATCHBAY: which input channel of which device port feeds
// each of the 40 merged channels of the target unit. Also the pieces the
// output patchbay shares: the grid frame, the row headings, the port device
// box, the PORTn soft keys and the little helpers over the merge-unit store.

#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/screens/matrix/MatrixGrid.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CTargetZira.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHMILayoutBuilder;
class CHMIWindow;

namespace zkt70_pb {
inline constexpr int kVisibleRows = 9;
inline constexpr int kVisibleColumns = 20;
inline constexpr int kMergePortKind = 0;
inline constexpr int kOutputPortKind = 1;

// The port (1-4) whose window was built last, of either kind.
[[nodiscard]] int GetCurrentPort(int kind) noexcept;
void SetCurrentPort(int kind, int port) noexcept;
// The scroll places the four windows of a kind share: rows, then columns.
[[nodiscard]] SHMIScrollMemory& RowMemory(int kind) noexcept;
[[nodiscard]] SHMIScrollMemory& ColumnMemory(int kind) noexcept;

[[nodiscard]] prm::Address PortPrm(int unit, int port, int param) noexcept;
[[nodiscard]] prm::Address MergePrm(int unit, int channel, int param) noexcept;
[[nodiscard]] prm::Address OutputPrm(int unit, int port, int channel) noexcept;
[[nodiscard]] prm::Address SplitPrm(int unit) noexcept;
[[nodiscard]] std::int32_t ReadZKT70(prm::Address address);
// The device's model on a port (-1 none) and a count of it, 0 without a device.
[[nodiscard]] std::int32_t DeviceModel(int unit, int port);
[[nodiscard]] std::int32_t DeviceCount(int unit, int port, int param);
// Whether port 4 carries the merged inputs while it is the given port.
[[nodiscard]] bool CarriesMergedInputs(int unit, int port);
// "KQ-52", "A" or "B", ":" and the label with the 1-based number.
[[nodiscard]] std::string ConsoleChannelText(int unit, const char* label, int index);
// The same as the pieces a row or box draws at x 2 or 3, 49 and 70 (left
// is the model name's x).
struct SConsoleChannelParts {
    std::string model;
    std::string port;
    std::string channel;
};
[[nodiscard]] SConsoleChannelParts ConsoleChannelParts(int unit, const char* label, int index);
// The tab text, a carriage return and the device's name (a space without one).
[[nodiscard]] std::string PortTabLabel(const char* tab, int unit, int port);
} // namespace zkt70_pb

// Sets the current port of a kind from a window stream. Record: kind, port.
struct SetZKT70CurrentPortCmd {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t kind, std::uint8_t port);
};

// A merge-unit listener that calls back on every change.
class CZKT70Watch : public CPrmListenerZKT70 {
public:
    explicit CZKT70Watch(std::function<void()> changed) : m_changed(std::move(changed)) {}
    void OnValueChanged() override
    {
        if (m_changed) m_changed();
    }

private:
    std::function<void()> m_changed;
};

// The grid frame of both patchbays: the base grid, the row headings' edge,
// the corner box with its triangle and the corner label. The cell action
// asks the SYSTEM right first.
class CZKT70CrsMatrixFrame : public CLCDCrsMatrixFrame, public CTargetZiraListener {
public:
    CZKT70CrsMatrixFrame(CDataStream& stream, CHMIPane* parent);
    void DrawSelf(CHMIGraphPort& port) override;
    virtual void DrawCornerLabel(CHMIGraphPort& port) = 0;

protected:
    // False, reported without a caution, while the SYSTEM right is off.
    [[nodiscard]] static bool MayEdit();
    void DrawPortAndKind(CHMIGraphPort& port, int portNumber, const char* kind);
};

class CZKT70CrsMatrixFrameInPb : public CZKT70CrsMatrixFrame {
public:
    using CZKT70CrsMatrixFrame::CZKT70CrsMatrixFrame;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsMatrixFrameInPb>(stream, parent);
    }
    void DrawCornerLabel(CHMIGraphPort& port) override;
    bool Execute() override;
};

// The 40 console-side rows: "KQ-52", the ZIRA port, the label and the number.
// Record: position, size, label text. The merge windows' rows keep their
// place in the merge row memory.
class CZKT70PanePbListV : public CLCDPaneMatrixScrollListV, public CTargetZiraListener {
public:
    CZKT70PanePbListV(CDataStream& stream, CHMIPane* parent,
                      SHMIScrollMemory* memory = &zkt70_pb::RowMemory(zkt70_pb::kMergePortKind));
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PanePbListV>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* label);

    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawItem(CHMIGraphPort& port, std::int32_t row) override;
    [[nodiscard]] virtual const char* GetLabel() { return m_label; }
    [[nodiscard]] std::string RowText(std::int32_t row) { return zkt70_pb::ConsoleChannelText(m_unit, GetLabel(), row); }

protected:
    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }

private:
    int m_unit;
    const char* m_label;
};

// The channels of the device on the window's port, counted by one of its
// record's parameters (none without a device); the kinds lay them out.
class CZKT70PanePbListH : public CLCDPaneMatrixScrollListH, public CTargetZiraListener {
public:
    CZKT70PanePbListH(CDataStream& stream, CHMIPane* parent, int kind, int countParam);

protected:
    void InitColumns() override { Relayout(); }
    virtual void Relayout() = 0;
    // The device's count, at most the 40 channels of a patch.
    [[nodiscard]] std::int32_t DeviceChannels() const;

private:
    int m_unit;
    int m_port;
    int m_param;
    CZKT70Watch m_model;
    CZKT70Watch m_count;
};

// The input channels of the device on the current merge port: 40 columns,
// the first n (its input count) available.
class CZKT70PaneInPbListH : public CZKT70PanePbListH {
public:
    CZKT70PaneInPbListH(CDataStream& stream, CHMIPane* parent)
        : CZKT70PanePbListH(stream, parent, zkt70_pb::kMergePortKind, zkt70::kPortInputs)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneInPbListH>(stream, parent);
    }

protected:
    void Relayout() override
    {
        const std::int32_t n = DeviceChannels();
        SetColumns(zkt70::kPortChannels, n, n);
    }
};

// One row of the merge grid: marks the source channel of its merged channel
// while the source port is the window's port.
class CZKT70PaneInPbLine : public CLCDPaneMatrixLineInput, public CTargetZiraListener {
public:
    CZKT70PaneInPbLine(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneInPbLine>(stream, parent);
    }
    [[nodiscard]] CPrmRW& GetStore() override { return GetCurZKT70PrmRW(); }
    void OnInit() override;
    void OnTargetChanged() override { OnScrolled(); }
    [[nodiscard]] std::int32_t AssignedOffset(const matrix_grid::SMatrixPosition& cross) override;
    [[nodiscard]] std::int32_t GetSourcePort() { return m_port.Read(); }
    [[nodiscard]] CPrmListener& GetPortListener() noexcept { return m_port; }

private:
    CPrmListenerZKT70 m_port;
};

// The signal lamp over one column: 8 x 8, blank beyond the device's inputs.
// Record: position, column index.
class CZKT70PaneInPbLevelIndi : public CHMIPane, public CTargetZiraListener, public CHMIPeriodical {
public:
    CZKT70PaneInPbLevelIndi(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneInPbLevelIndi>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t column);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnPeriodic(std::int32_t ticks) override;
    // -1 blank, else 0-3.
    [[nodiscard]] int ChannelLevel();
    [[nodiscard]] int GetLevel() const noexcept { return m_level; }
    // The level byte's address of the channel shown.
    [[nodiscard]] prm::Address LevelAddress();

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CZKT70PaneInPbLevelIndi& lamp) : m_lamp(lamp) {}
        void OnUpdate() override { m_lamp.Rebind(); }

    private:
        CZKT70PaneInPbLevelIndi& m_lamp;
    };
    void Rebind();
    [[nodiscard]] int Channel();

    int m_unit;
    int m_port;
    int m_column;
    int m_level = -1;
    CZKT70Watch m_byte;
    CFollower m_follower{*this};
};

// A box following one list of the grid, with its watches.
class CZKT70PaneCurAsgn : public CLCDPaneInfoBox, public CTargetZiraListener {
public:
    CZKT70PaneCurAsgn(CDataStream& stream, CHMIPane* parent, std::int16_t followed);
    void ReadProperties(CHMIPaneStream& stream) override;
    virtual void Rebind() {}
    // The selected item of the followed list; -1 while it is unavailable.
    [[nodiscard]] std::int32_t Selected();
    // A piece of text and the x it starts at.
    struct SPart {
        std::int16_t x;
        std::string text;
    };
    // What the box shows, piece by piece; none for nothing.
    [[nodiscard]] virtual std::vector<SPart> Parts() = 0;
    // The pieces one after another, a space between.
    [[nodiscard]] std::string Text();
    void DrawContent(CHMIGraphPort& port) override;

protected:
    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }
    void Watch(CZKT70Watch& watch, prm::Address address);

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CZKT70PaneCurAsgn& box) : m_box(box) {}
        void OnUpdate() override
        {
            m_box.Rebind();
            m_box.RequestRedraw();
        }

    private:
        CZKT70PaneCurAsgn& m_box;
    };
    int m_unit;
    std::int16_t m_followed;
    CFollower m_follower{*this};
};

// "KQ-52", "A:" and the label with the number at the boxes' columns.
[[nodiscard]] std::vector<CZKT70PaneCurAsgn::SPart> ConsoleChannelBoxParts(int unit, const char* label, int index);

// The source of the selected merged channel: "PORT" n, "IN" m.
class CZKT70PaneInPbCurAsgnSrc : public CZKT70PaneCurAsgn {
public:
    CZKT70PaneInPbCurAsgnSrc(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneInPbCurAsgnSrc>(stream, parent);
    }
    void Rebind() override;
    [[nodiscard]] std::vector<SPart> Parts() override;

private:
    CZKT70Watch m_channel;
    CZKT70Watch m_port;
};

// The selected merged channel itself.
class CZKT70PaneInPbCurAsgnDst : public CZKT70PaneCurAsgn {
public:
    CZKT70PaneInPbCurAsgnDst(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneInPbCurAsgnDst>(stream, parent);
    }
    [[nodiscard]] std::vector<SPart> Parts() override;
};

// The device on the window's port: "PORT" n, its name, its picture and its
// input and output counts.
class CZKT70PaneCurPortDevInfo : public CLCDPaneInfoBox, public CTargetZiraListener {
public:
    CZKT70PaneCurPortDevInfo(CDataStream& stream, CHMIPane* parent, int kind);
    void DrawContent(CHMIGraphPort& port) override;
    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    [[nodiscard]] std::string DeviceName();

private:
    int m_unit;
    int m_port;
    CPrmListenerZKT70PortDev m_device;
    CPrmListenerZKT70 m_inputs;
    CPrmListenerZKT70 m_outputs;
};

class CZKT70PaneInPbCurPortDevInfo : public CZKT70PaneCurPortDevInfo {
public:
    CZKT70PaneInPbCurPortDevInfo(CDataStream& stream, CHMIPane* parent)
        : CZKT70PaneCurPortDevInfo(stream, parent, zkt70_pb::kMergePortKind)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneInPbCurPortDevInfo>(stream, parent);
    }
};

// The device watch inside a PORTn key: a change of the device's name
// rebuilds the keys.
class CZKT70PortDevFKeyHelper : public CPrmListenerZKT70PortDev {
public:
    explicit CZKT70PortDevFKeyHelper(int port);
    void OnValueChanged() override;
    [[nodiscard]] std::string Label(const std::string& tab);

private:
    int m_unit;
    int m_port;
    std::string m_second;
};

// The PORTn key of the shown port. Record: label, port.
class CZKT70FKeyTabCurrentInPb : public CLCDFKeyTabCurrentG {
public:
    explicit CZKT70FKeyTabCurrentInPb(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, std::uint8_t port);
    [[nodiscard]] const std::string& GetLabel() const override;

private:
    std::string m_tab;
    mutable std::string m_shown;
    mutable CZKT70PortDevFKeyHelper m_helper;
};

// The PORTn key of another port. Record: label, callback, argument, port.
class CZKT70FKeyTabOthersInPb : public CLCDFKeyTabOthersG {
public:
    explicit CZKT70FKeyTabOthersInPb(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument,
                            std::uint8_t port);
    [[nodiscard]] const std::string& GetLabel() const override;

private:
    std::string m_tab;
    mutable std::string m_shown;
    mutable CZKT70PortDevFKeyHelper m_helper;
};

// With the user right, asks to clear the port's assignments; the answer's
// button runs `clear`.
bool AskToClearPort(int port, CHMIFKeyCmdr::Callback clear, CHMIFKeyCmdr* commander);

// CLEAR: with the SYSTEM right, asks and then unassigns every merged
// channel sourced from the current merge port.
bool RequestClearMergePort(std::intptr_t argument, CHMIFKeyCmdr* commander);

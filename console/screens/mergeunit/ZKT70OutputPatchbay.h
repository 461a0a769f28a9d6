#pragma once

// NB-70M OUTPUT PATCHBAY: which of the console's 40 outputs on the unit's
// ZIRA port feeds each output channel of the device on one port. With
// Split Merged Inputs on, port 4 carries the merged inputs instead.

#include "console/lcd/CLCDWindowPopup.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/screens/mergeunit/ZKT70MergePatchbay.h"

// The window of one port; closes itself when the port's device goes or its
// output-patch channel count drops to 0. Record: the popup's, then the port.
class CLCDWinPopupZKT70OutPb : public CLCDWindowPopupX, public CTargetZiraListener {
public:
    explicit CLCDWinPopupZKT70OutPb(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title, std::uint8_t port);

    virtual void CheckDevice();
    [[nodiscard]] int GetPort() const noexcept { return m_port; }

private:
    int m_unit;
    int m_port;
    CZKT70Watch m_device;
    CZKT70Watch m_named;
    CZKT70Watch m_count;
};

class CZKT70CrsMatrixFrameOutPb : public CZKT70CrsMatrixFrame {
public:
    using CZKT70CrsMatrixFrame::CZKT70CrsMatrixFrame;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsMatrixFrameOutPb>(stream, parent);
    }
    void DrawCornerLabel(CHMIGraphPort& port) override;
    bool Execute() override;
};

// The rows: "OUT", or "IN" for port 4 carrying the merged inputs.
class CZKT70PaneOutPbListV : public CZKT70PanePbListV {
public:
    CZKT70PaneOutPbListV(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneOutPbListV>(stream, parent);
    }
    [[nodiscard]] const char* GetLabel() override;

private:
    int m_port;
    CZKT70Watch m_split;
};

// The device's output channels: as many columns as it has outputs.
class CZKT70PaneOutPbListH : public CZKT70PanePbListH {
public:
    CZKT70PaneOutPbListH(CDataStream& stream, CHMIPane* parent)
        : CZKT70PanePbListH(stream, parent, zkt70_pb::kOutputPortKind, zkt70::kPortOutputs)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneOutPbListH>(stream, parent);
    }

protected:
    void Relayout() override
    {
        const std::int32_t n = DeviceChannels();
        SetColumns(n, n, n);
    }
};

// One column of the output grid: marks the console source of its channel
// while the channel is below the output-patch channel count.
class CZKT70PaneOutPbLine : public CLCDPaneMatrixLineOutput, public CTargetZiraListener {
public:
    CZKT70PaneOutPbLine(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneOutPbLine>(stream, parent);
    }
    [[nodiscard]] CPrmRW& GetStore() override { return GetCurZKT70PrmRW(); }
    void OnInit() override;
    void OnTargetChanged() override { OnScrolled(); }
    [[nodiscard]] std::int32_t AssignedOffset(const matrix_grid::SMatrixPosition& cross) override;

private:
    int m_port;
    CPrmListenerZKT70 m_count;
};

// The meter of one visible row. Record: position, row index.
class CZKT70PaneLevelIndiZiraOut : public CLCDPaneLevelIndi, public CTargetZiraListener {
public:
    CZKT70PaneLevelIndiZiraOut(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneLevelIndiZiraOut>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t row);
    void ReadProperties(CHMIPaneStream& stream) override;
    // The console meter slot of the row shown.
    [[nodiscard]] std::int32_t MeterSlot();
    [[nodiscard]] std::int32_t GetMeterSlot() const noexcept { return m_slot; }

private:
    class CFollower : public CHMIScrollListener {
    public:
        explicit CFollower(CZKT70PaneLevelIndiZiraOut& meter) : m_meter(meter) {}
        void OnUpdate() override { m_meter.Rebind(); }

    private:
        CZKT70PaneLevelIndiZiraOut& m_meter;
    };
    void Rebind();

    int m_unit;
    int m_port;
    int m_row;
    std::int32_t m_slot = -1;
    CZKT70Watch m_split;
    CFollower m_follower{*this};
};

// The console source of the selected output channel.
class CZKT70PaneOutPbCurAsgnSrc : public CZKT70PaneCurAsgn {
public:
    CZKT70PaneOutPbCurAsgnSrc(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneOutPbCurAsgnSrc>(stream, parent);
    }
    void Rebind() override;
    [[nodiscard]] std::vector<SPart> Parts() override;

private:
    int m_port;
    CZKT70Watch m_source;
    CZKT70Watch m_split;
};

// The selected output channel: the device's name, "OUT" and the number.
class CZKT70PaneOutPbCurAsgnDst : public CZKT70PaneCurAsgn {
public:
    CZKT70PaneOutPbCurAsgnDst(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneOutPbCurAsgnDst>(stream, parent);
    }
    [[nodiscard]] std::vector<SPart> Parts() override;

private:
    int m_port;
    CPrmListenerZKT70PortDev m_device;
};

class CZKT70PaneOutPbCurPortDevInfo : public CZKT70PaneCurPortDevInfo {
public:
    CZKT70PaneOutPbCurPortDevInfo(CDataStream& stream, CHMIPane* parent)
        : CZKT70PaneCurPortDevInfo(stream, parent, zkt70_pb::kOutputPortKind)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70PaneOutPbCurPortDevInfo>(stream, parent);
    }
};

// CLEAR: with the SYSTEM right, asks and then unassigns the port's first n
// output channels, n its output-patch channel count.
bool RequestClearOutputPort(std::intptr_t argument, CHMIFKeyCmdr* commander);

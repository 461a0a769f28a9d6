#pragma once

// Panes that show which channel something belongs to or comes from: the
// channel that owns the parameter of their control (or that the parameter,
// an effect, GEQ or insert source, names), in a 61 x 18 pane. The cursor
// kind acts on ENTER and clicks; the source-select kind shows "NONE" while
// its control holds no source.

#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"
#include "console/params/CPrmListenerName.h"

#include <memory>

// The channel that a parameter belongs to or names: false (channel left
// alone) when there is none.
[[nodiscard]] bool LCDChannelOfPrm(prm::Address address, CTargetCh& channel);
// The channel a source value names; GEQ sources name no CH and no second AUX range.
[[nodiscard]] CTargetCh LCDChannelOfSource(std::int32_t value, bool geq);

class CLCDPaneChName : public CLCDPaneCtrlHolder {
public:
    static constexpr std::int16_t kWidth = 61;
    static constexpr std::int16_t kHeight = 18;
    static constexpr int kMarkFill = 213;
    static constexpr int kMarkPen = 34;

    // Record: the holder's fields.
    CLCDPaneChName(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneChName() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneChName>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // The control changed: the name follows its parameter's channel, then the pane redraws.
    void OnControlChanged(std::int32_t index) override;
    // The same after an outside change of the control's source.
    void Refresh() override;

    // The channel whose name the pane shows.
    [[nodiscard]] CPrmListenerChName& GetNameListener() noexcept { return m_name; }
    [[nodiscard]] const CTargetCh& GetTarget() const noexcept { return m_name.GetTarget(); }

protected:
    // The mark on the marked colour in place of a name.
    void DrawMark(CHMIGraphPort& port, const char* text);

private:
    void FollowParameter();

    CPrmListenerChName m_name{this};
};

// A channel-name pane with a cursor: ENTER or a click runs OnEnter.
class CLCDCrsChName : public CLCDPaneChName, public CLCDMouseCommander, public CLCDCursorFrame {
public:
    CLCDCrsChName(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsChName() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsChName>(stream, parent);
    }

    // OnEnter, then the cursor takes the focus (unless the action closed the window).
    bool ButtonDown(int button, SPoint16 local) override;

private:
    CLCDLifeToken m_life;
};

// "NONE" while the control's value index is -1.
class CLCDCrsSelSrcChName : public CLCDCrsChName {
public:
    using CLCDCrsChName::CLCDCrsChName;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSelSrcChName>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
};

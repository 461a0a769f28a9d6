#pragma once

// A plain focusable pane that runs an action on ENTER or on a click. The
// action is the cursor's OnEnter, which subclasses implement.

#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDCursorFrame.h"

class CLCDCrsEnterAction : public CHMIPane, public CHMIMouseCommander, public CLCDCursorFrame {
public:
    // Record: the pane's position.
    CLCDCrsEnterAction(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsEnterAction() override;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsEnterAction>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }

    // A click runs the action.
    bool ButtonDown(int button, SPoint16 local) override;
    // Runs the action as ENTER does.
    virtual void OnClick();
};

#pragma once

// An LCD pane that shows a control: what happens on a change and on an
// outside refresh are operations of their own, which the widgets override.

#include "console/hmi/CHMICtrlHolder.h"

class CLCDPaneCtrlHolder : public CHMIPaneCtrlHolder {
public:
    // Record: position, control factory and the control's record.
    CLCDPaneCtrlHolder(CDataStream& stream, CHMIPane* parent) : CHMIPaneCtrlHolder(stream, parent) {}
    ~CLCDPaneCtrlHolder() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneCtrlHolder>(stream, parent);
    }

    void OnChanged(std::int32_t index) override { OnControlChanged(index); }
    void Refresh() override { RefreshPane(); }

    // The control changed: the holder's handling, then the pane redraws.
    virtual void OnControlChanged(std::int32_t index) { CHMIPaneCtrlHolder::OnChanged(index); }
    // The control's source changed from outside: the pane redraws.
    virtual void RefreshPane() { CHMIPaneCtrlHolder::Refresh(); }
};

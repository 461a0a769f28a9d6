#pragma once

// The unit box of the patchbay: the picture and name of the unit found on
// the shown bank's ZIRA port (the console itself for the CONSOLE bank), the
// bank's name, and the unit's input and output counts. It follows the bank
// and the stage network.

#include "console/lcd/CLCDPaneFrame.h"
#include "console/routing/CPBPortBank.h"

class CPBPaneCurPortInfo : public CLCDPaneInfoBox, public CPBPortBankListener {
public:
    static constexpr int kBankNamePen = 35;
    static constexpr int kUnitNamePen = 34;

    // Record: position and size.
    CPBPaneCurPortInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CPBPaneCurPortInfo>(stream, parent);
    }

    void DrawContent(CHMIGraphPort& port) override;
    void OnBankChanged() override { RequestRedraw(); }
};

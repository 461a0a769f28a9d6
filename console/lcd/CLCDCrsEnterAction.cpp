#include "console/lcd/CLCDCrsEnterAction.h"

CLCDCrsEnterAction::CLCDCrsEnterAction(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CHMIMouseCommander(this), CLCDCursorFrame(this, nullptr)
{
    // The frame was built last; the pane stays the build's current pane.
    HMIBuildContext().pane = this;
}

CLCDCrsEnterAction::~CLCDCrsEnterAction() = default;

bool CLCDCrsEnterAction::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    OnClick();
    return true;
}

void CLCDCrsEnterAction::OnClick()
{
    OnEnter();
}

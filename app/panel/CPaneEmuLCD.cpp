/*
 * The LCD pane attaches to the LCD graph device when built and detaches when destroyed, each only
 * if a device exists. Drawing fills black, then lets the device draw when this pane is the one
 * attached. Press, drag and release go to the console's LCD mouse in the pane's local coordinates.
 */
#include "app/panel/CPaneEmuLCD.h"

#include "app/bridge/EmuBridge.h"
#include "app/devices/CEmuGraphDevice.h"
#include "framework/LGraphPort.h"

CPaneEmuLCD::CPaneEmuLCD(LDataStreamPane& stream, LPane* parent) : LPane(stream, parent), LMouseHandler(this)
{
    if (CEmuGraphDeviceLCD* lcd = CEmuGraphDeviceLCD::Get()) (void)lcd->Attach(this);
}

CPaneEmuLCD::~CPaneEmuLCD()
{
    if (CEmuGraphDeviceLCD* lcd = CEmuGraphDeviceLCD::Get()) lcd->Detach(this);
}

LPane* CPaneEmuLCD::Factory(LDataStreamPane& stream, LPane* parent) { return new CPaneEmuLCD(stream, parent); }

void CPaneEmuLCD::OnDraw(LGraphPort& port)
{
    // Dark glass wherever the console leaves the display without colour.
    port.FillRect(GetLocalRect(), 0x000000);
    CEmuGraphDeviceLCD* lcd = CEmuGraphDeviceLCD::Get();
    // Only the pane the device reports as attached draws the frame buffer; any other LCD pane
    // stays black.
    if (lcd && lcd->GetPane() == this) lcd->Draw(port);
}

// Accepting every press keeps the drag and release coming to this pane.
bool CPaneEmuLCD::OnMouseDown(uint32_t, LPoint) { return true; }
void CPaneEmuLCD::OnPress(uint32_t, LPoint local) { EmuLcdMouseDown(local.x, local.y); }
void CPaneEmuLCD::OnDrag(uint32_t, LPoint local) { EmuLcdMouseMove(local.x, local.y); }
void CPaneEmuLCD::OnRelease(uint32_t, LPoint local) { EmuLcdMouseUp(local.x, local.y); }

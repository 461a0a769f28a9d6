// The METER LAYER VIEW screen's streams.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/meter/MeterScreens.h"

void CMeterScreens::WriteLayerViewLayouts(const CLCDDrawObjects& /*objects*/)
{
    CHMILayoutBuilder b;
    b.Add<CLCDScreen>("METER", static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<SetWindowKeyCallbackCmd>(&OnMeterScreenKey);
    b.Add<SetWindowLedCmd>(meter_screen::kScreenLed);
    b.Add<SetScreenKeyCmd>(meter_screen::kScreenKey);
    b.Children();
    b.Add<CLCDPaneTabCurLine>(std::int16_t{-1}, std::int16_t{0});
    b.Add<SelectMemorizerEntryCmd>(static_cast<CHMIMemorizer*>(&m_memorizer),
                                   static_cast<const CHMILayout*>(&m_layerView));
    b.Include(&m_tabRow);
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(std::uint8_t{1}, "LAYER\rVIEW");
    b.End().End();
    b.BuildInto(m_layerView);
}

/*
 * WriteRecord and the constructor must agree on field order: the holder part is read by the base
 * pane first, and then the icon byte and the callback follow.
 */
#include "console/screens/system/CLCDPaneSystemIconBtn.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/screens/system/SystemIcons.h"

CLCDPaneSystemIconBtn::CLCDPaneSystemIconBtn(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVImgBtn(stream, parent, &SystemIconImage(), kSystemIconCount), m_icon(HMIReadU8(stream)),
      m_callback(HMIReadFnRef<PressCallback>(stream))
{
}

void CLCDPaneSystemIconBtn::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                        std::uint8_t icon, PressCallback callback)
{
    CHMIPaneCtrlHolder::WriteRecord(builder, x, y, nullptr);
    CHMICtrlChar::WriteRecord(builder, nullptr, std::int8_t{0}, std::int8_t{1});
    builder.U8(icon);
    if (callback != nullptr) {
        builder.Fn(callback);
    } else {
        // Without a callback, a zero word is written in its place.
        builder.U32(0);
    }
}

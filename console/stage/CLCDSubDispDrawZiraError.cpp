/*
 * Shows the ZIRA packet-error indication on the sub display through the HMI task.
 * PostZiraErrorIndication packs the port and the text index into a task packet. The task calls Run
 * on the one static drawer, which unpacks the words. Draw then paints the title and the
 * right-aligned error text into the base layer and refreshes the mirror.
 */
#include "console/stage/CLCDSubDispDrawZiraError.h"

#include "console/lcd/CHMITask.h"
#include "console/lcd/CLCDSubDisplay.h"

#include <array>

namespace {

constexpr std::array<const char*, 2> kErrorTexts = {"Packet.", "Packet. (I/O unit Rx)"};

} // namespace

const char* CLCDSubDispDrawZiraError::ErrorText(std::int32_t index) noexcept
{
    return index >= 0 && index < static_cast<std::int32_t>(kErrorTexts.size())
               ? kErrorTexts[static_cast<std::size_t>(index)]
               : nullptr;
}

void CLCDSubDispDrawZiraError::Draw(std::int32_t port, std::int32_t text)
{
    CLCDSubDisplay* display = GetLCDSubDisplay();
    const char* error = ErrorText(text);
    // An unknown text index or a missing display leaves the layer untouched rather than erasing
    // it.
    if (display == nullptr || error == nullptr) return;
    CLCDSubDispLayer& layer = display->blank;
    layer.SetFont(display->font);
    layer.SetColors(kPen, kBack);
    // The whole layer is erased first, so a longer earlier text leaves nothing behind.
    layer.EraseRectXY(0, 0, CLCDSubDispLayer::kWidth, CLCDSubDispLayer::kHeight);
    layer.MoveTo(kTitleX, kTitleY);
    layer.DrawString("ZIRA");
    layer.DrawChar(' ');
    // Any port other than 0 draws B.
    layer.DrawChar(port == 0 ? 'A' : 'B');
    layer.DrawString(" Error");
    layer.MoveTo(kTextRight, kTextY);
    layer.DrawStringRight(error);
    display->manager.RefreshMirror();
}

std::int32_t CLCDSubDispDrawZiraError::Run(ViaTaskParam* param)
{
    if (param != nullptr) Draw(static_cast<std::int32_t>(param->word[0]), static_cast<std::int32_t>(param->word[1]));
    return 0;
}

CLCDSubDispDrawZiraError& GetLCDSubDispDrawZiraError() noexcept
{
    static CLCDSubDispDrawZiraError drawer;
    return drawer;
}

void PostZiraErrorIndication(std::int32_t port, std::int32_t text)
{
    ViaTaskParam param;
    param.word[0] = port;
    param.word[1] = text;
    ViaTaskPacket<CLCDSubDispDrawZiraError> packet(&GetLCDSubDispDrawZiraError(), &CLCDSubDispDrawZiraError::Run,
                                                   param);
    (void)RunForTask(GetHMITask(), packet);
}

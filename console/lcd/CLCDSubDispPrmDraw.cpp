/*
 * Draws a parameter's caption and value into the sub display's parameter layer, and tracks the
 * drawer built most recently. Each constructor makes its drawer the current one, and a destructor
 * clears that only while its drawer is still current. Show fetches the running sub display, erases
 * the whole layer, draws the name with its pen at (3, 3) and the value ending at (139, 18), and
 * then shows the layer. Subclasses change only Read, DrawName or DrawValue, so every drawer keeps
 * the same erase, colour and position steps.
 */
#include "console/lcd/CLCDSubDispPrmDraw.h"

#include <memory>

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CUIValueFormatter.h"

namespace {

CLCDSubDispPrmDraw* g_current = nullptr;

constexpr int kNamePenX = 3;
constexpr int kNamePenY = 3;
constexpr int kValuePenX = 139;
constexpr int kValuePenY = 18;

} // namespace

CLCDSubDispPrmDraw* GetCurrentSubDispDrawer() noexcept { return g_current; }

// === CLCDSubDispPrmDraw =====================================================

CLCDSubDispPrmDraw::CLCDSubDispPrmDraw(
    const char* caption, const CUIValueFormatter* formatter, const char* second) noexcept
    : m_caption(caption), m_formatter(formatter), m_second(second)
{
    g_current = this;
}

CLCDSubDispPrmDraw::~CLCDSubDispPrmDraw()
{
    // A drawer built later may already have replaced this one, and clearing without the check
    // would lose that newer drawer.
    if (g_current == this) g_current = nullptr;
}

// Builds a default drawer with no caption, formatter or second caption, and hands the raw pointer
// to the caller.
CLCDCursorAttachment* CLCDSubDispPrmDraw::Make() { return std::make_unique<CLCDSubDispPrmDraw>().release(); }

CLCDCursorAttachment* CLCDSubDispPrmDraw2S::Make() { return std::make_unique<CLCDSubDispPrmDraw2S>().release(); }

void CLCDSubDispPrmDraw::Read(CDataStream& stream)
{
    m_caption = HMIReadRef<const char>(stream);
    m_formatter = HMIReadRef<const CUIValueFormatter>(stream);
}

void CLCDSubDispPrmDraw::Show(std::int32_t value)
{
    CLCDSubDisplay* display = GetLCDSubDisplay();
    // Without a running sub display, Show draws nothing.
    if (display == nullptr) return;
    CLCDSubDispLayerPRM& layer = display->prm;
    layer.SetFont(display->font);
    layer.SetColors(kCaptionPen, kBack);
    // The whole layer is erased first, so no text from an earlier, longer caption or value is left
    // behind.
    layer.EraseRectXY(0, 0, CLCDSubDispLayer::kWidth, CLCDSubDispLayer::kHeight);
    layer.MoveTo(kNamePenX, kNamePenY);
    DrawName(layer);
    layer.SetColors(kValuePen, kBack);
    // DrawValue draws right-aligned, so x 139 is where the value's text ends, not where it starts.
    layer.MoveTo(kValuePenX, kValuePenY);
    DrawValue(layer, value);
    layer.Show();
}

void CLCDSubDispPrmDraw::DrawName(CHMIGraphPort& port)
{
    port.DrawString(m_caption);
    if (m_second == nullptr) return;
    port.DrawChar(' ');
    port.DrawString(m_second);
}

void CLCDSubDispPrmDraw::DrawValue(CHMIGraphPort& port, std::int32_t value)
{
    char text[kValueLength + 1];
    if (m_formatter != nullptr) {
        m_formatter->Format(value, text);
    } else {
        // Without a formatter, the plain number is written with FormatInt into the
        // kValueLength-character buffer.
        FormatInt(text, value, kValueLength, -1);
    }
    port.DrawStringRight(text);
}

void CLCDSubDispPrmDraw2S::Read(CDataStream& stream)
{
    CLCDSubDispPrmDraw::Read(stream);
    // The base record is read first, so the second caption comes after the caption and the
    // formatter in the stream.
    SetSecondCaption(HMIReadRef<const char>(stream));
}

// === alerts =================================================================

void CLCDSubDispDrawLocked::DrawValue(CHMIGraphPort& /*port*/, std::int32_t /*value*/) {}

void CLCDSubDispDrawTbAlert::DrawName(CHMIGraphPort& port)
{
    port.DrawString(GetCaption());
    port.MoveTo(kSecondCentreX, kSecondY);
    port.DrawStringCentered(GetSecondCaption());
}

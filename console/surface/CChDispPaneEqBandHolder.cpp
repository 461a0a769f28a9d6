/*
 * Sets up and draws the EQ band columns. Each derived constructor calls Setup to store the
 * handler, band, header, layout stream, style and separator. ReadProperties then builds the
 * children from the stream that GetLayoutScript returns. The 4-band template picks its header and
 * stream by its Band parameter. The 8-band holder reads its band from the record and publishes it
 * through EqEditCurrentBand before building, so widgets made during the build bind to that band.
 * Children learn the style through the owner context, answered by the function
 * InstallEqBandOwnerContext installs.
 */
#include "console/surface/CChDispPaneEqBandHolder.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePEQGraph.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/EqEditLayouts.h"

#include <array>

namespace {

// Indexed by the Band template parameter, which the explicit instantiations keep to 0..3.
constexpr std::array<const char*, 4> kHeaders = {"LO", "LO-MID", "HI-MID", "HI"};
constexpr std::array<std::uint8_t, 4> kBandColors = {
    kLCDColorEqBand1, kLCDColorEqBand2, kLCDColorEqBand3, kLCDColorEqBand4};
// The first rule, at y 18, is the lower edge of the header strip. The body is erased from y 19.
constexpr std::array<int, 4> kRowLines = {18, 56, 111, 166};
constexpr std::array<int, 3> kRowLines8 = {42, 66, 90};
constexpr int kStyleOne = 1;
constexpr int kMarkerSize = 11;

// Band 3, and any other value, falls to the default HI stream.
const CHMILayout* StreamOfBand4(int band)
{
    switch (band) {
    case 0:
        return EqEditLoStream();
    case 1:
        return EqEditLoMidStream();
    case 2:
        return EqEditHiMidStream();
    default:
        return EqEditHiStream();
    }
}

// Band 0 and band 7 have their own streams. Bands 1 to 6 share the middle stream.
const CHMILayout* StreamOfBand8(int band)
{
    if (band == 0) {
        return EqEdit8FirstStream();
    }
    return band == 7 ? EqEdit8LastStream() : EqEdit8MidStream();
}

// The header strip's colours by the style.
void SetHeaderColors(CHMIGraphPort& port, int style, int stylePen)
{
    if (style == kStyleOne) {
        port.SetColors(stylePen, 5);
    } else {
        port.SetColors(0, 71);
    }
}

// The 14-point font with the colours kept.
void SetHeaderFont(CHMIGraphPort& port)
{
    // The saved state is put back after the font change, so the colours SetHeaderColors chose just
    // before still apply to the header text.
    const SColorState colors = port.GetColorState();
    SetLCDPaneTextStyle(port);
    port.SetColorState(colors);
}

} // namespace

// ---- the holders -----------------------------------------------------------------------------

CChDispPaneEqBandHolder::CChDispPaneEqBandHolder(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(kWidth, kHeight);
}

// The style goes into the owner context's kind, so GetStyle and every child asking the context
// read the same value.
void CChDispPaneEqBandHolder::Setup(CUIEqBandHandler* handler, int band, const char* header, const CHMILayout* layout,
                                    int style, int separator)
{
    SetEqBandHandler(handler);
    SetEqBand(band);
    m_header = header;
    m_stream = layout;
    m_context.SetKind(style);
    m_separator = separator;
}

// The selection state is brought up to date before the band's widgets are built.
void CChDispPaneEqBandHolder::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    UpdateSelBandState();
    BuildBandPanes();
}

int CChDispPaneEqBandHolder::GetBackColor() const { return GetStyle() == kStyleOne ? 5 : 67; }

void CChDispPaneEqBandHolder::DrawSelf(CHMIGraphPort& port)
{
    const SRect16 r = GetSizeRect();
    SetHeaderColors(port, GetStyle(), 34);
    port.EraseRectXY(0, 0, kWidth, 18);
    if (m_header != nullptr) {
        SetHeaderFont(port);
        // Centres the header on the pane. With r.left 0 and r.right 62, the text is centred at x
        // 31.
        port.MoveTo((r.left + r.right) / 2, 4);
        port.DrawStringCentered(m_header);
    }
    port.SetColors(0, GetBackColor());
    port.EraseRectXY(0, 19, kWidth, kHeight);
    for (const int y : kRowLines) {
        port.DrawLine(0, y, kWidth - 1, y);
    }
    // A separator of 0 draws no vertical line. The 8-band holder passes 0.
    if (m_separator != 0) {
        port.DrawLine(r.left + m_separator, 0, r.left + m_separator, kHeight - 1);
    }
}

template <int Band>
CChDispPaneEqBandHolder4<Band>::CChDispPaneEqBandHolder4(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneEqBandHolder(stream, parent)
{
    // Each 4-band column draws in kStyle (2), and its header comes from kHeaders[Band].
    Setup(&EqBandHandler4(), Band, kHeaders[Band], StreamOfBand4(Band), kStyle, -1);
}
// The template constructor is defined only in this file, so these four instantiations are the only
// bands that exist.
template class CChDispPaneEqBandHolder4<0>;
template class CChDispPaneEqBandHolder4<1>;
template class CChDispPaneEqBandHolder4<2>;
template class CChDispPaneEqBandHolder4<3>;

CChDispPaneEqBandHolder8::CChDispPaneEqBandHolder8(CDataStream& stream, CHMIPane* parent)
    : CChDispPaneEqBandHolder(stream, parent)
{
    // The band byte is unsigned and capped at 7, so a byte of 200 gives band 7.
    const int band = std::min<int>(HMIReadU8(stream), 7);
    Setup(&EqBandHandler8(), band, nullptr, StreamOfBand8(band), kStyleOne, 0);
    // Runs after the base constructor set 62 x 221, replacing that size with 31 x 114.
    SetSize(kWidth8, kHeight8);
}

// Writes the same layout the constructor reads: the position word, then the band byte.
void CChDispPaneEqBandHolder8::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           std::uint8_t band)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(band);
}

void CChDispPaneEqBandHolder8::BuildBandPanes()
{
    // Sets the shared band before the base build, so the switchers and the 8-band drawer created
    // during the build capture this holder's band.
    EqEditCurrentBand() = GetEqBand();
    CChDispPaneEqBandHolder::BuildBandPanes();
}

int CChDispPaneEqBandHolder8::GetBackColor() const { return GetStyle() == kStyleOne ? 0 : 71; }

void CChDispPaneEqBandHolder8::DrawSelf(CHMIGraphPort& port)
{
    SetHeaderColors(port, GetStyle(), 35);
    port.EraseRectXY(0, 0, kWidth8, 18);
    SetHeaderFont(port);
    port.MoveTo(17, 4);
    // Band 0 draws '1' and band 7 draws '8'.
    port.DrawChar(static_cast<char>('1' + GetEqBand()));
    port.SetColors(0, GetBackColor());
    port.EraseRectXY(0, 19, kWidth8, kHeight8);
    port.DrawLine(0, 18, kWidth8 - 1, 18);
    port.SetPenColor(32);
    for (const int y : kRowLines8) {
        port.DrawLine(-1, y, kWidth8 - 1, y);
    }
    // The marker's top-left is at (1, 4), to the left of the digit drawn at x 17.
    DrawEqBandMarker(port, {1, 4}, GetEqBand());
}

void DrawEqBandMarker(CHMIGraphPort& port, SPoint16 p, int band)
{
    // Bands 4..7 reuse the colours of bands 0..3; band 5, for example, takes kLCDColorEqBand2. The
    // PEQ marker is drawn 2 pixels inside the 11 x 11 square.
    port.SetColors(kBandColors[static_cast<std::size_t>(band % 4)], 0);
    port.EraseRectXY(p.x, p.y, p.x + kMarkerSize, p.y + kMarkerSize);
    DrawPEQMarker(port, p.x + 2, p.y + 2, band);
}

void InstallEqBandOwnerContext() noexcept
{
    // A missing context answers kind 0.
    SetHMIOwnerContextKindFn([](CHMIOwnerContext* context) { return context != nullptr ? context->GetKind() : 0; });
}

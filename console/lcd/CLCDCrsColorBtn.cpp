/*
 * Builds cursor colour buttons from layout records. The base constructor reads a caption reference
 * and a colour byte. The byte's kCaptionIsImage bit says whether the reference is an image or
 * text, and its low seven bits pick the strip frame shown while the value index is nonzero.
 * Drawing paints that frame, then the caption centred in the on or off text colour. The kinds
 * choose the strip or caps image, a fixed size, a small font or a blue frame. The WriteRecord
 * overloads write the layout that the constructors read back.
 */
#include "console/lcd/CLCDCrsColorBtn.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDButtonPictures.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"

#include <array>
#include <string>
#include <vector>

namespace {

// One line triple per cap frame, with the same values that the caps picture is drawn with.
constexpr std::array<CLCDPaneVImg::SCapColors, lcd_button::kCapFrames> kCapColors{{
    {103, 37, 97},
    {52, 93, 94},
    {152, 86, 87},
    {186, 149, 81},
}};
// The margin passed along with the blue frame drawer.
constexpr int kFrameMargin = 2;
// Pixels between caption lines.
constexpr int kLineGap = 3;

} // namespace

// ---- CLCDCrsColorBtnBase ----------------------------------------------------------------

CLCDCrsColorBtnBase::CLCDCrsColorBtnBase(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image,
                                         int frames)
    : CLCDCrsVImgBtn(stream, parent, image, frames)
{
    // The caption's type follows from the colour byte after it.
    const std::uint32_t caption = HMIReadU32(stream);
    const std::uint8_t color = HMIReadU8(stream);
    // The low seven bits are kept even when there is no caption.
    m_color = color & 0x7F;
    if (caption == CHMIRefRegistry::kNone) {
        return;
    }
    if ((color & kCaptionIsImage) != 0) {
        // A missing image sets a bad-reference result and leaves m_captionImage null, so
        // DrawCaption falls back to the title.
        m_captionImage = GetHMIRefRegistry().Get<const SHMIPackedImage>(caption);
        if (m_captionImage == nullptr) {
            (void)stream.SetResult(kHMIResultBadReference);
        }
        return;
    }
    const char* text = GetHMIRefRegistry().Get<const char>(caption);
    if (text == nullptr) {
        (void)stream.SetResult(kHMIResultBadReference);
    }
    // A missing text still reaches SetTitle as null, and DrawCaption then draws no text.
    SetTitle(text);
}

void CLCDCrsColorBtnBase::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      const SHMICtrlRecord& control, const char* caption, std::uint8_t color)
{
    control.Write(builder, x, y);
    // The colour is written as given, so the reader treats the caption as text unless
    // kCaptionIsImage is already set in it.
    builder.Str(caption).U8(color);
}

void CLCDCrsColorBtnBase::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      const SHMICtrlRecord& control, const SHMIPackedImage* caption,
                                      std::uint8_t color)
{
    control.Write(builder, x, y);
    builder.Ref(caption).U8(color | kCaptionIsImage);
}

int CLCDCrsColorBtnBase::GetImageIndex()
{
    // Frame 0 is the off picture; for example, colour 2 with a value index of 1 shows frame 2.
    return GetValueIndex() != 0 ? m_color : 0;
}

void CLCDCrsColorBtnBase::DrawSelf(CHMIGraphPort& port)
{
    DrawImage(port);
    port.SetTransparentBack();
    port.SetPenColor(IsOn() ? m_textOn : m_textOff);
    DrawCaption(port);
}

void CLCDCrsColorBtnBase::DrawCaption(CHMIGraphPort& port)
{
    if (m_captionImage != nullptr) {
        const SPictureSize size = PictureSizeOf(m_captionImage->bytes);
        // Centres the image; for example, a 12 x 6 image on a 58 x 31 button starts at (23, 12).
        port.MoveTo((Width() - size.width) / 2, (Height() - size.height) / 2);
        port.DrawImage(m_captionImage->bytes.data());
        return;
    }
    if (GetTitle() != nullptr) {
        DrawTextLines(port, GetTitle());
    }
}

void CLCDCrsColorBtnBase::DrawTextLines(CHMIGraphPort& port, const char* text)
{
    // Lines split at carriage returns; a run of them is one break.
    std::vector<std::string> lines(1);
    // For example, "A\r\rB\r" yields "A" and "B". A leading carriage return adds no line, and
    // empty text gives one empty line.
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '\r') {
            lines.back().push_back(*c);
        } else if (!lines.back().empty()) {
            lines.emplace_back();
        }
    }
    if (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    const int h = port.Font().GetLineHeight();
    const int n = static_cast<int>(lines.size());
    // Centres the block of n lines, which is n*h plus (n-1) gaps high. With a height of 31, h = 9
    // and n = 2 this gives y = 5 and 17. For a single line both branches give the same value.
    int y = n == 1 ? (Height() - h) / 2 : ((Height() + kLineGap) - (h + kLineGap) * n) / 2;
    for (const std::string& line : lines) {
        port.MoveTo(Width() / 2, y);
        port.DrawStringCentered(line.c_str());
        y += h + kLineGap;
    }
}

// ---- the kinds ----------------------------------------------------------------------------

CLCDCrsColorBtnSS::CLCDCrsColorBtnSS(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsColorBtnBase(stream, parent, &LCDColorStripImage(), lcd_button::kColorFrames)
{
}

void CLCDCrsColorBtnSS::DrawCaption(CHMIGraphPort& port)
{
    // Without draw objects the port's current font is kept.
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font5x9pl);
    }
    CLCDCrsColorBtnBase::DrawCaption(port);
}

CLCDCrsColorBtnSML::CLCDCrsColorBtnSML(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsColorBtnBase(stream, parent, &LCDColorCapsImage(), lcd_button::kCapFrames)
{
    // The 3 and the 5 equal the caps picture's width and its rows per cap.
    SetCapMode(kCapColors, 3, 5);
    SetTextColors(72, 15);
}

void CLCDCrsColorBtnSML::AddBlueFrame()
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    // Without draw objects a null drawer is passed together with the margin.
    SetFrameDrawer(objects != nullptr ? &objects->frameDrawers.blueS1 : nullptr, kFrameMargin);
}

CLCDCrsColorBtnXwBF::CLCDCrsColorBtnXwBF(CDataStream& stream, CHMIPane* parent) : CLCDCrsColorBtnSML(stream, parent)
{
    AddBlueFrame();
    // The size follows the base record, matching the Point that this kind's WriteRecord appends.
    const std::int16_t width = HMIReadS16(stream);
    const std::int16_t height = HMIReadS16(stream);
    SetSize(width, height);
}

void CLCDCrsColorBtnXwBF::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      const SHMICtrlRecord& control, const char* caption, std::uint8_t color,
                                      std::int16_t width, std::int16_t height)
{
    CLCDCrsColorBtnBase::WriteRecord(builder, x, y, control, caption, color);
    builder.Point(width, height);
}

CLCDCrsColorBtnM::CLCDCrsColorBtnM(CDataStream& stream, CHMIPane* parent) : CLCDCrsColorBtnSML(stream, parent)
{
    // A fixed size overrides whatever the record implied; the S kind uses 38 x 18.
    SetSize(58, 31);
}

CLCDCrsColorBtnMwBF::CLCDCrsColorBtnMwBF(CDataStream& stream, CHMIPane* parent) : CLCDCrsColorBtnM(stream, parent)
{
    AddBlueFrame();
}

CLCDCrsColorBtnS::CLCDCrsColorBtnS(CDataStream& stream, CHMIPane* parent) : CLCDCrsColorBtnSML(stream, parent)
{
    SetSize(38, 18);
}

CLCDCrsColorBtnSwBF::CLCDCrsColorBtnSwBF(CDataStream& stream, CHMIPane* parent) : CLCDCrsColorBtnS(stream, parent)
{
    AddBlueFrame();
}

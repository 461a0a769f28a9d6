/*
 * Frame, box, text, scroll-frame and delayed-redraw panes for the LCD, drawn with the shared LCD
 * draw objects. Frame drawers and the text style come from those objects, and each lookup does
 * nothing when they are absent. Several panes act while their record is read: the title changer
 * redraws its window's frame, and SetVBoxFrameColor changes the value box last placed in the build
 * context without creating a pane. Scroll frames compose their drawing from outline, band, title
 * and area steps, which subclasses reorder. A delayed draw counts down in 10 ms ticks once armed
 * and then draws its pane once.
 */
#include "console/lcd/CLCDPaneFrame.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneDial.h"

namespace {

// Milliseconds per tick of the delayed redraw; 5 ticks give a 50 ms interval.
constexpr std::int16_t kTickMs = 10;

// Leaves the port's pattern and pen changed. Callers that must keep their colours wrap it in
// SPortColorSave.
void FillWith(CHMIGraphPort& port, const SRect16& rect, int color)
{
    port.SetPattern(kFillSolid);
    (void)port.SetPenColor(color);
    port.FillRect(rect);
}

// Works on a copy, shrinking each side by d; {0, 0, 20, 10} inset by 1 becomes {1, 1, 19, 9}.
SRect16 Inset(SRect16 rect, int d)
{
    InsetRect16(rect, d, d);
    return rect;
}

} // namespace

// The returned pointers point into the draw objects' frame drawers. The result is null when those
// objects are missing or the style is not listed.
const CLCDFrameDraw* LCDPaneFrameDrawer(ELCDPaneFrameStyle style)
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return nullptr;
    }
    const SLCDFrameDrawers& d = objects->frameDrawers;
    switch (style) {
    case ELCDPaneFrameStyle::kBlueS: return &d.blueS1;
    case ELCDPaneFrameStyle::kBlueSi2: return &d.blueS2;
    case ELCDPaneFrameStyle::kBlueSi4: return &d.blueS4;
    case ELCDPaneFrameStyle::kBlueQS: return &d.blueQS;
    case ELCDPaneFrameStyle::kBlueB: return &d.blueB;
    case ELCDPaneFrameStyle::kGrayB: return &d.grayB;
    case ELCDPaneFrameStyle::kDBlueB: return &d.dblueB;
    case ELCDPaneFrameStyle::kDBlueS: return &d.dblueS;
    }
    return nullptr;
}

void SetLCDPaneTextStyle(CHMIGraphPort& port)
{
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        objects->drawScript.SetLCDTextStyle(port);
    }
}

// ---- frame-script panes --------------------------------------------------------------------

CLCDPaneFrameScript::CLCDPaneFrameScript(CDataStream& stream, CHMIPane* parent, ELCDPaneFrameStyle style,
                                         int backColor)
    : CHMIPaneFrameScript(stream, parent), m_drawer(LCDPaneFrameDrawer(style)),
      m_backColor(static_cast<std::uint8_t>(backColor))
{
}

void CLCDPaneFrameScript::DrawFrame(CHMIGraphPort& port)
{
    if (m_drawer != nullptr) {
        m_drawer->DrawFrameAndInside(port, GetLocalRect());
    }
}

void CLCDPaneFrameDBlueSwBBG::DrawFrame(CHMIGraphPort& port)
{
    // Fills the whole pane with colour 0 first, so parts the frame drawer leaves alone show that
    // colour.
    FillWith(port, GetSizeRect(), 0);
    CLCDPaneFrameScript::DrawFrame(port);
}

// ---- value-box frame -----------------------------------------------------------------------

int CLCDPaneFrameVBoxDSH::GetBackColor() const
{
    // The const_cast lets the owner-context query, which takes a non-const pane, run from a const
    // method.
    auto& self = const_cast<CLCDPaneFrameVBoxDSH&>(*this);
    return GetHMIOwnerContextKind(self) == kBandContext ? kBandBackColor : kBackColor;
}

SRect16 CLCDPaneFrameVBoxDSH::GetLocalRect() const
{
    // The content lies inside the 1-pixel outline drawn by DrawSelf.
    return Inset(GetSizeRect(), 1);
}

void CLCDPaneFrameVBoxDSH::DrawSelf(CHMIGraphPort& port)
{
    (void)port.SetPenColor(0);
    port.SetPattern(kFillSolid);
    port.FrameRect(GetSizeRect());
    FillWith(port, Inset(GetSizeRect(), 1), GetBackColor());
}

CHMIPane* SetVBoxFrameColor::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The colour byte is read before checking the target, so the stream moves past the record
    // either way.
    const std::uint8_t color = HMIReadU8(stream);
    auto* box = dynamic_cast<CLCDPaneFrameVBoxDSH*>(HMIBuildContext().pane);
    if (box != nullptr && stream.IsSuccess()) {
        box->SetFrameColor(color);
    }
    // Returns no pane: this record only changes an existing box.
    return nullptr;
}

void SetVBoxFrameColor::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t color)
{
    builder.U8(color);
}

// ---- colour and information boxes ------------------------------------------------------------

CLCDPaneColorBox::CLCDPaneColorBox(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_color(HMIReadU8(stream))
{
}

// Takes a fixed colour, so its record holds no colour byte, unlike the reading constructor.
CLCDPaneColorBox::CLCDPaneColorBox(CDataStream& stream, CHMIPane* parent, std::uint8_t color)
    : CHMIPaneRect(stream, parent), m_color(color)
{
}

void CLCDPaneColorBox::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                   std::int16_t height, std::uint8_t color)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(color);
}

void CLCDPaneColorBox::DrawSelf(CHMIGraphPort& port)
{
    FillWith(port, GetSizeRect(), m_color);
}

CLCDPaneColorBoxScript::CLCDPaneColorBoxScript(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneColorBox(stream, parent), m_script(HMIReadRef<const SHMIDrawScript>(stream))
{
}

void CLCDPaneColorBoxScript::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, std::uint8_t color,
                                         const SHMIDrawScript* script)
{
    CLCDPaneColorBox::WriteRecord(builder, x, y, width, height, color);
    builder.Ref(script);
}

void CLCDPaneColorBoxScript::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneColorBox::DrawSelf(port);
    if (m_script != nullptr) {
        // The script runs after the fill, so it draws over the box colour.
        RunHMIDrawScript(*m_script, port);
    }
}

void CLCDPaneInfoBox::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneColorBox::DrawSelf(port);
    SetLCDPaneTextStyle(port);
    // The content starts at the horizontal centre, 4 pixels above the vertical centre; a
    // 40-pixel-high box puts it at y 16.
    port.MoveTo(Width() / 2, Height() / 2 - 4);
    DrawContent(port);
}

void CLCDPaneInfoBoxBFi2::DrawSelf(CHMIGraphPort& port)
{
    if (const CLCDFrameDraw* frame = LCDPaneFrameDrawer(ELCDPaneFrameStyle::kBlueSi2); frame != nullptr) {
        frame->Draw(port, GetSizeRect());
    }
    // The fill covers the inside of the frame, 3 pixels in from each edge.
    FillWith(port, Inset(GetSizeRect(), 3), kColor);
    SetLCDPaneTextStyle(port);
    // No MoveTo here, so the content starts wherever the pen was left.
    DrawContent(port);
}

// ---- texts -------------------------------------------------------------------------------

CLCDPanePrmString::CLCDPanePrmString(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_text(HMIReadRef<const char>(stream))
{
}

void CLCDPanePrmString::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const char* text)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Str(text);
}

void CLCDPanePrmString::DrawSelf(CHMIGraphPort& port)
{
    // A null text skips both the text style and the drawing.
    if (m_text != nullptr) {
        SetLCDPaneTextStyle(port);
        port.DrawString(m_text);
    }
}

CLCDPaneWinTitleChanger::CLCDPaneWinTitleChanger(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The title is read before the checks so the stream is always past it.
    const char* title = HMIReadRef<const char>(stream);
    auto* window = dynamic_cast<CHMIWindow*>(GetRoot());
    // Only a root window other than this pane takes the title.
    if (window == nullptr || window == static_cast<CHMIPane*>(this) || stream.IsFailure()) {
        return;
    }
    window->SetTitle(title);
    // The frame is redrawn at once only for a visible window with a port.
    if (CHMIGraphPort* port = window->GetGraphPort(); port != nullptr && window->IsVisible()) {
        // Draw state and origin are saved around InitGraphPort, so the pane drawing that follows
        // finds the port as it was.
        SPortDrawStateSave state(*port);
        SPortOriginSave origin(*port);
        window->InitGraphPort();
        window->DrawFrame(*port);
    }
}

void CLCDPaneWinTitleChanger::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          const char* title)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Str(title);
}

// ---- scroll frames -----------------------------------------------------------------------

CLCDPaneScrollFrame::CLCDPaneScrollFrame(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollFrame(stream, parent, true)
{
}

// The record holds either a title string or, for CLCDPaneScrollFrameTS, a script reference in the
// same place; readTitle chooses which.
CLCDPaneScrollFrame::CLCDPaneScrollFrame(CDataStream& stream, CHMIPane* parent, bool readTitle)
    : CHMIPaneRect(stream, parent)
{
    if (readTitle) {
        m_title = HMIReadRef<const char>(stream);
    }
}

void CLCDPaneScrollFrame::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, const char* title)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Str(title);
}

SRect16 CLCDPaneScrollFrame::GetLocalRect() const
{
    // Example: band 16, gap 2, pane 200 x 100 give {5, 21, 195, 93}.
    return {5, static_cast<std::int16_t>(m_bandHeight + m_gap + 3), static_cast<std::int16_t>(Width() - 5),
            static_cast<std::int16_t>(Height() - 7)};
}

void CLCDPaneScrollFrame::DrawSelf(CHMIGraphPort& port)
{
    // The area is filled after the title, over y from band + 3 down.
    DrawOutline(port);
    DrawBand(port);
    DrawTitleText(port);
    DrawArea(port);
}

void CLCDPaneScrollFrame::DrawOutline(CHMIGraphPort& port)
{
    if (const CLCDFrameDraw* frame = LCDPaneFrameDrawer(ELCDPaneFrameStyle::kBlueSi2); frame != nullptr) {
        frame->Draw(port, GetSizeRect());
    }
    // Sets the LCD text style after the frame so that the title uses it.
    SetLCDPaneTextStyle(port);
}

void CLCDPaneScrollFrame::DrawBand(CHMIGraphPort& port)
{
    // With a zero band height, no band is drawn.
    if (m_bandHeight > 0) {
        const SPortColorSave colours(port);
        FillWith(port, {3, 3, static_cast<std::int16_t>(Width() - 3), static_cast<std::int16_t>(m_bandHeight + 3)},
                 kBandColor);
    }
}

void CLCDPaneScrollFrame::DrawTitleText(CHMIGraphPort& port)
{
    (void)port.SetPenColor(kBandPen);
    port.MoveTo(12, 12);
    DrawTitle(port);
}

// Example: band 16 on a 200 x 100 pane fills {3, 19, 197, 97}.
void CLCDPaneScrollFrame::DrawArea(CHMIGraphPort& port)
{
    const SPortColorSave colours(port);
    FillWith(port,
             {3, static_cast<std::int16_t>(m_bandHeight + 3), static_cast<std::int16_t>(Width() - 3),
              static_cast<std::int16_t>(Height() - 3)},
             kAreaColor);
}

void CLCDPaneScrollFrame::DrawTitle(CHMIGraphPort& port)
{
    if (m_title != nullptr) {
        port.DrawString(m_title);
    }
}

CLCDPaneScrollFrameTS::CLCDPaneScrollFrameTS(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollFrame(stream, parent, false), m_script(HMIReadRef<const SHMIDrawScript>(stream))
{
}

void CLCDPaneScrollFrameTS::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                        std::int16_t width, std::int16_t height, const SHMIDrawScript* title)
{
    // Writes the script reference where the base record has its title string, matching the
    // constructor.
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Ref(title);
}

void CLCDPaneScrollFrameTS::DrawTitle(CHMIGraphPort& port)
{
    if (m_script != nullptr) {
        RunHMIDrawScript(*m_script, port);
    }
}

CLCDPaneScrollFrameTSH::CLCDPaneScrollFrameTSH(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneScrollFrameTS(stream, parent)
{
    // Band height and gap follow the script reference in the record, in that order.
    const std::uint8_t band = HMIReadU8(stream);
    const std::uint8_t gap = HMIReadU8(stream);
    SetBand(band, gap);
}

void CLCDPaneScrollFrameTSH::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         std::int16_t width, std::int16_t height, const SHMIDrawScript* title,
                                         std::uint8_t band, std::uint8_t gap)
{
    CLCDPaneScrollFrameTS::WriteRecord(builder, x, y, width, height, title);
    builder.U8(band).U8(gap);
}

// The area is drawn first here, so band and title sit on top of it.
void CLCDPaneScrollFrameTSH::DrawSelf(CHMIGraphPort& port)
{
    DrawOutline(port);
    DrawArea(port);
    DrawBand(port);
    DrawTitleText(port);
}

// ---- delayed redraw ------------------------------------------------------------------------

CLCDDelayPaneDraw::CLCDDelayPaneDraw(CHMIPane* pane, std::int32_t ticks) : m_pane(pane), m_ticks(ticks)
{
    // Halted at once, so nothing is drawn until Arm. Example: 5 ticks give 50 ms.
    SetInterval(static_cast<double>(ticks * kTickMs));
    Halt();
}

void CLCDDelayPaneDraw::Arm()
{
    // Arming while already counting does not restart the countdown, so repeated requests lead to a
    // single draw at the first deadline.
    if (GetService() != nullptr && GetService()->IsRunning() && !IsCounting()) {
        SetCountdown(GetReload());
    }
}

void CLCDDelayPaneDraw::OnPeriodic(std::int32_t /*ticks*/)
{
    // Halting first makes each countdown fire only once; with a null pane it only halts.
    Halt();
    if (m_pane != nullptr) {
        m_pane->Draw();
    }
}

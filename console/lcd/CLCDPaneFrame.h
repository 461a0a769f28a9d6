#pragma once

// The passive containers of the LCD screens: frame panes that draw one of
// the shared frame drawers around a group of widgets (and answer their
// inside colour as the background their children inherit), value-box
// frames, colour and information boxes, text panes, the pane that retitles
// its window, scroll frames with a title band, and the delayed redraw that
// lets a burst of changes draw a pane once.

#include "console/hmi/CHMIPane.h"
#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>

class CLCDFrameDraw;

// The shared drawers a frame pane can use.
enum class ELCDPaneFrameStyle { kBlueS, kBlueSi2, kBlueSi4, kBlueQS, kBlueB, kGrayB, kDBlueB, kDBlueS };

// The drawer of a style among the current drawing objects (null without them).
[[nodiscard]] const CLCDFrameDraw* LCDPaneFrameDrawer(ELCDPaneFrameStyle style);

class CLCDPaneFrameScript : public CHMIPaneFrameScript {
public:
    // Record: position, size, draw script (0: none).
    CLCDPaneFrameScript(CDataStream& stream, CHMIPane* parent, ELCDPaneFrameStyle style, int backColor);
    ~CLCDPaneFrameScript() override = default;

    [[nodiscard]] int GetBackColor() const override { return m_backColor; }
    // Frame and inside over the local rect.
    void DrawFrame(CHMIGraphPort& port) override;
    [[nodiscard]] const CLCDFrameDraw* GetDrawer() const noexcept { return m_drawer; }

private:
    const CLCDFrameDraw* m_drawer;
    std::uint8_t m_backColor;
};

// A frame pane of one style and background colour.
template <class T, ELCDPaneFrameStyle Style, int Back>
class CLCDPaneFrameKind : public CLCDPaneFrameScript {
public:
    CLCDPaneFrameKind(CDataStream& stream, CHMIPane* parent) : CLCDPaneFrameScript(stream, parent, Style, Back) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<T>(stream, parent); }
};

class CLCDPaneFrameBlueS : public CLCDPaneFrameKind<CLCDPaneFrameBlueS, ELCDPaneFrameStyle::kBlueS, 0> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameBlueSi2 : public CLCDPaneFrameKind<CLCDPaneFrameBlueSi2, ELCDPaneFrameStyle::kBlueSi2, 0> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameBlueSi4 : public CLCDPaneFrameKind<CLCDPaneFrameBlueSi4, ELCDPaneFrameStyle::kBlueSi4, 0> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameBlueQS : public CLCDPaneFrameKind<CLCDPaneFrameBlueQS, ELCDPaneFrameStyle::kBlueQS, 0> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameBlueB : public CLCDPaneFrameKind<CLCDPaneFrameBlueB, ELCDPaneFrameStyle::kBlueB, 67> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameGrayB : public CLCDPaneFrameKind<CLCDPaneFrameGrayB, ELCDPaneFrameStyle::kGrayB, 96> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameDBlueB : public CLCDPaneFrameKind<CLCDPaneFrameDBlueB, ELCDPaneFrameStyle::kDBlueB, 66> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
class CLCDPaneFrameDBlueS : public CLCDPaneFrameKind<CLCDPaneFrameDBlueS, ELCDPaneFrameStyle::kDBlueS, 66> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
};
// The dark-blue S frame on a black pane.
class CLCDPaneFrameDBlueSwBBG : public CLCDPaneFrameKind<CLCDPaneFrameDBlueSwBBG, ELCDPaneFrameStyle::kDBlueS, 0> {
public:
    using CLCDPaneFrameKind::CLCDPaneFrameKind;
    void DrawFrame(CHMIGraphPort& port) override;
};

// A plain box around a value box.
class CLCDPaneFrameVBoxDSH : public CHMIPaneRect {
public:
    static constexpr std::uint8_t kBackColor = 67;
    static constexpr std::uint8_t kBandBackColor = 5;
    // The owner-context kind of the 8-band EQ band holders.
    static constexpr int kBandContext = 1;

    CLCDPaneFrameVBoxDSH(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneFrameVBoxDSH>(stream, parent);
    }

    // 67, or 5 inside an EQ band holder.
    [[nodiscard]] int GetBackColor() const override;
    // The children stand inside the outline.
    [[nodiscard]] SRect16 GetLocalRect() const override;
    void DrawSelf(CHMIGraphPort& port) override;

    // The stored colour bytes (the first set by SetVBoxFrameColor); the
    // background answer keeps its fixed values.
    [[nodiscard]] std::uint8_t GetColor(int n) const noexcept { return m_colors[n == 0 ? 0 : 1]; }
    void SetFrameColor(std::uint8_t color) noexcept { m_colors[0] = color; }

private:
    std::uint8_t m_colors[2]{kBackColor, kBandBackColor};
};

// The frame colour of the value-box frame built last.
struct SetVBoxFrameColor {
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t color);
};

// A pane filled with one colour, which its children inherit.
class CLCDPaneColorBox : public CHMIPaneRect {
public:
    // Record: position, size, colour byte.
    CLCDPaneColorBox(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneColorBox>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t color);

    [[nodiscard]] int GetBackColor() const override { return m_color; }
    void DrawSelf(CHMIGraphPort& port) override;

protected:
    // For the information boxes, whose colour is fixed.
    CLCDPaneColorBox(CDataStream& stream, CHMIPane* parent, std::uint8_t color);

private:
    std::uint8_t m_color;
};

class CLCDPaneColorBoxScript : public CLCDPaneColorBox {
public:
    // Record: the colour box's, then a draw script.
    CLCDPaneColorBoxScript(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneColorBoxScript>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t color, const SHMIDrawScript* script);

    void DrawSelf(CHMIGraphPort& port) override;

private:
    const SHMIDrawScript* m_script;
};

// A box of colour 32 whose subclasses draw their text in DrawContent.
class CLCDPaneInfoBox : public CLCDPaneColorBox {
public:
    static constexpr std::uint8_t kColor = 32;

    // Record: position and size.
    CLCDPaneInfoBox(CDataStream& stream, CHMIPane* parent) : CLCDPaneColorBox(stream, parent, kColor) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneInfoBox>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height)
    {
        CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    }

    // The box, the text style, the pen 4 above the centre, then the content.
    void DrawSelf(CHMIGraphPort& port) override;
    virtual void DrawContent(CHMIGraphPort& /*port*/) {}
};

// The information box inside a blue frame.
class CLCDPaneInfoBoxBFi2 : public CLCDPaneInfoBox {
public:
    using CLCDPaneInfoBox::CLCDPaneInfoBox;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneInfoBoxBFi2>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};

// A text in the LCD text style, left-aligned from the pane's origin.
class CLCDPanePrmString : public CHMIPane {
public:
    // Record: position, text.
    CLCDPanePrmString(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmString>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const char* text);

    void DrawSelf(CHMIGraphPort& port) override;

private:
    const char* m_text;
};

// Gives the window it is built into another title and redraws its frame.
class CLCDPaneWinTitleChanger : public CHMIPane {
public:
    // Record: position, title.
    CLCDPaneWinTitleChanger(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneWinTitleChanger>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const char* title);
};

// A framed area with a title band; its children stand below the band.
class CLCDPaneScrollFrame : public CHMIPaneRect {
public:
    static constexpr std::int16_t kBandHeight = 28;
    static constexpr std::int16_t kGap = 6;
    static constexpr int kBandColor = 32;
    static constexpr int kBandPen = 34;
    static constexpr int kAreaColor = 0;

    // Record: position, size, title.
    CLCDPaneScrollFrame(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollFrame>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title);

    // (5, band + gap + 3)-(w - 5, h - 7).
    [[nodiscard]] SRect16 GetLocalRect() const override;
    void DrawSelf(CHMIGraphPort& port) override;

protected:
    // Reads the record with the title field left to the subclass.
    CLCDPaneScrollFrame(CDataStream& stream, CHMIPane* parent, bool readTitle);
    // The title at the pen.
    virtual void DrawTitle(CHMIGraphPort& port);

    // The parts of the drawing, for subclasses that draw them in another order.
    void DrawOutline(CHMIGraphPort& port);
    void DrawBand(CHMIGraphPort& port);
    void DrawTitleText(CHMIGraphPort& port);
    void DrawArea(CHMIGraphPort& port);
    void SetBand(std::int16_t height, std::int16_t gap) noexcept
    {
        m_bandHeight = height;
        m_gap = gap;
    }

private:
    const char* m_title = nullptr;
    std::int16_t m_bandHeight = kBandHeight;
    std::int16_t m_gap = kGap;
};

// The scroll frame whose title is a draw script.
class CLCDPaneScrollFrameTS : public CLCDPaneScrollFrame {
public:
    // Record: position, size, title draw script.
    CLCDPaneScrollFrameTS(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollFrameTS>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const SHMIDrawScript* title);

protected:
    void DrawTitle(CHMIGraphPort& port) override;

private:
    const SHMIDrawScript* m_script;
};

// The scroll frame whose title band height and gap are in its record; the
// area below the band is filled first, so that with a band of 0 the title
// script draws over the filled area.
class CLCDPaneScrollFrameTSH : public CLCDPaneScrollFrameTS {
public:
    // Record: as the title-script frame, then the band height and gap bytes.
    CLCDPaneScrollFrameTSH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneScrollFrameTSH>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const SHMIDrawScript* title, std::uint8_t band, std::uint8_t gap);

    void DrawSelf(CHMIGraphPort& port) override;
};

// Draws a pane once, a number of 10 ms ticks after it was first asked to.
class CLCDDelayPaneDraw : public CHMIPeriodical {
public:
    CLCDDelayPaneDraw(CHMIPane* pane, std::int32_t ticks);

    // Starts the countdown when the service runs and it is not running yet.
    void Arm();
    // The delay ran out: the pane draws.
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] std::int32_t GetDelayTicks() const noexcept { return m_ticks; }

private:
    CHMIPane* m_pane;
    std::int32_t m_ticks;
};

// The LCD text style: the 14-point font, pen 34, no background.
void SetLCDPaneTextStyle(CHMIGraphPort& port);

#pragma once

// Colour buttons: fixed-size buttons that light in a colour of their own
// while on, with a caption of one or more centred lines (or a picture).
// The small-strip kind shows a 20 x 44 strip; the stretchable kinds draw two
// caps and the lines between them to any size, with or without a blue frame.

#include "console/lcd/CLCDPaneVImg.h"

class CLCDCrsColorBtnBase : public CLCDCrsVImgBtn {
public:
    // Bit 7 of the colour byte: the caption reference names a picture.
    static constexpr std::uint8_t kCaptionIsImage = 0x80;

    // Record: the holder's fields, the caption reference, the colour byte.
    CLCDCrsColorBtnBase(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage* image, int frames);
    ~CLCDCrsColorBtnBase() override = default;

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::uint8_t color);
    // The same with a picture as the caption (bit 7 set in the colour byte).
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const SHMIPackedImage* caption, std::uint8_t color);

    // The colour number while on, else 0.
    [[nodiscard]] int GetImageIndex() override;
    void DrawSelf(CHMIGraphPort& port) override;
    // Nothing, a centred picture, or the text's lines centred.
    void DrawCaption(CHMIGraphPort& port) override;

    [[nodiscard]] int GetColorNumber() const noexcept { return m_color; }
    [[nodiscard]] bool IsCaptionImage() const noexcept { return m_captionImage != nullptr; }

protected:
    void SetTextColors(std::uint8_t on, std::uint8_t off) noexcept
    {
        m_textOn = on;
        m_textOff = off;
    }

private:
    void DrawTextLines(CHMIGraphPort& port, const char* text);

    std::uint8_t m_color = 0;
    const SHMIPackedImage* m_captionImage = nullptr;
    std::uint8_t m_textOn = 0;
    std::uint8_t m_textOff = 15;
};

// The small button with its own strip of four 11-row frames, caption in the 5x9 font.
class CLCDCrsColorBtnSS : public CLCDCrsColorBtnBase {
public:
    CLCDCrsColorBtnSS(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnSS>(stream, parent);
    }

    void DrawCaption(CHMIGraphPort& port) override;
};

// The stretchable buttons: 3-pixel caps and lines in the frame's colours.
class CLCDCrsColorBtnSML : public CLCDCrsColorBtnBase {
public:
    CLCDCrsColorBtnSML(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnSML>(stream, parent);
    }

protected:
    // The blue frame with one inner line around the button, 2 pixels wide.
    void AddBlueFrame();
};

// Framed, with its outer size in its record (width low, height high).
class CLCDCrsColorBtnXwBF : public CLCDCrsColorBtnSML {
public:
    CLCDCrsColorBtnXwBF(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnXwBF>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMICtrlRecord& control,
                            const char* caption, std::uint8_t color, std::int16_t width, std::int16_t height);
};

// 58 x 31.
class CLCDCrsColorBtnM : public CLCDCrsColorBtnSML {
public:
    CLCDCrsColorBtnM(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnM>(stream, parent);
    }
};

// 62 x 35 with the blue frame.
class CLCDCrsColorBtnMwBF : public CLCDCrsColorBtnM {
public:
    CLCDCrsColorBtnMwBF(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnMwBF>(stream, parent);
    }
};

// 38 x 18.
class CLCDCrsColorBtnS : public CLCDCrsColorBtnSML {
public:
    CLCDCrsColorBtnS(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnS>(stream, parent);
    }
};

// 42 x 22 with the blue frame.
class CLCDCrsColorBtnSwBF : public CLCDCrsColorBtnS {
public:
    CLCDCrsColorBtnSwBF(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsColorBtnSwBF>(stream, parent);
    }
};

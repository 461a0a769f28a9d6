#pragma once

// Plain LCD panes that give their area a colour: a background for the
// panes inside it, the same with an outline, and the framed parameter box
// whose content its subclasses draw.

#include "console/hmi/CHMIPane.h"

#include <cstdint>

class CLCDPaneBGC : public CHMIPane {
public:
    static constexpr std::uint8_t kParentColor = 255;

    // Record: position word, colour byte (255: the parent's colour).
    CLCDPaneBGC(CDataStream& stream, CHMIPane* parent);
    ~CLCDPaneBGC() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneBGC>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t color);

    [[nodiscard]] int GetBackColor() const override;

private:
    std::uint8_t m_color;
};

// 120 x 42: an outline in colour 0 around its colour.
class CLCDPaneBGCFrame : public CLCDPaneBGC {
public:
    CLCDPaneBGCFrame(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneBGCFrame>(stream, parent);
    }

    void DrawSelf(CHMIGraphPort& port) override;
};

// 132 x 46: the dark-blue frame, an outline and the filled area whose
// content a subclass draws from its top-left in the 14-point font.
class CLCDPanePrmBox : public CHMIPane {
public:
    // Record: position word.
    CLCDPanePrmBox(CDataStream& stream, CHMIPane* parent);
    ~CLCDPanePrmBox() override = default;

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBox>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }

    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The box's content at the pen.
    virtual void DrawContent(CHMIGraphPort& /*port*/) {}
};

#pragma once

// The console-model icon and name panes; both redraw when the model
// information changes.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CUIModelInfo.h"

#include <cstdint>

class CLCDPaneModelIcon : public CHMIPaneRect, public CUIModelInfoListener {
public:
    // Record: position word, size word, one byte.
    CLCDPaneModelIcon(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneModelIcon>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t option);

    // The icon centred in the pane.
    void DrawSelf(CHMIGraphPort& port) override;
    void OnModelChanged() override { RequestRedraw(); }

    [[nodiscard]] std::uint8_t GetOption() const noexcept { return m_option; }

private:
    std::uint8_t m_option;
};

class CLCDPaneModelName : public CHMIPane, public CUIModelInfoListener {
public:
    // Record: position word, size word, pen and background colour bytes.
    CLCDPaneModelName(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneModelName>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t pen, std::uint8_t back);

    // The name centred (left-aligned when the record's width is negative),
    // its baseline 7 above the vertical middle.
    void DrawSelf(CHMIGraphPort& port) override;
    void OnModelChanged() override { RequestRedraw(); }

private:
    bool m_leftAligned;
    std::uint8_t m_pen;
    std::uint8_t m_back;
};

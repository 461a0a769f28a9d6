#pragma once

// Value bars: panes that show one control's value as a horizontal bar whose
// length follows the value. The part beyond the value is erased in the
// bar's background colour. The send bar draws two segments (below and above
// the nominal point) in the mode of the send (off, pre, post); its cursor
// kinds take the focus and are dragged left and right.

#include "console/hmi/CHMICtrlHolder.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDFrameDrawVBox.h"
#include "console/lcd/CLCDMouse.h"
#include "console/params/CPrmListener.h"

#include <cstdint>
#include <span>

class CLCDIndexFrmDraw3p;

class CLCDPaneValueBar : public CHMIPaneCtrlHolder {
public:
    // Record: position, control word (and the control's record). `image`
    // stacks one bar picture per mode, each as high as the pane.
    CLCDPaneValueBar(CDataStream& stream, CHMIPane* parent, std::span<const std::uint8_t> image,
                     std::uint8_t background, CLCDIndexFrmDraw3p* drawer);

    // Both rectangles become the local rectangle.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The bar, then the part beyond the value erased.
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    virtual void DrawBar(CHMIGraphPort& /*port*/) {}
    [[nodiscard]] virtual int GetBarMode() { return 0; }

    [[nodiscard]] const SRect16& GetFullRect() const noexcept { return m_full; }
    [[nodiscard]] const SRect16& GetBarRect() const noexcept { return m_bar; }
    [[nodiscard]] std::uint8_t GetBarBackground() const noexcept { return m_background; }
    // The x where the value ends within the full rectangle.
    [[nodiscard]] int ValueEnd();

protected:
    void SetRects(const SRect16& full, const SRect16& bar) noexcept
    {
        m_full = full;
        m_bar = bar;
    }
    [[nodiscard]] std::span<const std::uint8_t> GetImage() const noexcept { return m_image; }
    [[nodiscard]] CLCDIndexFrmDraw3p* GetDrawer() const noexcept { return m_drawer; }

private:
    std::span<const std::uint8_t> m_image;
    SRect16 m_full{0, 0, 0, 0};
    SRect16 m_bar{0, 0, 0, 0};
    std::uint8_t m_background;
    CLCDIndexFrmDraw3p* m_drawer;
};

class CLCDPaneValueBarH : public CLCDPaneValueBar {
public:
    using CLCDPaneValueBar::CLCDPaneValueBar;
    // With a drawer: frame and inside in the mode; else the mode's image rows.
    void DrawBar(CHMIGraphPort& port) override;
};

class CLCDPaneVBarSendH : public CLCDPaneValueBarH {
public:
    CLCDPaneVBarSendH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBarSendH>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }

    // Both rectangles: the local rectangle inset by 2; no second segment.
    void ReadProperties(CHMIPaneStream& stream) override;
    // The light-blue frame, the first segment over the inner rectangle and
    // the second over its own part.
    void DrawBar(CHMIGraphPort& port) override;

    [[nodiscard]] const SRect16& GetSecondSegment() const noexcept { return m_second; }

protected:
    void SetSecondSegment(const SRect16& rect) noexcept { m_second = rect; }

private:
    CLCDFrmDrawVBarSendH m_first;
    CLCDFrmDrawVBarSendH m_secondDrawer;
    SRect16 m_second{0, 0, 0, 0};
};

// A focusable send bar: its mode follows the send's on switch (first
// listener) and send point (second listener); control-click resets it.
class CLCDCrsVBarSendH : public CLCDPaneVBarSendH, public CLCDCursorFrame, public CLCDMouseTracker {
public:
    CLCDCrsVBarSendH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVBarSendH>(stream, parent);
    }

    // 0 while the send is off; 1 for send points 1 and 2, 2 for 3, else 0.
    [[nodiscard]] int GetBarMode() override;
    void OnTrackStarted() override;
    bool TrackTo(SPoint16 local) override;

    [[nodiscard]] CPrmListener& OnListener() noexcept { return m_on; }
    [[nodiscard]] CPrmListener& PointListener() noexcept { return m_point; }

private:
    CPrmListener m_on;
    CPrmListener m_point;
};

// The two sizes, split at the nominal point, with its mark.
class CLCDCrsVBarSendHSized : public CLCDCrsVBarSendH {
public:
    CLCDCrsVBarSendHSized(CDataStream& stream, CHMIPane* parent, std::int16_t width, std::int16_t height,
                          std::int16_t split);
    void ReadProperties(CHMIPaneStream& stream) override;
    // The bar, then the nominal mark above and below it.
    void DrawBar(CHMIGraphPort& port) override;

private:
    std::int16_t m_split;
};

class CLCDCrsVBarSendHM : public CLCDCrsVBarSendHSized {
public:
    CLCDCrsVBarSendHM(CDataStream& stream, CHMIPane* parent) : CLCDCrsVBarSendHSized(stream, parent, 132, 14, 98) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVBarSendHM>(stream, parent);
    }
};

class CLCDCrsVBarSendHS : public CLCDCrsVBarSendHSized {
public:
    CLCDCrsVBarSendHS(CDataStream& stream, CHMIPane* parent) : CLCDCrsVBarSendHSized(stream, parent, 68, 12, 49) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVBarSendHS>(stream, parent);
    }
};

#pragma once

// KP-9 SOURCE LEV/PAN: AUX switch, pan and level of the 40 sources of the
// selected unit. This holds the SOURCE LAYOUT tab window: the unit box, the
// key hint, the strip frame with its row captions and the soft keys
// (COPY MIX LEVEL's popup and the strip list are still to come).

#include "common/CurrentInstance.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/kp9/ZKT09SourceLevPanFader.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMILayout;

namespace kp9_levpan {
// One row of the strip layout: where its element lies inside a 40-pixel column.
struct SStripRow {
    std::int16_t y;
    std::int16_t height;
    std::int16_t x;
    std::int16_t dy;
};
// AUX, PAN, LEVEL, group, strip number, meter.
inline constexpr int kStripRowCount = 6;
inline constexpr std::array<SStripRow, kStripRowCount> kStripRows{{
    {29, 17, 9, 2},
    {99, 23, 8, 1},
    {122, 89, 8, 1},
    {211, 15, 0, 0},
    {0, 15, 0, 0},
    {46, 53, 14, 1},
}};
inline constexpr int kCaptionWidth = 51;
inline constexpr int kColumnWidth = 40;
inline constexpr int kVisibleColumns = 16;
} // namespace kp9_levpan

// SOURCE LAYOUT's window.
class CLCDWinPopupZKT09ChListFader : public CLCDWinPopupZKT09ChFader {
public:
    explicit CLCDWinPopupZKT09ChListFader(CDataStream& stream) : CLCDWinPopupZKT09ChFader(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
};

// The blue frame around the strips, with the row captions on the left, the
// strip area in its colour and the rules between rows and columns.
class CLCDPaneZKT09ChStripFrame : public CLCDPaneFrameBlueSi2 {
public:
    using CLCDPaneFrameBlueSi2::CLCDPaneFrameBlueSi2;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09ChStripFrame>(stream, parent);
    }
    void DrawFrame(CHMIGraphPort& port) override;
};

// The screen's streams; while one exists SETUP's SOURCE LEV/PAN key opens it.
class CZKT09SourceLevPanScreens : public common::CurrentInstance<CZKT09SourceLevPanScreens> {
public:
    CZKT09SourceLevPanScreens();
    ~CZKT09SourceLevPanScreens();
    CZKT09SourceLevPanScreens(const CZKT09SourceLevPanScreens&) = delete;
    CZKT09SourceLevPanScreens& operator=(const CZKT09SourceLevPanScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetListLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetLayerLayout() const noexcept;
    // The tab shown last.
    [[nodiscard]] const CHMILayout* GetCurrentLayout() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

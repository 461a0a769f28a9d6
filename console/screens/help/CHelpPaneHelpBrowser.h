#pragma once

// The help browser: one help page laid out into an off-screen image when the
// pane is built, shown through a window that scrolls in rows of 10 pixels by
// keys 128 and 129, the value dial, a mouse drag and the scroll bar.

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/hmi/CHMIValueDialHandler.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/help/CHTMLBrowser.h"
#include "console/screens/help/CHTMLParser.h"

#include <cstdint>
#include <memory>

namespace help {
inline constexpr std::int32_t kRowPixels = 10;
inline constexpr std::int32_t kMaxImageRows = 10000;
inline constexpr std::int32_t kIndent = 36;
inline constexpr std::int16_t kScrollBarId = static_cast<std::int16_t>(0xFF02);
inline constexpr std::int32_t kKeyScrollUp = 128;
inline constexpr std::int32_t kKeyScrollDown = 129;
inline constexpr std::int32_t kPageBack = 15;
} // namespace help

// The browser's font state: font, size (2 to 4), line gap and the two colours.
class CLCDFontInfo : public CHTMLFontInfo {
public:
    const CHMITextFont* font = nullptr;
    std::int32_t size = 3;
    std::int32_t gap = 1;
    std::uint8_t pen = 0;
    std::uint8_t back = help::kPageBack;
};

class CHelpPaneHelpBrowser : public CHMIPaneRect,
                             public CHMIScrollOwner,
                             public CHMIKeyHandler,
                             public CHMIValueDialHandler,
                             public CHMIMouseTracker,
                             public CHTMLBrowser {
public:
    // Takes the page waiting for the next parser.
    CHelpPaneHelpBrowser(CDataStream& stream, CHMIPane* parent);
    ~CHelpPaneHelpBrowser() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CHelpPaneHelpBrowser>(stream, parent);
    }

    // Measures the page, draws it into the image, counts the rows and binds
    // the window's scroll bar.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // The scroll position changed: redraw once the changes stop.
    void OnUpdate() override;
    bool OnKeyDown(std::int32_t key) override;
    bool OnValueDial(std::int32_t first, std::int32_t second) override;
    void OnTrackStarted() override;
    bool TrackTo(SPoint16 local) override;

    [[nodiscard]] CHMIScrollList& GetList() noexcept { return m_list; }
    [[nodiscard]] std::int32_t GetPageHeight() const noexcept { return m_pageHeight; }
    // The page image (null for an empty page).
    [[nodiscard]] CHMIOffScreen8* GetImage() const noexcept { return m_image.get(); }
    [[nodiscard]] CLCDDelayPaneDraw& GetDelayDraw() noexcept { return m_delay; }
    // Words of the last pass too wide for their line, which run past its
    // right margin (a page written for this width has none).
    [[nodiscard]] std::int32_t GetOverruns() const noexcept { return m_overruns; }

    // ---- the layout target ----
    void GetPosition(std::int32_t& x, std::int32_t& y) override;
    void SetHeading(std::int32_t level) override;
    [[nodiscard]] std::unique_ptr<CHTMLFontInfo> NewFontInfo() override;
    void SetFontInfo(const CHTMLFontInfo& info) override;
    [[nodiscard]] std::int32_t GetFontSize() override { return m_font.size; }
    void SetFontSize(std::int32_t size) override;
    void SetColor(std::int32_t rgb) override;
    void BreakLine() override;
    void NewLine() override;
    void DrawText(const char* token) override;
    [[nodiscard]] std::int32_t GetIndent() override { return help::kIndent; }
    void DrawListMarker(std::int32_t marker) override;
    void DrawRule(const SHTMLRule& rule) override;
    void BeginTable(CHTMLTagTable& /*table*/) override { BreakLine(); }
    void EndTable(CHTMLTagTable& table) override;
    void BeginRow(CHTMLTagTable& /*table*/) override {}
    void DrawRowBorders(CHTMLTagTable& table) override;
    void BeginCell(CHTMLTagTable& table) override;
    void EndCell(CHTMLTagTable& table) override;

private:
    // One pass over the page at the width into the current port.
    void Layout(std::int32_t width);
    void ScrollRows(int kind, std::int32_t rows);
    [[nodiscard]] bool IsOnImage(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) const;
    void FillBand(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, int colour);
    [[nodiscard]] std::int32_t FontLineHeight() const;
    void ApplyPortFont();

    CHMIScrollList m_list{this};
    CLCDDelayPaneDraw m_delay{this, 2};
    CHMIGraphPort* m_port;
    CHMIGraphDevice m_nullDevice;
    CHMIGraphPortNull m_nullPort{m_nullDevice};
    std::unique_ptr<CHMIOffScreen8> m_image;
    std::unique_ptr<CHTMLParser> m_parser;
    CLCDFontInfo m_font;
    std::int32_t m_lineHeight = 0;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_pageHeight = 0;
    std::int32_t m_overruns = 0;
    std::int32_t m_pressRow = 0;
};

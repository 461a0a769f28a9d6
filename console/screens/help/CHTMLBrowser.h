#pragma once

// The layout target of the help-page parser: the parser reads tags and words
// and tells the target what to lay out; the target owns the fonts, the pen
// and the page. The help browser pane is the target on the LCD; tests give a
// recording one.

#include <cstdint>
#include <memory>

class CHTMLTagTable;

// A target's font state, copied out before a font or table cell changes it
// and given back when that ends.
class CHTMLFontInfo {
public:
    virtual ~CHTMLFontInfo() = default;
};

// A horizontal rule: its height in lines, its colour (24-bit RGB, -1 the
// target's own) and whether it is drawn flat.
struct SHTMLRule {
    std::int32_t size = 1;
    std::int32_t color = -1;
    bool noshade = false;
};

class CHTMLBrowser {
public:
    virtual ~CHTMLBrowser() = default;

    // The text cursor.
    virtual void GetPosition(std::int32_t& x, std::int32_t& y) = 0;
    // Heading level 1-3; 0 returns to body text.
    virtual void SetHeading(std::int32_t level) = 0;
    // A copy of the current font state, which the caller owns.
    [[nodiscard]] virtual std::unique_ptr<CHTMLFontInfo> NewFontInfo() = 0;
    virtual void SetFontInfo(const CHTMLFontInfo& info) = 0;
    [[nodiscard]] virtual std::int32_t GetFontSize() = 0;
    virtual void SetFontSize(std::int32_t size) = 0;
    virtual void SetColor(std::int32_t rgb) = 0;
    // A new line unless the line is empty.
    virtual void BreakLine() = 0;
    virtual void NewLine() = 0;
    virtual void DrawText(const char* token) = 0;
    [[nodiscard]] virtual std::int32_t GetIndent() = 0;
    // A list item's marker: -1 a bullet, n > 0 the item's number.
    virtual void DrawListMarker(std::int32_t marker) = 0;
    virtual void DrawRule(const SHTMLRule& rule) = 0;
    virtual void BeginTable(CHTMLTagTable& table) = 0;
    virtual void EndTable(CHTMLTagTable& table) = 0;
    virtual void BeginRow(CHTMLTagTable& table) = 0;
    virtual void DrawRowBorders(CHTMLTagTable& table) = 0;
    virtual void BeginCell(CHTMLTagTable& table) = 0;
    virtual void EndCell(CHTMLTagTable& table) = 0;
};

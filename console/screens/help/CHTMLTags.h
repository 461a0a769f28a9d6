#pragma once

// The open tags of a help page. A tag that lasts until its end tag (a heading,
// a block quote, a list, a font change, a table) is pushed on the parser's
// tag stack, which owns it; lists and tables also join their own stacks so
// that an item or a cell finds the newest one. A tag's destructor takes it off
// every stack it is on.

#include "console/runtime/CObjList.h"
#include "console/screens/help/CHTMLBrowser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class CHTMLParser;

// The kinds the parser asks about when a table cell ends.
enum class EHTMLTagKind : std::int8_t { kNone = -1, kHeading = 0, kBlockquote = 1, kList = 2, kFont = 3 };

class CHTMLTag : public CObjLinker<CHTMLTag> {
public:
    explicit CHTMLTag(std::string_view name) noexcept : m_name(name) {}
    CHTMLTag(const CHTMLTag&) = delete;
    CHTMLTag& operator=(const CHTMLTag&) = delete;
    virtual ~CHTMLTag();

    // Starts the tag; self is this tag, given so that a tag that stays open
    // can hand itself to the parser's stack. The base keeps nothing open.
    virtual void Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self);
    // Ends the tag at its end tag (or at the end of the page).
    virtual void Close(CHTMLParser& /*parser*/) {}
    // An end tag: when it names this tag, Close and delete it, true.
    virtual bool CloseIfNamed(CHTMLParser& parser, std::string_view name);

    [[nodiscard]] EHTMLTagKind GetKind() const noexcept { return m_kind; }
    [[nodiscard]] std::string_view GetName() const noexcept { return m_name; }
    [[nodiscard]] CHTMLParser* GetParser() const noexcept { return m_parser; }
    // Set by the parser when the tag joins its stack.
    void SetParser(CHTMLParser* parser) noexcept { m_parser = parser; }

protected:
    void SetKind(EHTMLTagKind kind) noexcept { m_kind = kind; }

private:
    CHTMLParser* m_parser = nullptr;
    EHTMLTagKind m_kind = EHTMLTagKind::kNone;
    std::string_view m_name;
};

// "h1" to "h3": the level is the name's digit.
class CHTMLTagHeading : public CHTMLTag {
public:
    using CHTMLTag::CHTMLTag;
    void Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self) override;
    void Close(CHTMLParser& parser) override;
};

// Indented from both sides by the target's indent.
class CHTMLTagBlockquote : public CHTMLTag {
public:
    using CHTMLTag::CHTMLTag;
    void Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self) override;
    void Close(CHTMLParser& parser) override;

private:
    std::int32_t m_savedLeft = 0;
    std::int32_t m_savedRight = 0;
};

// A list indents its items from the left; each item starts on a new line
// behind its marker.
class CHTMLTagList : public CHTMLTag, public CObjLinker<CHTMLTagList> {
public:
    using CHTMLTag::CHTMLTag;
    ~CHTMLTagList() override;
    void Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self) override;
    void Close(CHTMLParser& parser) override;
    void NewItem(CHTMLParser& parser);

protected:
    // 0 no marker; -1 a bullet; n > 0 the item's number.
    virtual std::int32_t ItemMarker() { return 0; }

private:
    std::int32_t m_savedLeft = 0;
    std::int32_t m_savedRight = 0;
};

class CHTMLTagListUL : public CHTMLTagList {
public:
    using CHTMLTagList::CHTMLTagList;

protected:
    std::int32_t ItemMarker() override { return -1; }
};

class CHTMLTagListOL : public CHTMLTagList {
public:
    using CHTMLTagList::CHTMLTagList;

protected:
    std::int32_t ItemMarker() override { return m_counter++; }

private:
    std::int32_t m_counter = 1;
};

// A font change, undone at its end tag.
class CHTMLTagFont : public CHTMLTag {
public:
    using CHTMLTag::CHTMLTag;
    void Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self) override;
    void Close(CHTMLParser& parser) override;

private:
    std::unique_ptr<CHTMLFontInfo> m_saved;
};

// A table: rows of cells laid out in columns of a fixed width each (the
// first cell that gives a width sets its column's), with optional borders.
class CHTMLTagTable : public CHTMLTag, public CObjLinker<CHTMLTagTable> {
public:
    static constexpr int kWidthColumns = 8;
    static constexpr std::int32_t kDefaultColumnWidth = 100;

    using CHTMLTag::CHTMLTag;
    ~CHTMLTagTable() override;
    void Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self) override;
    void Close(CHTMLParser& parser) override;
    bool CloseIfNamed(CHTMLParser& parser, std::string_view name) override;

    // "tr": ends the open row and starts a new one.
    void NewRow(CHTMLParser& parser);
    // "th" (header) or "td" in a row.
    void StartCell(CHTMLParser& parser, bool header);

    [[nodiscard]] bool IsInRow() const noexcept { return m_inRow; }
    [[nodiscard]] std::int32_t ColumnWidth(int column) const noexcept;
    [[nodiscard]] std::int32_t GetColumnCount() const noexcept { return m_columns; }
    [[nodiscard]] std::int32_t GetCellIndex() const noexcept { return m_cell; }
    [[nodiscard]] std::int32_t GetRowCount() const noexcept { return m_rows; }
    [[nodiscard]] std::int32_t GetBorder() const noexcept { return m_border; }
    [[nodiscard]] std::int32_t GetStartX() const noexcept { return m_startX; }
    [[nodiscard]] std::int32_t GetStartY() const noexcept { return m_startY; }
    [[nodiscard]] std::int32_t GetCellX() const noexcept { return m_cellX; }
    [[nodiscard]] std::int32_t GetRowTop() const noexcept { return m_rowTop; }
    [[nodiscard]] std::int32_t GetLargestCellHeight() const noexcept { return m_largestHeight; }
    [[nodiscard]] std::int32_t GetSavedLeft() const noexcept { return m_savedLeft; }
    [[nodiscard]] std::int32_t GetSavedRight() const noexcept { return m_savedRight; }

private:
    void FinishOpenCells(CHTMLParser& parser);
    void FinishCell(CHTMLParser& parser);
    void FinishRow(CHTMLParser& parser);
    // The tags opened inside the cell that a cell's end ends.
    void EndCellTags(CHTMLParser& parser);

    std::int32_t m_savedLeft = 0;
    std::int32_t m_savedRight = 0;
    std::int32_t m_startX = 0;
    std::int32_t m_startY = 0;
    std::int32_t m_cellX = 0;
    std::int32_t m_rowTop = 0;
    std::array<std::int32_t, kWidthColumns> m_widths{-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_columns = 0;
    std::int32_t m_cell = 0;
    std::int32_t m_rows = 0;
    bool m_inRow = false;
    bool m_dataOpen = false;
    bool m_headerOpen = false;
    std::int32_t m_border = 0;
    std::int32_t m_largestHeight = 0;
    std::unique_ptr<CHTMLFontInfo> m_cellFont;
};

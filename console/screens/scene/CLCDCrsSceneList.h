#pragma once

// The scene lists: one row per scene of the scene manager's library with
// number, name, date and the LOCK, FILT and FADE marks (the narrow list,
// also the body of SCENE LIST EDIT, where it owns the clipboard), and the
// wide list with the nine recall-category columns and the KP-9 memory.
// Every list keeps the manager's cursor scene equal to its cursor row, and
// all of them share one scroll memory: a list opens scrolled where the
// last one was closed.

#include "console/lcd/CLCDColors.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/scene/SceneRecallPrm.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace scene {
// The pane id the soft keys find a list by.
inline constexpr std::int16_t kListId = CLCDPaneScrollListV::kId;
inline constexpr int kWideColumn0 = 465;
inline constexpr int kCategoryPitch = 19;
inline constexpr int kMarkGlyph = 128;

// The first visible row that every scene list shares.
[[nodiscard]] std::int16_t GetListScrollMemory() noexcept;
void SetListScrollMemory(std::int16_t first) noexcept;

// The small mark of a recalled category: glyph 128 of the list font, drawn
// as text from (x, y).
inline constexpr int kRecallMarkGlyph = 128;
void DrawRecallMark(CHMIGraphPort& port, int x, int y);
} // namespace scene

class CLCDCrsSceneListBase : public CLCDCrsLibListBase, public CTargetSceneListener {
public:
    // Record: position and size, visible rows.
    CLCDCrsSceneListBase(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsSceneListBase() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSceneListBase>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t rows);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    [[nodiscard]] bool IsCurrentLocked() override;
    [[nodiscard]] bool IsPreviewing() override;
    void OnUpdate() override;
    void OnTick() override;

    void OnSceneListChanged() override;
    void OnCurrentSceneChanged(int number) override;

    // ---- the clipboard of the list edit
    [[nodiscard]] bool HasClipboard() const noexcept { return m_clipboard.has_value(); }
    [[nodiscard]] const std::vector<std::uint8_t>* GetClipboard() const noexcept
    {
        return m_clipboard ? &*m_clipboard : nullptr;
    }
    // Copies the stored bytes of the scene; the clipboard changes only when
    // the read succeeds. Answers the read's result (0 for an empty scene,
    // which keeps the clipboard and shows nothing).
    int CopyToClipboard(int number);

    [[nodiscard]] CSceneManager* GetManager() const noexcept { return m_manager; }

protected:
    // The row's scene info into the list's buffer; false for an empty scene.
    bool ReadRowInfo(int number);
    [[nodiscard]] const std::array<std::uint8_t, scene::kInfoSize>& RowInfo() const noexcept { return m_info; }
    [[nodiscard]] const CUISceneRecallPrm& RowCategories() const noexcept { return m_categories; }
    // The row's text colour, set by the background.
    [[nodiscard]] int RowPen() const noexcept { return m_rowPen; }
    virtual void DrawRowGrid(CHMIGraphPort& port, const SRect16& rect);
    virtual void DrawWidePart(CHMIGraphPort& /*port*/, const SRect16& /*rect*/) {}

private:
    void FollowCursorScene();
    void RenewKeys();
    void DrawMark(CHMIGraphPort& port, const SRect16& rect, int left, int right, const char* text);

    CSceneManager* m_manager;
    std::array<std::uint8_t, scene::kInfoSize> m_info{};
    CUISceneRecallPrm m_categories{m_info.data()};
    std::optional<std::vector<std::uint8_t>> m_clipboard;
    int m_rowPen = kLCDColorText;
    // Set while the list itself moves to the cursor scene (and until it is built).
    bool m_following = true;
};

class CLCDCrsSceneList : public CLCDCrsSceneListBase {
public:
    using CLCDCrsSceneListBase::CLCDCrsSceneListBase;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsSceneList>(stream, parent);
    }

protected:
    void DrawRowGrid(CHMIGraphPort& port, const SRect16& rect) override;
    void DrawWidePart(CHMIGraphPort& port, const SRect16& rect) override;

private:
    void DrawKP9Memory(CHMIGraphPort& port, const SRect16& rect);
};

#pragma once

// KP-9 COPY: the selected unit's settings, by section, into other units of
// its port. Destinations are marked in a list of the port's units; PASTE
// asks, then the copy transfer sends every destination its own image with
// the chosen sections replaced and clears the marks when it completes.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CZKT09CopyManager.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/runtime/CDataBitMap.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHMIFKeyCmdr;
class CLCDCrsZKT09MarkList;
struct SHMIPackedImage;

namespace kp9_copy {
inline constexpr std::int16_t kMarkListId = static_cast<std::int16_t>(0xFF04);
inline constexpr int kMarkColumnRight = 42;
inline constexpr std::int16_t kRowHeight = 20;
// The section bits: SOURCE LEV/PAN, SOURCE ASSIGN, GROUP MIX, PREFERENCES.
inline constexpr int kBitLevPan = 0;
inline constexpr int kBitAssign = 1;
inline constexpr int kBitGroupMix = 2;
inline constexpr int kBitPrefs = 3;
} // namespace kp9_copy

// The sections to copy, shared by every opening (all four at start).
[[nodiscard]] std::uint8_t& ZKT09CopySections() noexcept;

// A receiver of a mark list's changes; it leaves the list when it goes.
class CUIZKT09MarkListener : public CObjLinker<CUIZKT09MarkListener> {
public:
    CUIZKT09MarkListener() noexcept = default;
    CUIZKT09MarkListener(const CUIZKT09MarkListener&) = delete;
    CUIZKT09MarkListener& operator=(const CUIZKT09MarkListener&) = delete;
    virtual ~CUIZKT09MarkListener();

    virtual void OnMarksChanged() {}
    void AttachTo(CLCDCrsZKT09MarkList* list);
    void Detach() noexcept;

private:
    friend class CLCDCrsZKT09MarkList;
    CLCDCrsZKT09MarkList* m_list = nullptr;
};

// The port's units with a mark column. Record: position and size, visible
// rows, the mark map (null: its own map of 128 unit ids).
class CLCDCrsZKT09MarkList : public CLCDCrsScrollListV,
                             public CTargetZKT09Listener,
                             public CUIZIRAStatusListener,
                             public CZKT09TransferScreen {
public:
    CLCDCrsZKT09MarkList(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsZKT09MarkList() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09MarkList>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t rows, CDataBitMap* marks);

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    bool ActivateRow(std::int32_t row) override;
    bool OnCursorKey(std::int32_t key) override;
    bool ButtonDown(int button, SPoint16 local) override;
    void OnUpdate() override;
    void OnTargetChanged() override;
    void OnZiraRefresh() override;
    void OnZiraPortChanged(std::int32_t port) override;
    // The transfer's end.
    void ClearAllMarks() override { UnmarkAll(); }
    [[nodiscard]] CHMIWindow* GetMessageOwner() override;

    void Mark(int unit);
    void MarkAll();
    void Unmark(int unit);
    void UnmarkAll();
    void ToggleMark(int unit);
    [[nodiscard]] bool IsMarked(int unit) const { return m_marks->Test(unit); }
    [[nodiscard]] const CDataBitMap& Marks() const noexcept { return *m_marks; }
    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    // The unit at a row of the port (-1 none).
    [[nodiscard]] int UnitAtRow(int row) const;
    [[nodiscard]] int SelectedUnit() { return UnitAtRow(GetScrollList().GetSelected()); }
    [[nodiscard]] CObjAnchor<CUIZKT09MarkListener>& MarkListeners() noexcept { return m_listeners; }
    // Port, count and selection again; marks of units no longer listed go.
    // It is also the cursor's refresh.
    void Refresh() override;

private:
    void MarksChanged();
    void RebindNames();

    int m_port = 0;
    std::unique_ptr<CDataBitMap> m_ownMarks;
    CDataBitMap* m_marks = nullptr;
    std::vector<std::unique_ptr<CPrmListenerZKT09Name>> m_names;
    CObjAnchor<CUIZKT09MarkListener> m_listeners;
    bool m_built = false;
};

// CLEAR MARKS: lit while the mark list (found by its pane id) has a mark.
// Record: label, the list's pane id.
class CLCDFKeyCmdrZKT09ClearMark : public CLCDFKeyCmdr {
public:
    explicit CLCDFKeyCmdrZKT09ClearMark(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, std::int16_t listId);
    [[nodiscard]] bool IsAvailable() override;
    bool Execute() override;

private:
    [[nodiscard]] CLCDCrsZKT09MarkList* FindList();
    std::int16_t m_listId = kp9_copy::kMarkListId;
};

// Closes the popup it sits in when a unit it was opened for loses its mark
// in the mark list of the window below. Record: position, the list's pane id.
class CLCDPaneZKT09MarkCheck : public CHMIPane, public CUIZKT09MarkListener {
public:
    CLCDPaneZKT09MarkCheck(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09MarkCheck>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t listId);
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnMarksChanged() override;

private:
    std::int16_t m_listId = kp9_copy::kMarkListId;
    CDataBitMap m_copy{CZiraSplitDevMap::kUnitsPerPort, nullptr};
};

// The soft keys of the window and its question.
namespace kp9_copy {
// The mark list of a window (null: none).
[[nodiscard]] CLCDCrsZKT09MarkList* FindMarkList(CHMIWindow* window);
bool MarkAllKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// PASTE: asks; the argument names the section byte.
bool PasteKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// PASTE of the question: the copy starts (or, with no destination, completes at once).
bool PasteOKKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The destinations of a paste from the list's marks (or its selected row), the source left out.
void BuildDestinations(CLCDCrsZKT09MarkList& list, int sourceUnit, CZiraSplitDevMap& map);
} // namespace kp9_copy

// The window's streams; the MANAGER's COPY key opens it.
class CZKT09CopyScreens : public common::CurrentInstance<CZKT09CopyScreens> {
public:
    // picture: the KP-9 unit picture drawn for the source and the destinations.
    explicit CZKT09CopyScreens(const SHMIPackedImage& picture);
    ~CZKT09CopyScreens();
    CZKT09CopyScreens(const CZKT09CopyScreens&) = delete;
    CZKT09CopyScreens& operator=(const CZKT09CopyScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetWindowLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetMarkCheckLayout() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

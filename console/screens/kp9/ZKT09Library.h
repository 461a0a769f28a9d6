#pragma once

// KP-9 LIBRARY: the selected unit's settings stored as named entries of the
// KP-9 library (50 entries, no presets) and recalled into the unit whole or
// by section (SOURCE LEV/PAN, SOURCE ASSIGN, GROUP MIX, PREFERENCES), with
// clear, lock and rename. The recall selection, the filter and the list's
// place are kept for the whole run.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIScrollList.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/screens/library/CLCDCrsLibList.h"
#include "console/screens/library/CLCDCrsLibNameEdit.h"

#include <cstdint>
#include <memory>

class CHMIFKeyCmdr;
class CLibRecallFilter;

namespace kp9_lib {
inline constexpr int kSections = 4;
inline constexpr int kEntryRowHeight = 20;
// The sections' bits in the recall selection word.
enum ESectionBit : int { kBitLevPan = 0, kBitAssign = 1, kBitGroupMix = 2, kBitPrefs = 3 };
} // namespace kp9_lib

// ---- run-long state ------------------------------------------------------------------------
// A set bit keeps the unit's own section; every bit clear recalls all four.
[[nodiscard]] std::uint32_t& ZKT09LibRecallBits() noexcept;
[[nodiscard]] CLibRecallFilter& ZKT09LibRecallFilter() noexcept;
[[nodiscard]] SHMIScrollMemory& ZKT09LibScrollMemory() noexcept;

// The library's rows, acting on the selected unit (kind: its port, index:
// its unit id). Rows are numbered 00-49, 20 pixels high.
class CLCDCrsZKT09LibList : public CLCDCrsLibList, public CTargetZKT09Listener {
public:
    CLCDCrsZKT09LibList(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LibList>(stream, parent);
    }

    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    [[nodiscard]] bool CanRecallCurrent() override;

    [[nodiscard]] int GetTargetKind() const override { return GetPort(); }
    [[nodiscard]] int GetTargetIndex() const override { return GetUnit(); }
    // The selected unit's port (0 A, 1 B) and id; -1 without one.
    [[nodiscard]] int GetPort() const;
    [[nodiscard]] int GetUnit() const;
};

// LIBRARY STORE's name field: the selected unit's 8 name characters, then blanks.
class CLCDCrsZKT09LibStoreNameEdit : public CLCDCrsLibStoreNameEdit {
public:
    using CLCDCrsLibStoreNameEdit::CLCDCrsLibStoreNameEdit;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LibStoreNameEdit>(stream, parent);
    }
    // The unit's name in the first 8 characters, blanks in the rest.
    void GetInitialName(char* buffer, int length);
    void LoadText(char* buffer, int length) override { GetInitialName(buffer, length); }
};

// The soft keys: STORE (argument: the LIBRARY STORE stream) and the STORE of that popup.
bool OpenZKT09LibStore(std::intptr_t stream, CHMIFKeyCmdr* commander);
bool StoreZKT09LibEntry(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The name popups' header: "07 NAME", centred, pen 34, nothing behind.
void DrawZKT09LibEntryHeader(CHMIPane& pane, CHMIGraphPort& port, std::int32_t data);

// The LIBRARY window, NAME EDIT and LIBRARY STORE streams; the MANAGER's
// F4 opens the window through its page seam while this lives.
class CZKT09LibraryScreens : public common::CurrentInstance<CZKT09LibraryScreens> {
public:
    CZKT09LibraryScreens();
    ~CZKT09LibraryScreens();
    CZKT09LibraryScreens(const CZKT09LibraryScreens&) = delete;
    CZKT09LibraryScreens& operator=(const CZKT09LibraryScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetWindowLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetNameEditLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetStoreLayout() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

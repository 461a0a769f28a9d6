#pragma once

// KP-9 MEMORY: recall, store, clear and rename the 16 memories of the
// selected unit (tab SELECTED UNIT, with the memory names fetched one at a
// time) or of every listed unit of the selected port (tab ALL UNITS). Both
// tabs share one list position, and the screen reopens the tab used last.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/kp9/CZKT09MemoryManager.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>
#include <memory>
#include <string>

class CHMIFKeyCmdr;
class CHMIWindow;
struct SHMIPackedImage;

namespace kp9 {
inline constexpr int kMemoryCount = CZKT09MemoryManager::kMemoryCount;
inline constexpr int kMemoryNameLength = CZKT09MemoryManager::kNameLength;
inline constexpr std::int16_t kMemoryRowHeight = 20;
inline constexpr double kNameRetryMs = 5000.0;
inline constexpr prm::Address kMemorySafeAll = 0x50000004;
} // namespace kp9

// The position both tabs' lists restore when built and keep when destroyed.
struct SZKT09MemoryListPosition {
    std::int32_t first = 0;
    std::int32_t selected = 0;
};
[[nodiscard]] SZKT09MemoryListPosition& ZKT09MemoryListPosition() noexcept;

// "MEMORY 05" form: 2 digits below 100, else 3.
[[nodiscard]] std::string ZKT09MemoryNumberText(int memory);

// The 16 memories, one row each, 20 pixels apart. Record: position and size.
class CLCDCrsZKT09MemoryListBase : public CLCDCrsScrollListV,
                                   public CTargetZKT09Listener,
                                   public CZKT09MemoryNameListener {
public:
    CLCDCrsZKT09MemoryListBase(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsZKT09MemoryListBase() override;

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    bool OnCursorKey(std::int32_t key) override;

    // The port and unit the actions act on; unit -1 is every listed unit.
    [[nodiscard]] virtual int GetPort() const;
    [[nodiscard]] virtual int GetUnit() const;
    [[nodiscard]] int GetMemory() { return GetScrollList().GetSelected(); }

protected:
    // Rows with a name column draw its dividing line.
    [[nodiscard]] virtual bool HasNameColumn() const { return false; }
};

// SELECTED UNIT: the names of the selected unit, the current memory in its
// own pen. Names are asked for one at a time: the first visible row's on a
// selection change, the next row's after each arrival, and every 5 s and
// after a scroll the first visible row still missing.
class CLCDCrsZKT09MemoryList : public CLCDCrsZKT09MemoryListBase, public CHMIPeriodical {
public:
    CLCDCrsZKT09MemoryList(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsZKT09MemoryList() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09MemoryList>(stream, parent);
    }

    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    void OnUpdate() override;
    void OnTargetChanged() override;
    void OnMemoryNameChanged(int memory) override;
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] int GetPort() const override { return m_port; }
    [[nodiscard]] int GetUnit() const override { return m_unit; }
    [[nodiscard]] bool IsReceived(int memory) const noexcept;

protected:
    [[nodiscard]] bool HasNameColumn() const override { return true; }

private:
    void RequestMissing();
    void Request(int memory);

    int m_port = -1;
    int m_unit = -1;
    std::uint32_t m_received = 0;
    int m_lastFirst = 0;
    CPrmListenerZKT09 m_current{this};
};

// ALL UNITS: numbers only, acting on every listed unit of the port.
class CLCDCrsZKT09MemoryListAll : public CLCDCrsZKT09MemoryListBase {
public:
    using CLCDCrsZKT09MemoryListBase::CLCDCrsZKT09MemoryListBase;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09MemoryListAll>(stream, parent);
    }
    void DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect) override;
    [[nodiscard]] int GetUnit() const override { return -1; }
};

// The memory name entry of NAME EDIT and MEMORY STORE: it takes port, unit
// and memory from the memory list of the window that opened it and starts
// with the cached name of a real unit, else the default name.
class CLCDCrsZKT09MemoryNameEdit : public CLCDCrsNameEditGen {
public:
    CLCDCrsZKT09MemoryNameEdit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09MemoryNameEdit>(stream, parent);
    }
    using CLCDCrsNameEdit::WriteRecord;
    void LoadText(char* buffer, int length) override;

    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    [[nodiscard]] int GetUnit() const noexcept { return m_unit; }
    [[nodiscard]] int GetMemory() const noexcept { return m_memory; }
    // The 16 characters of the entry.
    [[nodiscard]] std::string GetEditedText();

private:
    int m_port = -1;
    int m_unit = -1;
    int m_memory = 0;
};

// "MEMORY 05 NAME" centred 62 pixels right of the stream position, pen 34 on 67.
class CLCDPaneZKT09MemoryNameInfo : public CHMIPane {
public:
    static constexpr std::int16_t kHalfWidth = 62;
    static constexpr std::int16_t kHeight = 12;
    CLCDPaneZKT09MemoryNameInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09MemoryNameInfo>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    void DrawSelf(CHMIGraphPort& port) override;

private:
    int m_memory = 0;
};

// Soft-key callbacks of the tabs and popups.
namespace kp9_memory {
bool NameEditKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool RecallKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool StoreKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ClearKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// OK of NAME EDIT: the entry renames the memory, the popup closes.
bool RenameOKKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// STORE of MEMORY STORE: asks, then stores under the entry's name.
bool StoreOKKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
} // namespace kp9_memory

// The screen's streams and its tab memoriser.
class CZKT09MemoryScreens : public common::CurrentInstance<CZKT09MemoryScreens> {
public:
    explicit CZKT09MemoryScreens(const SHMIPackedImage& picture);
    ~CZKT09MemoryScreens();
    CZKT09MemoryScreens(const CZKT09MemoryScreens&) = delete;
    CZKT09MemoryScreens& operator=(const CZKT09MemoryScreens&) = delete;

    enum ETab : int { kSelectedUnit = 0, kAllUnits = 1 };
    [[nodiscard]] CUITabWindowMemorizer& Tabs() noexcept;
    [[nodiscard]] const CHMILayout* GetTab(int tab) const noexcept;
    [[nodiscard]] const CHMILayout* GetNameEditLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetStoreLayout() const noexcept;
    // Opens the tab used last over the opener; false when nothing opened.
    bool Open(CHMIWindow* opener);

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

#pragma once

// The KP-9 MANAGER popup of one ZIRA port: the port's unit list (number,
// icon, name, current memory, MEMORY SAFE and MUTE, edited in place), the
// unit count, the port, the engineer's monitor and the unit functions on
// its soft keys. Keys 396 (ZIRA A) and 397 (ZIRA B) open it; the same key
// closes it, the other one switches the port.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CUIWindowState.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneCtrlHolder.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/params/CPrmListenerSys.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/screens/kp9/ZKT09KitPanes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLCDDrawObjects;
class CUIActionRangeKeyHandler;
class CZKT09MemoryScreens;
class CZKT09SetupScreens;
class CZKT09GroupNameEdit;
class CZKT09LibraryScreens;
class CZKT09GroupMixScreens;
class CZKT09CopyScreens;
class CZKT09UnitBox;

namespace kp9 {
inline constexpr std::uint16_t kKeyZiraA = 396;
inline constexpr std::uint16_t kKeyZiraB = 397;
inline constexpr std::int16_t kRowHeight = 28;
inline constexpr int kColumns = 5;
enum EColumn : int { kColNumber = 0, kColName = 1, kColMemory = 2, kColSafe = 3, kColMute = 4 };
inline constexpr std::uint8_t kMark = 0x80;
inline constexpr std::uint32_t kSysWriteFlags = 15;
inline constexpr std::int32_t kEngMonVersion = 0x1003;
} // namespace kp9

// The pages the MANAGER's keys and list open that other screens own; each
// answers none until its screen exists.
enum class EZKT09Page : std::uint8_t {
    kSetup,        // F2 SETUP
    kCopy,         // F3 COPY
    kLibrary,      // F4 LIBRARY
    kEngMonSetup,  // F6 while a monitor is set
    kArrangeUnit,  // ENTER on NO.
    kUnitNameEdit, // ENTER on UNIT NAME
    kMemory,       // ENTER on MEMORY
    kEngMonName,   // the engineer's monitor name edit
    kGroupMix,     // SETUP's F5 GROUP MIX
    kCount,
};
using ZKT09PageLayoutGetter = const CHMILayout* (*)();
void SetZKT09PageLayout(EZKT09Page page, ZKT09PageLayoutGetter getter) noexcept;
[[nodiscard]] const CHMILayout* GetZKT09PageLayout(EZKT09Page page);
// Opens a page over the window; false while the page does not exist.
bool OpenZKT09Page(EZKT09Page page, CHMIWindow* opener);

// The window: keys it leaves go to the popups' channel-key handling.
class CLCDWinPopupZKT09Manager : public CLCDWindowPopup {
public:
    explicit CLCDWinPopupZKT09Manager(CDataStream& stream) : CLCDWindowPopup(stream) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    bool OnKeyDown(std::int32_t key) override;
};

// The unit list of a port. Record: position and size; the visible rows come
// from the factory. Its rows follow the selected unit both ways.
class CLCDCrsZKT09ListBase : public CLCDCrsScrollListV, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    CLCDCrsZKT09ListBase(CDataStream& stream, CHMIPane* parent, int rows, int firstColumn, std::int16_t* firstMemory,
                         std::uint8_t* columnMemory);
    ~CLCDCrsZKT09ListBase() override;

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

    // A column the cursor may enter, other than the current one: stored, redrawn, true.
    bool SetColumn(int column);
    [[nodiscard]] int GetColumn() const noexcept { return m_column; }
    [[nodiscard]] int GetPort() const noexcept { return m_port; }
    // The unit at a list row of the port (-1 none).
    [[nodiscard]] int UnitAtRow(int row) const;
    // Recounts the port's units, selects the row of the selected unit and
    // rebinds; it is also the cursor's refresh.
    void Refresh() override;

private:
    class CRowWatch : public CPrmListenerSys {
    public:
        explicit CRowWatch(CLCDCrsZKT09ListBase& list) noexcept : m_list(list) {}
        void OnValueChanged() override { m_list.Refresh(); }

    private:
        CLCDCrsZKT09ListBase& m_list;
    };
    struct SRowListeners {
        explicit SRowListeners(CHMIPane* pane) : name(pane), memory(pane), safe(pane), mute(pane) {}
        CPrmListenerZKT09Name name;
        CPrmListenerZKT09 memory;
        CPrmListenerZKT09 safe;
        CPrmListenerZKT09 mute;
    };

    void RebindRows();
    void SelectTargetRow();
    void PassSelectionToServer();
    bool ToggleOnRow(prm::Address address);
    [[nodiscard]] int ColumnAt(int x) const;
    [[nodiscard]] SRowListeners* RowListeners(int row);

    CRowWatch m_engMon{*this};
    std::vector<std::unique_ptr<SRowListeners>> m_rows;
    std::int16_t* m_firstMemory;
    std::uint8_t* m_columnMemory;
    int m_firstColumn;
    int m_column = kp9::kColName;
    int m_port = 0;
    // The first row when the rows' listeners were last bound.
    int m_boundFirst = -1;
    bool m_built = false;
    bool m_passing = false;
};

// The MANAGER's list: 8 rows, columns 0-4, first row and column kept in the
// manager's record.
class CLCDCrsZKT09List : public CLCDCrsZKT09ListBase {
public:
    static constexpr int kRows = 8;
    CLCDCrsZKT09List(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09List>(stream, parent);
    }
};

// The selected unit's row alone (the SETUP window's): 1 row, the cursor
// never on NO., its column kept in a record of its own; keys other than
// left, right and ENTER, and value steps, go to the ordinary cursor.
class CLCDCrsZKT09ListOneLine : public CLCDCrsZKT09ListBase {
public:
    CLCDCrsZKT09ListOneLine(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09ListOneLine>(stream, parent);
    }
    bool OnCursorKey(std::int32_t key) override;
    bool StepValue(std::int32_t step, std::int32_t extra) override;
};

// Both lists keep their places across openings for the run; this forgets
// them (the next opening starts at the first row, on UNIT NAME).
void ForgetZKT09ListPlaces() noexcept;

// A text of the selected port, redrawn when the selection or the port's
// units change. Record: position and size.
class CLCDPaneTargetZKT09 : public CHMIPaneRect, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    CLCDPaneTargetZKT09(CDataStream& stream, CHMIPane* parent);
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { RequestRedraw(); }
    void OnZiraPortChanged(std::int32_t port) override;
    [[nodiscard]] virtual std::string GetText() const = 0;
};

// "%d unit(s)" of the selected port's list. The engineer's monitor is not
// listed, so the count is drawn again when the monitor changes too.
class CLCDPaneZKT09NumOfUnits : public CLCDPaneTargetZKT09 {
public:
    CLCDPaneZKT09NumOfUnits(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09NumOfUnits>(stream, parent);
    }
    [[nodiscard]] std::string GetText() const override;

private:
    CPrmListenerSys m_engMon{this};
};

// "ZIRA A" or "ZIRA B".
class CLCDPaneTargetZKT09Port : public CLCDPaneTargetZKT09 {
public:
    using CLCDPaneTargetZKT09::CLCDPaneTargetZKT09;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneTargetZKT09Port>(stream, parent);
    }
    [[nodiscard]] std::string GetText() const override;
};

// The engineer's monitor unit's icon: the upper (unmuted) picture of the
// unit icon while its control (the monitor's id, 0x1700003C) is 0 or more,
// the picture's rectangle erased otherwise. Record: the holder's.
class CLCDPaneZKT09EngMonIcon : public CLCDPaneCtrlHolder {
public:
    CLCDPaneZKT09EngMonIcon(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09EngMonIcon>(stream, parent);
    }
    // Position and a system control on the monitor's id.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                            prm::Address unit = kp9::kEngMonUnit);
    void DrawSelf(CHMIGraphPort& port) override;
    // The monitor's id as the control reads it (negative: none).
    [[nodiscard]] std::int32_t GetUnitId();
};

// The engineer's monitor unit's name: its control (the monitor's id,
// 0x1700003C) names the unit, and the name follows every change of it. The
// eight characters stand one by one a fixed step apart from a text x; a
// click opens the monitor's name edit. Record: the holder's, then the size
// and the text x.
class CLCDPaneEngMonZKT09Name : public CLCDPaneCtrlHolder, public CLCDMouseCommander, public CPrmListenerZKT09Name {
public:
    static constexpr int kCharStep = 9;
    static constexpr int kNameLength = 8;
    CLCDPaneEngMonZKT09Name(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneEngMonZKT09Name>(stream, parent);
    }
    // Position, a system control on the monitor's id, size and text x.
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::int16_t textX, prm::Address unit = kp9::kEngMonUnit);
    void DrawSelf(CHMIGraphPort& port) override;
    bool ButtonDown(int button, SPoint16 local) override;
    // The id changed, through the control or from outside: the name follows.
    void OnControlChanged(std::int32_t index) override;
    void RefreshPane() override;
    // Opens the monitor's name edit over this window; false when it did not open.
    virtual bool OpenEditor();
    [[nodiscard]] virtual bool IsFocused() const { return false; }
    // The monitor's id as the control reads it (negative: none).
    [[nodiscard]] std::int32_t GetUnitId();
    // The shown name, trailing blanks removed; empty without a monitor.
    [[nodiscard]] std::string GetName();
    [[nodiscard]] std::int16_t GetTextX() const noexcept { return m_textX; }

protected:
    // The name listener moves to the monitor unit; the pane redraws.
    virtual void Rebind();

private:
    std::int16_t m_textX;
};

// The same, focusable while a monitor is set: filled in the cursor's colour
// while focused; ENTER opens the name edit.
class CLCDCrsEngMonZKT09Name : public CLCDPaneEngMonZKT09Name, public CLCDCursorFrame {
public:
    CLCDCrsEngMonZKT09Name(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsEngMonZKT09Name>(stream, parent);
    }
    using CLCDPaneEngMonZKT09Name::WriteRecord;
    [[nodiscard]] bool IsFocused() const override { return GetHighlightState() == kFocused; }
    bool OnKeyDown(std::int32_t key) override;
    void OnStateChanged() override;

protected:
    void Rebind() override;
};

// A soft key over one parameter of every listed unit of the selected port:
// lit while any holds the maximum, pressing sets every one to the minimum.
// Record: label, callback, argument, then the parameter address.
class CLCDFKeyCmdrZKT09Ctrl : public CLCDFKeyCmdrZKT09Switch,
                              public CTargetZKT09Listener,
                              public CUIZIRAStatusListener {
public:
    explicit CLCDFKeyCmdrZKT09Ctrl(CDataStream& stream);
    bool Execute() override;
    [[nodiscard]] bool IsOn() const override;
    void OnTargetChanged() override;
    void OnZiraRefresh() override { Rebuild(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { Rebuild(); }

private:
    class CHub : public CPrmListenerZKT09 {
    public:
        explicit CHub(CLCDFKeyCmdrZKT09Ctrl& key) noexcept : m_key(key) {}
        void Notify(CPrmListener& /*from*/) override { m_key.Rebuild(); }

    private:
        CLCDFKeyCmdrZKT09Ctrl& m_key;
    };
    void BindUnits();

    CZKT09AllUnitsPrm m_units;
    CHub m_hub{*this};
    std::vector<std::unique_ptr<CPrmListenerZKT09>> m_listeners;
};

// The engineer's-monitor key: "SET AS\rENG MON" while no unit is the
// monitor, "ENG MON\rSETUP" otherwise; offered only on port B, while the
// list has rows or a monitor exists, and not on the virtual unit.
class CLCDFKeyCmdrZKT09EngMon : public CLCDFKeyCmdr, public CTargetZKT09Listener, public CUIZIRAStatusListener {
public:
    explicit CLCDFKeyCmdrZKT09EngMon(CDataStream& stream) : CLCDFKeyCmdr(stream), CTargetZKT09Listener(GetTargetZKT09Server()) {}
    static void WriteRecord(CHMILayoutBuilder& builder) { CHMIFKeyCmdr::WriteRecord(builder, "", nullptr, 0); }
    [[nodiscard]] const std::string& GetLabel() const override;
    [[nodiscard]] bool IsAvailable() override { return IsOffered(); }
    bool Execute() override;
    void OnTargetChanged() override { Rebuild(); }
    void OnZiraRefresh() override { Rebuild(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { Rebuild(); }
    [[nodiscard]] bool IsOffered() const;

private:
    void Rebuild();
    mutable std::string m_shown;
};

// Confirming SET AS ENG MON: the unit id becomes the monitor.
bool SetZKT09EngMonUnit(std::intptr_t unit, CHMIFKeyCmdr* commander);

// The MANAGER's streams, its single-instance opener with the server told of
// its state, and the keys 396-397; built once by the console's start-up.
class CZKT09Screens : public common::CurrentInstance<CZKT09Screens> {
public:
    explicit CZKT09Screens(const CLCDDrawObjects& objects);
    ~CZKT09Screens();
    CZKT09Screens(const CZKT09Screens&) = delete;
    CZKT09Screens& operator=(const CZKT09Screens&) = delete;

    [[nodiscard]] const CHMILayout* GetManagerLayout() const noexcept;
    [[nodiscard]] CLCDUniWindowWithState& Manager() noexcept { return m_manager; }
    [[nodiscard]] CUIWindowStateServer& ManagerState() noexcept { return m_managerState; }
    [[nodiscard]] const SHMIPackedImage& UnitIcon() const noexcept;
    // Key 396 or 397: the same port's key closes an open MANAGER, any other
    // selects the port (keeping the unit id) and opens or raises it.
    bool OnManagerKey(std::uint16_t code);

private:
    struct SData;
    std::unique_ptr<SData> m_data;
    CUIWindowStateServer m_managerState;
    CLCDUniWindowWithState m_manager;
    std::unique_ptr<CUIActionRangeKeyHandler> m_keys;
    std::unique_ptr<CZKT09MemoryScreens> m_memory;
    std::unique_ptr<CZKT09GroupNameEdit> m_groupNameEdit;
    std::unique_ptr<CZKT09UnitBox> m_unitBox;
    std::unique_ptr<CZKT09SetupScreens> m_setup;
    std::unique_ptr<CZKT09LibraryScreens> m_library;
    std::unique_ptr<CZKT09GroupMixScreens> m_groupMix;
    std::unique_ptr<CZKT09CopyScreens> m_copy;
};

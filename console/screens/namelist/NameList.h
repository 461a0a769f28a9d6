#pragma once

// The NAME LIST screen: every strip's number, name and colour on one screen,
// grouped by kind, with clickable link marks between the stereo pairs. Its
// cursor and the selected channel follow each other; LINK, NAME EDIT and
// COPY act on the strip under the cursor (`NameListTarget`), which outlives
// the screen so that the popups it opened keep their strip. The third tab
// of the METER key. The name cells and the group holders are also the base
// of CH DISPLAY's DCA membership grid.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/surface/CLCDFKeyCmdrChLink.h"
#include "console/surface/CUICtrlLock.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class CChDispDcaPage;
class CHMILayoutBuilder;
class CLCDDrawObjects;

namespace name_list {
// The pair's link: parameter 3 of the pair's first CH, AUX or MTX.
inline constexpr int kLinkSection = 3;
inline constexpr std::uint32_t kWriteFlags = 15;
inline constexpr std::int16_t kColumnPitch = 142;
inline constexpr std::int16_t kRowPitch = 20;
inline constexpr int kRowsPerColumn = 8;
inline constexpr std::int16_t kCellWidth = 92;
inline constexpr std::int16_t kCellHeight = 18;
inline constexpr std::int16_t kCellOffset = 2;
inline constexpr SPoint16 kNumberPoint{19, 4};
inline constexpr SPoint16 kNamePoint{31, 0};
// The link mark inside the first cell of a pair: down to the middle of the second.
inline constexpr SRect16 kMarkRect{94, 6, 106, 34};
} // namespace name_list

// The background of a name grid: bars in the header colour, then captions
// in the LCD text style.
struct SNameListCaption {
    std::int16_t x;
    std::int16_t y;
    const char* text;
};
void WriteNameListBars(CHMIDrawScriptBuilder& builder, std::initializer_list<SRect16> bars,
                       std::initializer_list<SNameListCaption> captions);

// The strip the soft keys act on; null outside the run.
[[nodiscard]] CTargetChServer* GetNameListTarget() noexcept;
// The cursor id of a strip's cell: kind * 256 + index.
[[nodiscard]] constexpr std::int32_t NameListCellId(int kind, int index) noexcept { return kind * 256 + index; }

// ---- cells ------------------------------------------------------------------------------------

// A strip's number and its name on its colour, 92 x 18; focusable and
// clickable (a press focuses it; ENTER does nothing in the base).
class CNameListCrsChName : public CHMIPane, public CLCDCursorFrame, public CLCDMouseTracker {
public:
    // Built in code over an empty record.
    explicit CNameListCrsChName(CHMIPane* parent);
    ~CNameListCrsChName() override;

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] std::int32_t GetId() override;
    // Ends a drag in progress, focuses the cell and runs its ENTER action.
    bool ButtonDown(int button, SPoint16 local) override;

    virtual void DrawNumber(CHMIGraphPort& port);
    virtual void DrawName(CHMIGraphPort& port, SPoint16 point);
    // The strip the cell shows.
    [[nodiscard]] virtual const CTargetCh& GetTargetServer() const = 0;

    [[nodiscard]] const CPrmListenerChName& GetNameListener() const noexcept { return m_name; }

protected:
    // The name listener follows the strip; a redraw follows.
    void ShowStrip(int kind, int index);

private:
    CPrmListenerChName m_name{this};
};

// A NAME LIST cell: its own server holds the strip; focus on it selects the strip.
class CNameListCrsChNameCh : public CNameListCrsChName, public CTargetChServer {
public:
    CNameListCrsChNameCh(CHMIPane* parent, int kind, int index);
    // The link mark goes before the server it follows.
    ~CNameListCrsChNameCh() override;

    [[nodiscard]] const CTargetCh& GetTargetServer() const override { return *this; }
    // Focus arriving selects the strip (the selected channel refuses MUTE
    // groups) and makes it the soft keys' strip.
    void OnStateChanged() override;
    // The strip moved: the name follows, the soft keys follow when focused.
    void OnChanged() override;

    [[nodiscard]] bool IsFocused() const;
};

// The AUX cell stays on its own AUX bus whatever the centre-bus mode.
class CNameListCrsChNameAux : public CNameListCrsChNameCh {
public:
    CNameListCrsChNameAux(CHMIPane* parent, int index);

private:
    CUICenterBusChSwitcher m_switcher;
};

// The bracket between the two cells of a stereo pair: closed (pen 34)
// while linked, open corners (pen 76) otherwise. A click links after the
// question, unlinks at once.
class CNameListPaneChLink : public CHMIPane, public CHMIMouseCommander, public CPrmListener {
public:
    CNameListPaneChLink(CHMIPane* cell, CTargetChServer& server);
    ~CNameListPaneChLink() override;

    void DrawSelf(CHMIGraphPort& port) override;
    bool ButtonDown(int button, SPoint16 local) override;
    void OnValueChanged() override { RequestRedraw(); }
    [[nodiscard]] bool IsLinked() const noexcept { return GetCache() != 0; }

private:
    CTargetChServer& m_server;
    CUICtrlLockTargetCh m_lock;
};

// A run of cells down columns of eight. Record: position, kind, first
// index, count (signed bytes). Pairs of CH, AUX and MTX get link marks.
class CNameListPaneGrpHolder : public CHMIPane {
public:
    CNameListPaneGrpHolder(CDataStream& stream, CHMIPane* parent);
    ~CNameListPaneGrpHolder() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CNameListPaneGrpHolder>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                            std::int8_t first, std::int8_t count);

    void ReadProperties(CHMIPaneStream& stream) override;

    [[nodiscard]] virtual SPoint16 GetCellPitch() const { return {name_list::kColumnPitch, name_list::kRowPitch}; }
    [[nodiscard]] virtual SPoint16 GetCellSize() const { return {name_list::kCellWidth, name_list::kCellHeight}; }
    // The cell of a strip (null: left out); the tree owns it.
    virtual CNameListCrsChName* CreateNameCell(int kind, int index);
    // The pair's mark inside its first cell (null: none); the tree owns it.
    virtual CHMIPane* CreateLinkMark(CNameListCrsChName& cell);
};

// ---- soft keys ------------------------------------------------------------------------------------

// A control on one section of whatever strip `NameListTarget` holds, and
// its own lock on that strip's rights: it keeps the section and sub-index it
// was bound to and binds them again whenever the target moves. Section 3 is
// the pair's stereo link; MAIN C's is its link to MAIN L/R.
class CNameListCtrlPrmCrsCh : public CUICtrlPrmTargetCh, public CUICtrlLockTargetCh, public CTargetChListener {
public:
    CNameListCtrlPrmCrsCh(CHMICtrlHolder* holder, CTargetChServer* target, std::int32_t section,
                          std::int32_t sub = 0);
    ~CNameListCtrlPrmCrsCh() override;

    // Remembers the section and sub-index and binds them on the target's strip.
    void BindPrm(std::int32_t section, std::int32_t sub);
    void OnTargetChanged() override { BindPrm(m_section, m_sub); }
    void OnTargetKindChanged() override { BindPrm(m_section, m_sub); }

    [[nodiscard]] std::int32_t GetSection() const noexcept { return m_section; }
    [[nodiscard]] std::int32_t GetSubIndex() const noexcept { return m_sub; }

private:
    std::int32_t m_section;
    std::int32_t m_sub;
};

// LINK on `NameListTarget`: its control is a `CNameListCtrlPrmCrsCh` on the
// link section of whatever strip the target holds (MAIN C: its link to MAIN
// L/R), under the target's own lock. Asks before linking a pair; unlinks and
// toggles MAIN C at once.
class CNameListFKeyCmdrLink : public CLCDFKeyCmdrChLink {
public:
    explicit CNameListFKeyCmdrLink(CDataStream& stream);
    bool Execute() override;
};

// COPY on `NameListTarget`. Record: label, callback, argument.
class CNameListFKeyCmdrCopyLib : public CChEditFKeyCmdrCopyLib {
public:
    explicit CNameListFKeyCmdrCopyLib(CDataStream& stream) : CChEditFKeyCmdrCopyLib(stream, GetNameListTarget()) {}
};

// ---- the screen -----------------------------------------------------------------------------------

class CLCDScreenNameList : public CLCDScreen, public CTargetChListener {
public:
    explicit CLCDScreenNameList(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // The cursor starts on the soft keys' strip.
    void OnOpened() override;
    [[nodiscard]] static bool IsHomeScreen() { return IsHomeScreenMeter(); }
    bool OnScreenKeyAgain() override { return IsHomeScreen(); }
    // The selected channel moved: the cursor and the soft keys follow.
    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }

    [[nodiscard]] CHMICursor* FindCell(int kind, int index) const;

    // Opened with no strip selected, the cursor still has to stand somewhere;
    // where the toolkit first puts it selects nothing. True for focus on that
    // first cell; a move to another cell or a new selection ends it.
    [[nodiscard]] bool HoldsSelection(const CHMICursor& cell);

private:
    bool m_holding = false;
    const CHMICursor* m_heldCell = nullptr;
};

// The screen's stream and script, the COPY popup, `NameListTarget` and
// CH DISPLAY's DCA page; built once by the console's start-up, after the METER screens.
class CNameListScreens : public common::CurrentInstance<CNameListScreens> {
public:
    explicit CNameListScreens(const CLCDDrawObjects& objects);
    ~CNameListScreens();
    CNameListScreens(const CNameListScreens&) = delete;
    CNameListScreens& operator=(const CNameListScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetCopyPopupLayout() const noexcept { return &m_copyPopup; }
    [[nodiscard]] CTargetChServer& GetTarget() noexcept { return m_target; }
    [[nodiscard]] CChDispDcaPage& GetDcaPage() noexcept { return *m_dcaPage; }

private:
    CTargetChServer m_target;
    CHMIDrawScriptData m_frameScript;
    CHMILayout m_copyPopup;
    std::unique_ptr<CChDispDcaPage> m_dcaPage;
};

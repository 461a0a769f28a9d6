#pragma once

// The DCA GROUP and MUTE GROUP screens and their assignment popups. Both
// show their four groups in four columns; each popup has two pages of
// select buttons (input channels, buses) that add strips to the group shown,
// and while a page is open the panel's SEL keys do the same for the strips
// of the current fader layer, with the SEL LEDs blinking on the members.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"

#include <array>
#include <cstdint>
#include <memory>

class CHMICursor;
class CHMIFKeyCmdr;
class CHMIWindow;
class CLCDDrawObjects;
class CUIScrKeyHandler;

namespace group_screen {
inline constexpr std::int16_t kDcaKey = 261;
inline constexpr std::int16_t kDcaLed = 5;
inline constexpr std::int16_t kMuteKey = 262;
inline constexpr std::int16_t kMuteLed = 6;
inline constexpr prm::Address kDcaEditRight = 0x1800000b;
inline constexpr prm::Address kDcaAssignRight = 0x1800050c;
inline constexpr prm::Address kMuteEditRight = 0x1800000a;
inline constexpr prm::Address kMuteAssignRight = 0x1800040c;
inline constexpr prm::Address kMuteAllOutputs = 0x17000035;
inline constexpr std::int32_t kLevelDefault = 97;
// The four columns: group n from x 200 + 80n, 80 wide, down to y 381.
inline constexpr int kColumnLeft = 200;
inline constexpr int kColumnWidth = 80;
inline constexpr int kColumnBottom = 381;
inline constexpr int kLastGroupAtPoint = 7;
// Layers that an assignment opened from the panel closes first.
inline constexpr std::int32_t kFirstClosedLayer = 600;
inline constexpr std::int32_t kLastClosedLayer = 640;
inline constexpr double kLedRefreshMs = 10.0;
} // namespace group_screen

// The group shown or assigned of each kind; none outside the run.
[[nodiscard]] CTargetChServer* GetDcaGroupTarget() noexcept;
[[nodiscard]] CTargetChServer* GetMuteGroupTarget() noexcept;

// The membership flag of a channel in group `group` of the function's kind;
// false when the channel cannot be a member.
using MemberAddressFn = bool (*)(const CTargetCh& channel, int group, prm::Address& address);
bool NoMemberAddress(const CTargetCh& channel, int group, prm::Address& address);
// Always true; DCA and MUTE strips get address 0, which resolves nowhere.
bool DcaMemberAddress(const CTargetCh& channel, int group, prm::Address& address);
// False for the kinds that cannot be members.
bool MuteMemberAddress(const CTargetCh& channel, int group, prm::Address& address);

// Column geometry shared by both screens.
[[nodiscard]] int GroupAtPoint(SPoint16 point) noexcept;
[[nodiscard]] SRect16 GroupColumnRect(int group) noexcept;

// ---- the screen base --------------------------------------------------------------------------

class CLCDScreenGrpAsgn : public CLCDScreen {
public:
    CLCDScreenGrpAsgn(CDataStream& stream, CTargetChServer* target);

    // The focused cursor's column becomes the kind's current group.
    void OnFocusChanged(CHMICursor* cursor) override;
    [[nodiscard]] virtual int GetGroupAtPoint(SPoint16 point) const { return GroupAtPoint(point); }
    [[nodiscard]] virtual SRect16 GetGroupColumnRect(int group) const { return GroupColumnRect(group); }
    [[nodiscard]] virtual MemberAddressFn GetMemberAddress() const = 0;

    [[nodiscard]] CTargetChServer* GetGroupTarget() const noexcept { return m_target; }

private:
    CTargetChServer* m_target;
};

// The cursor to focus when the screen's group becomes `group`, or none.
[[nodiscard]] CHMICursor* FindCursorInGroupColumn(CLCDScreenGrpAsgn& screen, int group);

// ---- panes and buttons ------------------------------------------------------------------------

// A member's select button: shows the channel and is on while the channel
// belongs to the group the page was built for. Its control follows the
// membership flag of the pair's lead channel, rebound when the link
// changes. Record: the channel button's (control, kind, index).
class CGrpAsgnCrsSelBtn : public CLCDCrsSelBtnChName {
public:
    CGrpAsgnCrsSelBtn(CDataStream& stream, CHMIPane* parent, int group);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                            std::int8_t index);

    void ReadProperties(CHMIPaneStream& stream) override;
    virtual void OnLinkChanged();
    virtual void BindMember(int kind, int index) = 0;

    [[nodiscard]] int GetGroup() const noexcept { return m_group; }
    [[nodiscard]] prm::Address GetMemberAddress() const;

protected:
    // Binds the control to the function's address of (kind, index).
    void BindMemberWith(MemberAddressFn fn, int kind, int index);

private:
    [[nodiscard]] const CTargetCh& Channel();
    class CLinkListener : public CPrmListener {
    public:
        explicit CLinkListener(CGrpAsgnCrsSelBtn& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnLinkChanged(); }

    private:
        CGrpAsgnCrsSelBtn& m_owner;
    };
    CLinkListener m_link{*this};
    int m_group;
};

class CDGrpCrsSelBtn : public CGrpAsgnCrsSelBtn {
public:
    CDGrpCrsSelBtn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CDGrpCrsSelBtn>(stream, parent);
    }
    void BindMember(int kind, int index) override { BindMemberWith(&DcaMemberAddress, kind, index); }
};

class CMGrpCrsSelBtn : public CGrpAsgnCrsSelBtn {
public:
    CMGrpCrsSelBtn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CMGrpCrsSelBtn>(stream, parent);
    }
    void BindMember(int kind, int index) override { BindMemberWith(&MuteMemberAddress, kind, index); }
};

// A column header: "GROUP", the number and the group's name. Record:
// position, group kind, group index.
class CGrpAsgnPaneGrpInfo : public CHMIPane {
public:
    static constexpr std::int16_t kWidth = 62;
    static constexpr std::int16_t kHeight = 46;

    CGrpAsgnPaneGrpInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CGrpAsgnPaneGrpInfo>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int8_t kind,
                            std::int8_t index);
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const CPrmListenerChName& GetNameListener() const noexcept { return m_name; }

private:
    CPrmListenerChName m_name{this};
};

// The group a page assigns, as it was when the page was built. Record:
// position, size, the group target.
class CGrpAsgnPaneTargetInfo : public CLCDPaneInfoBoxBFi2 {
public:
    CGrpAsgnPaneTargetInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CGrpAsgnPaneTargetInfo>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, CTargetChServer* target);
    void DrawContent(CHMIGraphPort& port) override;
    [[nodiscard]] const CPrmListenerChName& GetNameListener() const noexcept { return m_name; }

private:
    CPrmListenerChName m_name{this};
};

// ---- the SEL keys -----------------------------------------------------------------------------

// The SEL keys of an open assignment page: a press toggles the strip's
// membership in the group current at the press; member strips blink. The
// 47 flags are read once per flushed change of the current store; LED
// updates wait for one 10 ms one-shot, so a burst gives one pass.
class CUIGrpAsgnSelChHandler : public CTargetChListener,
                               public CUIPanelChSelHandler,
                               public CUIPanelLayerListener,
                               public CPrmListener,
                               public CHMIPeriodical {
public:
    static constexpr int kFlagCount = 47;

    explicit CUIGrpAsgnSelChHandler(CTargetChServer* target);
    ~CUIGrpAsgnSelChHandler() override;

    void SetMemberAddressFn(MemberAddressFn fn) noexcept { m_memberAddress = fn; }
    void SetEditLock(CHMICtrlLock* lock) noexcept { m_lock = lock; }

    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
    void AttachToNotifier(CPrmNotifier* notifier) override { AttachToNotifierWide(notifier); }
    void UpdateStrip(int strip) override;
    void OnValueChanged() override { ScheduleRefresh(); }
    void OnLayerChanged() override { ScheduleRefresh(); }
    void OnKeyDown(int strip) override;
    bool RefreshCache() override { return RecomputeMembers(); }
    // True when a flag changed.
    bool RecomputeMembers();
    void OnPeriodic(std::int32_t ticks) override;
    void ScheduleRefresh();

    // The member flag of a channel; false for kinds that cannot be members.
    [[nodiscard]] bool IsMember(const CTargetCh& channel) const;
    // The channel of a panel strip, kind none when the strip has none.
    [[nodiscard]] static CTargetCh ChannelOfStrip(int strip);
    [[nodiscard]] int GetRefreshPasses() const noexcept { return m_passes; }

protected:
    // The state the base rule gives a strip: blinking for members, else off.
    [[nodiscard]] int MemberLedState(const CTargetCh& channel) const;
    [[nodiscard]] int CurrentGroup() const;

private:
    void Idle() noexcept;

    MemberAddressFn m_memberAddress = &NoMemberAddress;
    CHMICtrlLock* m_lock = nullptr;
    std::array<bool, kFlagCount> m_flags{};
    int m_passes = 0;
};

// The DCA variant: the strip of the DCA being assigned is lit, and its SEL
// key closes the page; other DCA strips do nothing.
class CUIDcaGrpAsgnSelChHandler : public CUIGrpAsgnSelChHandler {
public:
    CUIDcaGrpAsgnSelChHandler(CTargetChServer* target, CHMIWindow& owner);
    void UpdateStrip(int strip) override;
    void OnKeyDown(int strip) override;

private:
    CHMIWindow& m_owner;
};

// ---- the popups -------------------------------------------------------------------------------

class CLCDWinPopupGrpAsgn : public CLCDWindowPopup {
public:
    using CLCDWindowPopup::CLCDWindowPopup;
};

class CLCDWinPopupDcaGrpAsgn : public CLCDWinPopupGrpAsgn {
public:
    explicit CLCDWinPopupDcaGrpAsgn(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override { return &m_handler; }
    [[nodiscard]] CUIDcaGrpAsgnSelChHandler& GetHandler() noexcept { return m_handler; }

private:
    CUIDcaGrpAsgnSelChHandler m_handler;
};

class CLCDWinPopupMuteGrpAsgn : public CLCDWinPopupGrpAsgn {
public:
    explicit CLCDWinPopupMuteGrpAsgn(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    [[nodiscard]] CUIPanelChSelHandler* GetSelHandler() override { return &m_handler; }
    [[nodiscard]] CUIGrpAsgnSelChHandler& GetHandler() noexcept { return m_handler; }

private:
    CUIGrpAsgnSelChHandler m_handler;
};

// ---- the screens ------------------------------------------------------------------------------

// DCA GROUP: its group follows the focused column and, while open, the
// selected channel when that is a DCA.
class CLCDScrDcaGrpAsgn : public CLCDScreenGrpAsgn, public CTargetChListener {
public:
    explicit CLCDScrDcaGrpAsgn(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    [[nodiscard]] MemberAddressFn GetMemberAddress() const override { return &DcaMemberAddress; }
    void OnTargetChanged() override;
};

// MUTE GROUP: starts at mute group 1 on every opening.
class CLCDScrMuteGrpAsgn : public CLCDScreenGrpAsgn {
public:
    explicit CLCDScrMuteGrpAsgn(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    [[nodiscard]] MemberAddressFn GetMemberAddress() const override { return &MuteMemberAddress; }
};

// Sets the DCA group to the selected channel whenever that is a DCA.
// Record: position.
class CDcaGrpPaneTargetChAdjuster : public CHMIPane, public CTargetChListener {
public:
    CDcaGrpPaneTargetChAdjuster(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CDcaGrpPaneTargetChAdjuster>(stream, parent);
    }
    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
};

// The group master of a mute soft key: a group switch whose lock is the
// mute-group right of its own target (MUTE 1). Record: the address.
class CMuteGrpCtrlPrmMst : public CUICtrlPrm, public CUICtrlLockTargetCh {
public:
    CMuteGrpCtrlPrmMst(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, prm::Address address);

private:
    CTargetCh m_own{CTargetCh::kMute, 0};
};

// ---- ways in ----------------------------------------------------------------------------------

// Closes layers 600-640, makes `dca` current and opens the tab (-1 the last shown).
void OpenDcaGrpAsgnPopup(int dca, int tab);
// Soft keys: DCA GROUP (CH DISPLAY of a DCA); the memorizer's current tab
// (argument: the memorizer's reference); CH DISP with the group target.
bool OpenDcaGroupScreen(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool OpenCurrentTabFKeyCallback(std::intptr_t memorizer, CHMIFKeyCmdr* commander);
bool ChDisplayFKeyCallback(std::intptr_t server, CHMIFKeyCmdr* commander);
// F7 NAME EDIT of the group target (argument: 0 DCA, 1 mute group).
bool GroupNameEditFKeyCallback(std::intptr_t kind, CHMIFKeyCmdr* commander);

// The screens' streams and scripts, the group targets, locks, memorizers,
// cursor memory and keys 261 and 262; built once by the console's start-up.
// It installs the DCA assignment opener of the panel and CH DISPLAY's DCA
// GROUP key, and removes them again.
class CGroupScreens : public common::CurrentInstance<CGroupScreens> {
public:
    explicit CGroupScreens(const CLCDDrawObjects& objects);
    ~CGroupScreens();
    CGroupScreens(const CGroupScreens&) = delete;
    CGroupScreens& operator=(const CGroupScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetDcaScreenLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetMuteScreenLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetDcaPage(int tab) const noexcept;
    [[nodiscard]] const CHMILayout* GetMutePage(int tab) const noexcept;
    [[nodiscard]] CUITabWindowMemorizer& GetDcaMemorizer() noexcept;
    [[nodiscard]] CUITabWindowMemorizer& GetMuteMemorizer() noexcept;
    [[nodiscard]] CTargetChServer& GetDcaTarget() noexcept;
    [[nodiscard]] CTargetChServer& GetMuteTarget() noexcept;
    [[nodiscard]] CUICtrlLockUser& GetDcaEditLock() noexcept;
    [[nodiscard]] CUICtrlLockUser& GetDcaAssignLock() noexcept;
    [[nodiscard]] CUICtrlLockUser& GetMuteEditLock() noexcept;
    [[nodiscard]] CUICtrlLockUser& GetMuteAssignLock() noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
    std::unique_ptr<CUIScrKeyHandler> m_dcaKey;
    std::unique_ptr<CUIScrKeyHandler> m_muteKey;
};

#pragma once

// CH DISPLAY's page for a selected DCA: its fader, level, SOLO, MUTE and
// name, and a grid of every channel and bus name where the members of the
// DCA show their name and the others only their number; ENTER on a name
// assigns the channel to the DCA or clears it. The grid cells are the NAME
// LIST's name cells bound to the membership flags of the selected DCA.

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/lcd/CLCDPaneChName.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/screens/namelist/NameList.h"

#include <string>

class CLCDDrawObjects;

namespace dca_page {
inline constexpr std::int32_t kLevelDefault = 97;
} // namespace dca_page

// One channel's membership in the selected DCA. The flag is the pair lead's
// while the pair is linked, so both cells of a pair follow one flag.
class CChDispCrsDcaGrpAsgnChName : public CNameListCrsChName, public CPrmListener, public CTargetChListener {
public:
    CChDispCrsDcaGrpAsgnChName(CHMIPane* parent, int kind, int index);
    ~CChDispCrsDcaGrpAsgnChName() override;

    [[nodiscard]] const CTargetCh& GetTargetServer() const override { return m_member; }
    // Members in the normal pen, others in pen 5.
    void DrawNumber(CHMIGraphPort& port) override;
    // Only members show their name.
    void DrawName(CHMIGraphPort& port, SPoint16 point) override;
    // Assigns or clears the channel, unless the assignment right refuses.
    void OnEnter() override;
    void OnValueChanged() override { RequestRedraw(); }
    // The selected DCA changed: the flag of the new group.
    void OnTargetChanged() override { Rebind(); }
    void OnTargetKindChanged() override { Rebind(); }

    [[nodiscard]] bool IsMember() const noexcept { return GetCache() != 0; }
    // Binds the flag of the selected DCA (none unless a DCA is selected).
    void Rebind();

protected:
    // The member's strip reference, for the AUX cells' centre-bus switcher.
    [[nodiscard]] CTargetCh& Member() noexcept { return m_member; }

private:
    class CMember : public CTargetCh {
    public:
        CMember(CChDispCrsDcaGrpAsgnChName& owner, int kind, int index) : CTargetCh(kind, index), m_owner(owner) {}
        void OnChanged() override { m_owner.OnMemberChanged(); }

    private:
        CChDispCrsDcaGrpAsgnChName& m_owner;
    };
    class CLinkListener : public CPrmListener {
    public:
        explicit CLinkListener(CChDispCrsDcaGrpAsgnChName& owner) noexcept : m_owner(owner) {}
        void OnValueChanged() override { m_owner.Rebind(); }

    private:
        CChDispCrsDcaGrpAsgnChName& m_owner;
    };
    void OnMemberChanged();

    CMember m_member;
    CLinkListener m_link{*this};
};

class CChDispCrsDcaGrpAsgnChNameAux : public CChDispCrsDcaGrpAsgnChName {
public:
    CChDispCrsDcaGrpAsgnChNameAux(CHMIPane* parent, int index);

private:
    CUICenterBusChSwitcher m_switcher;
};

// A group of membership cells, without link marks, on colour 0.
class CChDispPaneChNameHolder : public CNameListPaneGrpHolder {
public:
    using CNameListPaneGrpHolder::CNameListPaneGrpHolder;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneChNameHolder>(stream, parent);
    }
    CNameListCrsChName* CreateNameCell(int kind, int index) override;
    CHMIPane* CreateLinkMark(CNameListCrsChName& /*cell*/) override { return nullptr; }
    [[nodiscard]] int GetBackColor() const override { return 0; }
};

// The DCA level box, captioned with the selected DCA's name: it redraws
// when another DCA is selected and when the shown DCA is renamed.
class CChDispPaneDcaGrpValueBox : public CLCDPaneValueBoxStd, public CTargetChListener {
public:
    CChDispPaneDcaGrpValueBox(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneDcaGrpValueBox>(stream, parent);
    }
    void DrawCaption(CHMIGraphPort& port) override;
    void OnTargetChanged() override { FollowSelected(); }
    void OnTargetKindChanged() override { FollowSelected(); }
    // The caption's text: the name without trailing blanks.
    [[nodiscard]] std::string GetCaptionText() const;

private:
    void FollowSelected();

    CPrmListenerChName m_name{this};
};

// The selected DCA's name, found again from its control on every selection change.
class CChDispPaneSelChNameBox : public CLCDPaneChName, public CTargetChListener {
public:
    CChDispPaneSelChNameBox(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneSelChNameBox>(stream, parent);
    }
    void OnTargetChanged() override { Refresh(); }
    void OnTargetKindChanged() override { Refresh(); }
};

// The page's stream and scripts and its cursor memory; installed as CH
// DISPLAY's DCA page while it lives.
class CChDispDcaPage {
public:
    explicit CChDispDcaPage(const CLCDDrawObjects& objects);
    ~CChDispDcaPage();
    CChDispDcaPage(const CChDispDcaPage&) = delete;
    CChDispDcaPage& operator=(const CChDispDcaPage&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept { return &m_layout; }
    [[nodiscard]] SHMICrsMemory& GetCursorMemory() noexcept { return m_memory; }

private:
    CHMIDrawScriptData m_grid;
    CHMIDrawScriptData m_draw;
    CHMILayout m_layout;
    SHMICrsMemory m_memory;
};

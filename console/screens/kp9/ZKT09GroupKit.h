#pragma once

// The group pieces of the KP-9 unit screens: a group's name on the selected
// unit (and its focusable form, whose ENTER or click opens NAME EDIT), the
// NAME EDIT popup with its 6-character entry and OK, the soft key over one
// parameter of all 16 groups, and the sub-display drawer that names a
// source's or group's parameter.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDSubDispPrmDraw.h"
#include "console/screens/kp9/ZKT09KitPanes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHMIFKeyCmdr;
class CHMIWindow;

namespace kp9 {
inline constexpr int kGroupCount = 16;
inline constexpr int kGroupNameLength = 6;
inline constexpr prm::Address kIndexMask = 0x3Fu << 13;
} // namespace kp9

// A KP-9 address with its source or group index replaced.
[[nodiscard]] constexpr prm::Address ZKT09OnIndex(prm::Address address, int index) noexcept
{
    return (address & ~kp9::kIndexMask) | (static_cast<prm::Address>(index & 0x3F) << 13);
}

// The name of group g of the selected unit: filled in 34, the name in pen 0
// centred. Record: position, size, then the group byte.
class CLCDPaneZKT09GrpName : public CHMIPaneRect, public CTargetZKT09Listener {
public:
    CLCDPaneZKT09GrpName(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09GrpName>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, std::uint8_t group);
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override;
    [[nodiscard]] int GetGroup() const noexcept { return m_group; }
    // The name as shown: trailing blanks removed, the first character kept.
    [[nodiscard]] std::string GetName() const;

private:
    int m_group;
    CPrmListenerZKT09GrpName m_name{this};
};

// The same, focusable: the cursor on it selects the group; ENTER or a click
// opens the group NAME EDIT.
class CLCDCrsZKT09GrpName : public CLCDPaneZKT09GrpName, public CLCDMouseCommander, public CLCDCursorFrame {
public:
    CLCDCrsZKT09GrpName(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09GrpName>(stream, parent);
    }
    using CLCDPaneZKT09GrpName::WriteRecord;
    void OnStateChanged() override;
    bool OnKeyDown(std::int32_t key) override;
    bool ButtonDown(int button, SPoint16 local) override;
    bool OpenEditor();
};

// NAME EDIT's entry: the selected group's name, blanks where it has none.
class CLCDCrsZKT09GrpNameEdit : public CLCDCrsNameEditGen {
public:
    CLCDCrsZKT09GrpNameEdit(CDataStream& stream, CHMIPane* parent)
        : CLCDCrsNameEditGen(stream, parent, kp9::kGroupNameLength)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09GrpNameEdit>(stream, parent);
    }
    using CLCDCrsNameEdit::WriteRecord;
    void LoadText(char* buffer, int length) override;
};

// "GROUP3 NAME" of the selected group, centred in 169 x 12, pen 34 on 67.
class CLCDPaneZKT09GrpNameEditInfo : public CHMIPane {
public:
    static constexpr std::int16_t kWidth = 169;
    static constexpr std::int16_t kHeight = 12;
    CLCDPaneZKT09GrpNameEditInfo(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
    {
        SetSize(kWidth, kHeight);
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneZKT09GrpNameEditInfo>(stream, parent);
    }
    using CHMIPane::WriteRecord;
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] static std::string Text();
};

// OK of the group NAME EDIT: the entry's 6 characters become the selected
// group's name on the selected unit, each sent; the popup closes.
bool StoreZKT09GroupName(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The group NAME EDIT popup: one stream for the run, opened as a uni-window.
class CZKT09GroupNameEdit : public common::CurrentInstance<CZKT09GroupNameEdit> {
public:
    CZKT09GroupNameEdit();
    ~CZKT09GroupNameEdit();
    CZKT09GroupNameEdit(const CZKT09GroupNameEdit&) = delete;
    CZKT09GroupNameEdit& operator=(const CZKT09GroupNameEdit&) = delete;
    [[nodiscard]] const CHMILayout* GetLayout() const noexcept { return &m_layout; }
    // Opens it, or brings the open one to the front; false without a popup.
    static bool Open(CHMIWindow* opener);

private:
    CHMILayout m_layout;
};

// A soft key over one parameter of all 16 groups of the selected unit: lit
// while any group holds the maximum; pressing it sets every group to the
// minimum through the current KP-9 store. Record: label, then the address.
class CLCDFKeyCmdrSelZKT09GrpCtrl : public CLCDFKeyCmdrZKT09Switch, public CTargetZKT09Listener {
public:
    explicit CLCDFKeyCmdrSelZKT09GrpCtrl(CDataStream& stream);
    bool Execute() override;
    [[nodiscard]] bool IsOn() const override;
    void OnTargetChanged() override;

private:
    class CHub : public CPrmListenerZKT09 {
    public:
        explicit CHub(CLCDFKeyCmdrSelZKT09GrpCtrl& key) noexcept : m_key(key) {}
        void Notify(CPrmListener& /*from*/) override { m_key.Rebuild(); }

    private:
        CLCDFKeyCmdrSelZKT09GrpCtrl& m_key;
    };
    void Bind();
    // The group's address on the selected unit.
    [[nodiscard]] prm::Address GroupAddress(int group) const;

    CHub m_hub{*this};
    std::vector<std::unique_ptr<CPrmListenerZKT09>> m_groups;
};

// "KP-9", the caption, the source or group number of an address of those
// areas, then the second caption: "KP-9 SRC12 LEVEL".
[[nodiscard]] std::string ZKT09SubDispName(const char* caption, prm::Address address, const char* second);

// The sub-display drawer of a KP-9 parameter, named as above from its
// control's address.
class CLCDSubDispDrawZKT09Prm : public CLCDSubDispPrmDraw2S {
public:
    using CLCDSubDispPrmDraw2S::CLCDSubDispPrmDraw2S;
    static CLCDCursorAttachment* Make();
    void DrawName(CHMIGraphPort& port) override;
    [[nodiscard]] std::string GetName() const;
};

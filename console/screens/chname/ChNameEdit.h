#pragma once

// NAME EDIT: the 6-character name and the colour label of one channel, bus
// or group, with name templates (a CATEGORY list and the NAME list of the
// chosen category) that ENTER or Recall Template puts into the editor.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetChServer.h"
#include "console/runtime/CDataTree.h"
#include "console/surface/CUICtrlLock.h"

#include <cstdint>
#include <memory>
#include <string>

class CHMIFKeyCmdr;
class CHMIWindow;
class CLCDDrawObjects;
class CUINameEditHistory;

namespace ch_name {
inline constexpr int kLength = 6;
inline constexpr int kCategories = 20;
inline constexpr std::int16_t kNameListId = static_cast<std::int16_t>(65287);
// The NAME list's scroll bar (the CATEGORY list keeps the lists' default bar).
inline constexpr std::int16_t kNameBarId = 1000;
} // namespace ch_name

// The server whose channel NAME EDIT edits: set by the opener, kept after closing.
[[nodiscard]] CTargetChServer*& ChNameEditTarget() noexcept;
// Sets the target and opens NAME EDIT over the opener; true when it opened.
bool OpenChNameEdit(CTargetChServer* server, CHMIWindow* opener = nullptr);
// The palette colour of a colour label (any other value: that of 0).
[[nodiscard]] int ChNameLabelColour(std::int32_t value) noexcept;
// The template tree: 20 category nodes, each with its names.
[[nodiscard]] std::unique_ptr<CDataTree> BuildNameTemplateTree();
// The history that NAME EDIT's editor keeps its names in.
[[nodiscard]] CUINameEditHistory& ChNameEditHistory();

// The target's kind and number, right-aligned at the top right.
class CChNamePaneChInfo : public CHMIPaneRect, public CTargetChListener {
public:
    CChNamePaneChInfo(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChNamePaneChInfo>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { RequestRedraw(); }
    [[nodiscard]] std::string GetText() const;
};

// The character editor of the target's name: it follows the target, reloads
// when the name changes elsewhere and writes each character with flags 15.
class CChNameCrsNameEdit : public CLCDCrsNameEdit, public CTargetChListener {
public:
    CChNameCrsNameEdit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChNameCrsNameEdit>(stream, parent);
    }
    using CLCDCrsNameEdit::WriteRecord;

    void LoadText(char* buffer, int length) override;
    void StoreText(const char* buffer, int length) override;
    void OnTargetChanged() override { Follow(); }
    // A template's text, cut to 6 characters and padded; false when the lock refuses.
    bool PutName(const char* text);

    [[nodiscard]] const CTargetCh& GetChannel() const noexcept { return m_channel; }

private:
    class CNameListener : public CPrmListenerChName {
    public:
        explicit CNameListener(CChNameCrsNameEdit& owner) : m_owner(owner) {}
        void OnValueChanged() override;

    private:
        CChNameCrsNameEdit& m_owner;
    };

    void Follow();

    CTargetCh m_channel;
    CUICtrlLockTargetCh m_lock{&m_channel, CUICtrlLockTargetCh::kNoGroup, CUICtrlLockTargetCh::kNoGroup};
    CNameListener m_name{*this};
    bool m_storing = false;
};

// A parameter of the name-edit target. Record: the parameter number (u8).
class CUICtrlPrmChName : public CUICtrlPrmTargetCh {
public:
    CUICtrlPrmChName(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
};

// One colour-label radio: its control on the target's parameter 1, its
// swatch beside its dot.
class CChNameCrsColorSel : public CLCDCrsRadioBlue {
public:
    CChNameCrsColorSel(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChNameCrsColorSel>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetSwatchColour();

private:
    CTargetCh m_channel;
    CUICtrlLockTargetCh m_lock{&m_channel, CUICtrlLockTargetCh::kNoGroup, CUICtrlLockTargetCh::kNoGroup};
};

// The CATEGORY list: it owns the template tree while it lives.
class CChNameCrsTemplateC : public CLCDCrsScrollDTree {
public:
    CChNameCrsTemplateC(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChNameCrsTemplateC>(stream, parent);
    }
    // ENTER: Recall Template.
    bool ActivateRow(std::int32_t row) override;
    void OnBuilt() override;

private:
    std::unique_ptr<CDataTree> m_tree;
};

// The NAME list: the names of the category list's selection.
class CChNameCrsTemplateN : public CLCDCrsScrollDTree {
public:
    CChNameCrsTemplateN(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChNameCrsTemplateN>(stream, parent);
    }
    // ENTER: Recall Template.
    bool ActivateRow(std::int32_t row) override;
    // Follows the CATEGORY list of its window.
    void OnBuilt() override;
    // The selected name (null without one).
    [[nodiscard]] const char* GetSelectedName() const;
};

// Recall Template (F1, ENTER on either list): the NAME list's selection into the editor.
bool RecallNameTemplate(std::intptr_t argument, CHMIFKeyCmdr* commander);

// NAME EDIT's streams and scripts; built once by the console's start-up.
class CChNameScreens : public common::CurrentInstance<CChNameScreens> {
public:
    explicit CChNameScreens(const CLCDDrawObjects& objects);
    ~CChNameScreens();
    CChNameScreens(const CChNameScreens&) = delete;
    CChNameScreens& operator=(const CChNameScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetLayout() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
};

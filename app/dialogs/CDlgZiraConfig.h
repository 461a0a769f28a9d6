#pragma once

// The ZIRA configuration dialog (template 138): one tab per ZIRA port, each
// editing a working copy of its port's record; the slots button opens the
// NB-70S slot dialog for the tab shown. OK writes both copies back; Cancel
// changes nothing.

#include "console/stage/CZiraInfoPrms.h"
#include "framework/LFrameWnd.h"

#include <array>
#include <cstdint>
#include <span>

class LImageData;

// One entry of a tab's model pop-up.
struct SZiraModelEntry {
    const char* text;
    int32_t image;  // -1: no picture
    int32_t code;   // the model index stored
};
// Entries 0-8; port A adds "FOH SPLIT" (entry 9).
[[nodiscard]] std::span<const SZiraModelEntry> ZiraModelEntries();

class CDlgZiraConfigTab {
public:
    static constexpr int32_t kPicture = 1026;
    static constexpr int32_t kModel = 1025;
    static constexpr int32_t kInputs = 1019;
    static constexpr int32_t kOutputs = 1022;
    static constexpr int32_t kSlots = 1029;
    static constexpr int32_t kSplitEntry = 9;
    static constexpr int32_t kNB70SEntry = 3;

    explicit CDlgZiraConfigTab(CZiraInfo& record);
    virtual ~CDlgZiraConfigTab() = default;
    CDlgZiraConfigTab(const CDlgZiraConfigTab&) = delete;
    CDlgZiraConfigTab& operator=(const CDlgZiraConfigTab&) = delete;

    virtual bool OnInit();
    virtual void DoDataExchange(LFrameDlgDataXchg& exchange);
    // Stores the model, copies the working block into the port, applies and announces it.
    virtual void Apply();
    virtual void AddExtraModels() {}
    [[nodiscard]] virtual int32_t ExtraModelCode() { return -1; }

    // The picture, the model, the counts and the slots button follow the pop-up.
    void OnModelChanged();
    // The NB-70S slot dialog over the working slot codes; the counts follow.
    void RunSlotDialog(LThreadMsgHandler* owner);

    [[nodiscard]] const CZiraInfoPrms& GetWorking() const noexcept { return m_working; }
    [[nodiscard]] bool IsSplit() const noexcept { return m_split; }
    [[nodiscard]] LDialogItemComboBox& ModelPopup() noexcept { return m_model; }

protected:
    void StoreModel();
    void ShowCounts();
    [[nodiscard]] int32_t CurrentEntry() const;

    CZiraInfo& m_record;
    CZiraInfoPrms m_working;
    bool m_split = false;
    LDialogItemComboBox m_model;

private:
    LImageData* PictureOf(int32_t entry) const;

    LDialogItemStatic m_picture;
    LDialogItemStatic m_inputs;
    LDialogItemStatic m_outputs;
    LDialogItemButton m_slotsButton;
};

// Port A's tab: "FOH SPLIT" splits the console's stage box (system parameter 0x17000001).
class CDlgZiraConfigTabA : public CDlgZiraConfigTab {
public:
    static constexpr int32_t kSplitAddress = 0x17000001;

    explicit CDlgZiraConfigTabA(CZiraInfo& record);
    void Apply() override;
    void AddExtraModels() override;
    [[nodiscard]] int32_t ExtraModelCode() override;
};

class CDlgZiraConfig : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 138;
    static constexpr int32_t kTabView = 1000;

    explicit CDlgZiraConfig(LThreadMsgHandler* owner);

    bool OnInitDialog() override;
    void DoDataExchange(LFrameDlgDataXchg& exchange) override;
    void OnOK() override;
    const LMessageMap* GetMessageMap() const override;

    void OnModelChanged();
    void OnSlots();

    [[nodiscard]] CDlgZiraConfigTab& Tab(int32_t port) noexcept { return port == 0 ? m_tabA : m_tabB; }

private:
    LDialogItemTabView m_tabView;
    CDlgZiraConfigTabA m_tabA;
    CDlgZiraConfigTab m_tabB;
    std::array<std::unique_ptr<LFrameDlgDataXchgTab>, 2> m_tabExchanges;
};

int32_t RunZiraConfigDialog(LThreadMsgHandler* owner);

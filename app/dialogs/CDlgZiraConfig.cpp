/*
 * Edits the unit model of each of the two ports, one per tab. Each tab copies its port's record
 * block into a working record, and only that copy is changed by the model pop-up and the slot
 * dialog, with the shown input and output counts recomputed after each change. Apply on OK writes
 * the copy back and notifies the record. Port A's tab adds a FOH SPLIT entry, stored as model 4
 * plus a split flag in the console's system store.
 */
#include "app/dialogs/CDlgZiraConfig.h"

#include "app/bridge/EmuBridge.h"
#include "app/dialogs/CDlgZiraNB70.h"
#include "console/params/CPrmRW.h"
#include "framework/LDrawServices.h"

#include <cstdio>

namespace {

// The flag set passed with the split parameter write into the system store.
constexpr std::uint32_t kSysFlags = 13;
// The model the split stores on port A (a console, by its code alone).
constexpr int32_t kFohSplitModel = 4;

// The pop-up entry of a stored model code.
int32_t EntryOfModel(int32_t code)
{
    const auto entries = ZiraModelEntries();
    // The search starts at entry 1, so a code that matches no later entry selects entry 0.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].code == code) return static_cast<int32_t>(i);
    }
    return 0;
}

void ShowNumber(LDialogItemStatic& item, int32_t value)
{
    char text[16];
    // Sixteen characters hold any 32-bit value in decimal with its sign.
    std::snprintf(text, sizeof text, "%d", value);
    item.SetText(text);
}

constexpr std::array kZiraConfigEntries{
    MsgOnCommand<&CDlgZiraConfig::OnModelChanged>(CDlgZiraConfigTab::kModel),
    MsgOnCommand<&CDlgZiraConfig::OnSlots>(CDlgZiraConfigTab::kSlots),
};

} // namespace

// ---- a port's tab ----

CDlgZiraConfigTab::CDlgZiraConfigTab(CZiraInfo& record) : m_record(record) { m_working.Block() = record.Block(); }

void CDlgZiraConfigTab::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    m_picture.Attach(exchange, kPicture);
    m_model.Attach(exchange, kModel);
    m_inputs.Attach(exchange, kInputs);
    m_outputs.Attach(exchange, kOutputs);
    m_slotsButton.Attach(exchange, kSlots);
}

LImageData* CDlgZiraConfigTab::PictureOf(int32_t entry) const
{
    const auto entries = ZiraModelEntries();
    // An out-of-range entry, an entry with a negative image index, or no draw services gives no
    // picture.
    if (entry < 0 || entry >= static_cast<int32_t>(entries.size()) || entries[static_cast<std::size_t>(entry)].image < 0) {
        return nullptr;
    }
    LDrawServices* draw = LDrawServices::Find();
    return draw != nullptr ? &draw->Images().Get(entries[static_cast<std::size_t>(entry)].image) : nullptr;
}

bool CDlgZiraConfigTab::OnInit()
{
    // A picture shown until the OnModelChanged call at the end replaces it with the selected
    // entry's.
    m_picture.SetImage(PictureOf(kNB70SEntry));
    while (m_model.GetCount() > 0) m_model.RemoveItem(0);
    for (const SZiraModelEntry& entry : ZiraModelEntries()) (void)m_model.AddItem(entry.text);
    AddExtraModels();
    // The split state wins over the stored model code. Otherwise the code is mapped to its pop-up
    // entry.
    m_model.SetSelection(m_split ? kSplitEntry : EntryOfModel(CZiraModelInfo(m_working).GetModelIndex()));
    ShowCounts();
    OnModelChanged();
    return true;
}

int32_t CDlgZiraConfigTab::CurrentEntry() const { return m_model.GetSelection(); }

void CDlgZiraConfigTab::StoreModel()
{
    const int32_t entry = CurrentEntry();
    // Split is cleared on every store, and only port A's extra entry sets it again, so choosing
    // any other model drops it. With no selection (-1), the model stays unchanged.
    m_split = false;
    const auto entries = ZiraModelEntries();
    if (entry == kSplitEntry) {
        m_working.SetUnitModel(ExtraModelCode());
    } else if (entry >= 0 && entry < static_cast<int32_t>(entries.size())) {
        m_working.SetUnitModel(entries[static_cast<std::size_t>(entry)].code);
    }
}

void CDlgZiraConfigTab::ShowCounts()
{
    m_working.UpdateChannelCounts();
    ShowNumber(m_inputs, m_working.GetInputCount());
    ShowNumber(m_outputs, m_working.GetOutputCount());
}

void CDlgZiraConfigTab::OnModelChanged()
{
    m_picture.SetImage(PictureOf(CurrentEntry()));
    m_picture.Redraw();
    StoreModel();
    ShowCounts();
    // The slot button works only while the NB70S entry is selected.
    m_slotsButton.SetEnabled(CurrentEntry() == kNB70SEntry);
}

void CDlgZiraConfigTab::RunSlotDialog(LThreadMsgHandler* owner)
{
    (void)RunNB70SlotDialog(m_working.Slots().first<kZiraNB70SSlotCount>(), owner);
    // Counts are recomputed because the slot dialog edited the working record's slots.
    ShowCounts();
}

void CDlgZiraConfigTab::Apply()
{
    StoreModel();
    m_working.UpdateChannelCounts();
    // The block is written before ApplyInputKinds and NotifyChanged, so both act on the final
    // block.
    m_record.Block() = m_working.Block();
    m_record.ApplyInputKinds();
    m_record.NotifyChanged();
}

// ---- port A's tab ----

CDlgZiraConfigTabA::CDlgZiraConfigTabA(CZiraInfo& record) : CDlgZiraConfigTab(record)
{
    const SEmuConsole& console = EmuGetConsole();
    // A missing system store means no split.
    m_split = console.systemStore != nullptr && console.systemStore->Get(kSplitAddress) == 1;
}

void CDlgZiraConfigTabA::AddExtraModels() { (void)m_model.AddItem("FOH SPLIT"); }

int32_t CDlgZiraConfigTabA::ExtraModelCode()
{
    m_split = true;
    return kFohSplitModel;
}

void CDlgZiraConfigTabA::Apply()
{
    // StoreModel runs first so m_split matches the current selection before the flag is written;
    // the base Apply's second StoreModel sets the same value again.
    StoreModel();
    if (CPrmFlagRW* store = EmuGetConsole().systemStore; store != nullptr) {
        (void)SetPrmWithFlags(*store, kSplitAddress, m_split ? 1 : 0, kSysFlags);
    }
    CDlgZiraConfigTab::Apply();
}

// ---- the dialog ----

CDlgZiraConfig::CDlgZiraConfig(LThreadMsgHandler* owner)
    : LFrameDialog(kTemplate, owner), m_tabA(GetZiraInfo(CZiraInfo::kPortA)), m_tabB(GetZiraInfo(CZiraInfo::kPortB))
{
}

const LMessageMap* CDlgZiraConfig::GetMessageMap() const
{
    static const LMessageMap map{LFrameDialog::GetMessageMap(), kZiraConfigEntries};
    return &map;
}

bool CDlgZiraConfig::OnInitDialog()
{
    if (!LFrameDialog::OnInitDialog()) return false;
    (void)m_tabA.OnInit();
    (void)m_tabB.OnInit();
    return true;
}

void CDlgZiraConfig::DoDataExchange(LFrameDlgDataXchg& exchange)
{
    m_tabView.Attach(exchange, kTabView);
    for (int32_t tab = 0; tab < 2; ++tab) {
        // A fresh exchange over each tab's own view replaces the previous one, so each tab's
        // controls bind within its own tab.
        m_tabExchanges[static_cast<std::size_t>(tab)] = std::make_unique<LFrameDlgDataXchgTab>(m_tabView.GetTabView(tab));
        Tab(tab).DoDataExchange(*m_tabExchanges[static_cast<std::size_t>(tab)]);
    }
}

void CDlgZiraConfig::OnModelChanged()
{
    // Both tabs' pop-ups share one command tag, so both tabs refresh on either change.
    m_tabA.OnModelChanged();
    m_tabB.OnModelChanged();
}

// Any selection other than 0 goes to the second tab.
void CDlgZiraConfig::OnSlots() { Tab(m_tabView.GetSelection() == 0 ? 0 : 1).RunSlotDialog(m_owner); }

void CDlgZiraConfig::OnOK()
{
    // Both ports are written back on every OK, even one whose tab was never changed.
    m_tabA.Apply();
    m_tabB.Apply();
    LFrameDialog::OnOK();
}

int32_t RunZiraConfigDialog(LThreadMsgHandler* owner)
{
    CDlgZiraConfig dialog(owner);
    return dialog.DoModal();
}

/*
 * Library list panes, popup windows and information panes for particular library kinds, each built
 * on the shared list through its virtual hooks. The FX rules allow a recall only when no other
 * unit already runs St.REVERB and the RAM percentages of all units stay within kRamLimit. The FX
 * list uses these rules to grey rows and to refuse RECALL with a message, and the RAM pane draws
 * the same sums. Patchbay lists read the current entry, check it against enabled external inserts,
 * and either recall at once or open a confirmation whose answer returns through PbLibExtFxAnswer
 * to RecallAnswered. The compressor list switches between its input and output managers as the
 * channel target changes, and closes its window when an output library meets a dynamics type other
 * than compressor.
 */
#include "console/screens/library/LibPopupKinds.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibData.h"
#include "console/library/CLibRecallFilter.h"
#include "console/params/CPrmCheckerFx.h"
#include "console/params/CPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/library/CLCDWinPopupChLib.h"
#include "console/screens/library/CLibMessenger.h"
#include "console/screens/library/LibPopups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Id that PbLibExtFxAnswer uses to find the patchbay list inside its popup.
constexpr std::int16_t kListId = static_cast<std::int16_t>(0xFF04);
// Passed to SetPrmWithFlags when a name character goes through a store that supports flags.
constexpr std::uint32_t kNameWriteFlags = 15;
// Characters written for each unit name; StoreNow pads shorter names with spaces to this length.
constexpr int kUnitNameLength = 12;
// External inserts checked. Each insert gets one bit in the conflict masks, bits 0 to 3.
constexpr int kExtInserts = 4;
constexpr prm::Address kInsertOn = 0x0F000002;
constexpr int kInputChannels = 32;
// The output patch record is split into this many equal elements.
constexpr int kOutputPorts = 92;
// The select buttons' label origin and their unselected label colour.
constexpr SPoint16 kLabelAt{19, 3};

// The unit number goes into bits 16 and up of the base address; for example, unit 2 gives
// 0x0D020001.
prm::Address FxTypeAddress(int unit) { return 0x0D000001u | static_cast<prm::Address>(unit) << 16; }

int UnitType(int unit) { return GetCurrentPrmRW().Get(FxTypeAddress(unit)); }

bool InsertEnabled(int insert)
{
    // The insert's switch is addressed the same way, and any nonzero reading counts as enabled.
    return GetCurrentPrmRW().Get(kInsertOn | static_cast<prm::Address>(insert) << 16) != 0;
}

// The pane's root as a window, or nullptr when the root is not a CHMIWindow.
CHMIWindow* WindowOf(CHMIPane& pane) { return dynamic_cast<CHMIWindow*>(pane.GetRoot()); }

void WriteWithFlags(prm::Address address, std::int32_t value)
{
    CPrmRW& store = GetCurrentPrmRW();
    // A store that supports flags takes the write with kNameWriteFlags, and any other store takes
    // a clamped set. Both results are ignored.
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)SetPrmWithFlags(*flagged, address, value, kNameWriteFlags);
    } else {
        (void)store.SetClamped(address, value);
    }
}

} // namespace

// ---- the effect rules ----------------------------------------------------------------------

bool lib_popup::FxLibStReverbFree(int unit, int type)
{
    // Only St.REVERB is limited; every other type passes this rule.
    if (type != kStReverb) {
        return true;
    }
    // The target unit itself is skipped, so a unit can replace its own St.REVERB; any other unit
    // holding one blocks the recall.
    for (int n = 0; n < kFxUnits; ++n) {
        if (n != unit && UnitType(n) == kStReverb) {
            return false;
        }
    }
    return true;
}

int lib_popup::FxLibOtherRam(int unit)
{
    // Sum of the RAM percentages of every unit except unit; for example, the other units at 30, 25
    // and 20 give 75.
    int sum = 0;
    for (int n = 0; n < kFxUnits; ++n) {
        if (n != unit) {
            sum += FxTypeRamPercent(UnitType(n));
        }
    }
    return sum;
}

// The new type's share plus the others' sum must not exceed kRamLimit. For a limit of 100 with 75
// used elsewhere, a 25% type fits and a 30% type does not.
bool lib_popup::FxLibRamFits(int unit, int type) { return FxTypeRamPercent(type) + FxLibOtherRam(unit) <= kRamLimit; }

bool lib_popup::FxLibCanRecall(int unit, int type) { return FxLibStReverbFree(unit, type) && FxLibRamFits(unit, type); }

bool lib_popup::IsGeqEntryType(int type) noexcept { return type == 0 || type == 12; }

// ---- scroll memory --------------------------------------------------------------------------

CHMIPane* SetLibListScrollMemoryCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto* memory = HMIReadRef<SHMIScrollMemory>(stream);
    // The memory is attached only when the pane being built is a CLCDCrsLibList and the read
    // succeeded; the command creates no pane.
    if (auto* list = dynamic_cast<CLCDCrsLibList*>(HMIBuildContext().pane); list != nullptr && stream.IsSuccess()) {
        list->GetScrollList().SetScrollMemory(memory);
    }
    return nullptr;
}

void SetLibListScrollMemoryCmd::WriteRecord(CHMILayoutBuilder& builder, SHMIScrollMemory* memory)
{
    builder.Ref(memory);
}

// ---- compressor ------------------------------------------------------------------------------

CLCDCrsCompLibList::CLCDCrsCompLibList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsChLibList(stream, parent), m_input(GetManager()), m_output(HMIReadRef<CLibManager>(stream))
{
    // m_input keeps the manager from the base record, and m_output comes from the extra reference
    // WriteRecord appends. The list starts on the output manager when ChLibContentOf reports 2 and
    // an output manager exists.
    BindDynamicsType();
    if (m_output != nullptr && lib::ChLibContentOf(GetServer()) == 2) {
        SwitchManager(*m_output);
    }
}

void CLCDCrsCompLibList::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height, std::uint8_t rows, CLibRecallFilter* filter,
                                     CLibManager* manager, std::int16_t first, std::int16_t selected,
                                     CLibManager* outputManager)
{
    // Base record first, then the output manager, in the order the constructor reads them.
    CLCDCrsLibList::WriteRecord(builder, x, y, width, height, rows, filter, manager, first, selected);
    builder.Ref(outputManager);
}

void CLCDCrsCompLibList::BindDynamicsType()
{
    const CTargetChServer* server = GetServer();
    // Without a valid server the dynamics-type listener is unbound.
    if (server != nullptr && server->IsValid()) {
        (void)m_dynType.BindAddress(server->PrmAddress(prm::kDynamicsType));
    } else {
        m_dynType.Unbind();
    }
}

void CLCDCrsCompLibList::OnTargetChanged()
{
    CLCDCrsChLibList::OnTargetChanged();
    BindDynamicsType();
    // Content 2 selects the output manager and anything else the input manager. A null manager, or
    // one that is already current, causes no switch.
    CLibManager* wanted = lib::ChLibContentOf(GetServer()) == 2 ? m_output : m_input;
    if (wanted != nullptr && wanted != GetManager()) {
        // The output list must not subscribe before the check says it stays.
        if (wanted == m_output && m_dynType.Read() != lib_popup::kDynTypeComp) {
            // On this path the check requests the window's close, and the return skips both
            // SwitchManager and the final check.
            CheckDynamicsTypeFor(true);
            return;
        }
        SwitchManager(*wanted);
    }
    // Reached after a switch, or when no switch is needed.
    CheckDynamicsType();
}

void CLCDCrsCompLibList::CheckDynamicsType() { CheckDynamicsTypeFor(IsOutputLibrary()); }

void CLCDCrsCompLibList::CheckDynamicsTypeFor(bool output)
{
    // Only an output library is tied to the compressor type. A mismatch closes the window without
    // resubscribing; every other case resubscribes.
    if (output && m_dynType.Read() != lib_popup::kDynTypeComp) {
        if (CHMIWindow* window = WindowOf(*this); window != nullptr) {
            (void)window->RequestClose();
        }
        return;
    }
    ResubscribeLibrary();
}

void CLCDCrsCompLibList::CDynTypeListener::OnValueChanged()
{
    // The base handler runs first, then a change of dynamics type re-runs the close-or-resubscribe
    // decision.
    CPrmListener::OnValueChanged();
    m_list.CheckDynamicsType();
}

// ---- patchbays -------------------------------------------------------------------------------

CLCDCrsPbLibList::CLCDCrsPbLibList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsLibList(stream, parent), m_own(std::make_unique<CLibRecallFilter>(lib_popup::kPbSections))
{
}

int CLCDCrsPbLibList::RecallNow(std::optional<std::uint32_t> /*bits*/)
{
    lib::LibListCore* core = Core();
    // Without a core there is no current row; kNoResult tells the caller nothing was done.
    if (core == nullptr) {
        return kNoResult;
    }
    const int row = core->GetCurrent();
    CLibManager& manager = core->RowManager(row);
    // The buffer is sized to one record of the manager's data on first use and then reused.
    if (m_buffer.empty()) {
        m_buffer.resize(static_cast<std::size_t>(manager.GetData().RecordSize()));
    }
    const int read = manager.ReadEntry(core->RowNumber(row), m_buffer);
    // A failed read returns its code without recalling.
    if (read != lib::kResultOK) {
        return read;
    }
    // With no conflict on an enabled insert, the entry is recalled at once with no filter.
    // Otherwise a confirmation opens and the recall waits for its answer.
    if (GetExtFxConflicts(m_buffer) == 0) {
        return manager.Recall(core->RowNumber(row), GetTargetKind(), GetTargetIndex(), nullptr);
    }
    CUIMsgWinReqConfirm request(GetExtFxMessage(), kExtFxQuestion);
    // DISABLE answers through PbLibExtFxAnswer with argument 0, which recalls without the keep
    // filter. When the popup screens exist, their keep layout becomes the box's second body.
    request.buttonLabel = "DISABLE";
    request.onOK = &PbLibExtFxAnswer;
    request.argument = 0;
    if (const CLibPopupScreens* screens = CLibPopupScreens::Get(); screens != nullptr) {
        request.body2 = &screens->ExtFxKeepLayout();
    }
    (void)request.Open(WindowOf(*this));
    // Any recall now happens later, in RecallAnswered.
    return kNoResult;
}

void CLCDCrsPbLibList::RecallAnswered(bool keepInserts)
{
    lib::LibListCore* core = Core();
    if (core == nullptr) {
        return;
    }
    const int row = core->GetCurrent();
    CLibRecallFilter* filter = nullptr;
    // Keeping the inserts fills the list's own filter with the insert ports and passes it to
    // Recall; otherwise nothing is filtered. The window closes after either recall.
    if (keepInserts) {
        MarkExtFxPorts(*m_own);
        filter = m_own.get();
    }
    (void)core->RowManager(row).Recall(core->RowNumber(row), GetTargetKind(), GetTargetIndex(), filter);
    if (CHMIWindow* window = WindowOf(*this); window != nullptr) {
        (void)window->RequestClose();
    }
}

bool PbLibExtFxAnswer(std::intptr_t keepInserts, CHMIFKeyCmdr* commander)
{
    // The box and its opener, the library popup, are looked up before the close callback runs,
    // because the box is closed next.
    CHMIWindow* box = commander != nullptr ? commander->GetWindow() : nullptr;
    CHMIWindow* popup = box != nullptr ? box->GetOpener() : nullptr;
    (void)CloseWindowFKeyCallback(0, commander);
    // The list is found by kListId inside the popup and must be a patchbay list. If it is not
    // found, the answer returns false after the box has already closed.
    auto* list = popup != nullptr ? dynamic_cast<CLCDCrsPbLibList*>(popup->FindDescendantById(kListId)) : nullptr;
    if (list == nullptr) {
        return false;
    }
    list->RecallAnswered(keepInserts != 0);
    return true;
}

std::uint32_t CLCDCrsInPbLibList::GetExtFxConflicts(std::span<const std::uint8_t> record)
{
    const SPrmDesc* desc = prm::InputPatchParamDescriptor(0, 0);
    const int first = ExtInsConsolePortIndex(0);
    std::uint32_t conflicts = 0;
    // Reads one byte per input channel through the input-patch descriptor and stops at 32 channels
    // or at the record's end. A port in the external-insert range sets that insert's bit; for
    // example, with first at 40, port 42 sets bit 2.
    for (int ch = 0; ch < kInputChannels && static_cast<std::size_t>(ch) < record.size(); ++ch) {
        const int port = GetTypedValue(desc, record.data() + ch);
        if (port >= first && port < first + kExtInserts) {
            conflicts |= 1u << (port - first);
        }
    }
    std::uint32_t enabled = 0;
    for (int n = 0; n < kExtInserts; ++n) {
        enabled |= InsertEnabled(n) ? 1u << n : 0u;
    }
    // Only inserts that are also enabled count as conflicts.
    return conflicts & enabled;
}

void CLCDCrsInPbLibList::MarkExtFxPorts(CLibRecallFilter& filter)
{
    // The filter is cleared first, so only the ports marked by ForAllInsertInPorts remain.
    filter.ClearAll();
    lib::ForAllInsertInPorts(&filter, nullptr);
}

std::uint32_t CLCDCrsOutPbLibList::GetExtFxConflicts(std::span<const std::uint8_t> record)
{
    const SPrmDesc* desc = prm::OutputPatchParamDescriptor(0, 0);
    // Each insert's console output patch index picks an element. For example, a 184-byte record
    // gives 2-byte elements, and index 10 reads at offset 20. A value other than -1 on an enabled
    // insert sets that insert's bit.
    const std::size_t element = record.size() / kOutputPorts;
    std::uint32_t conflicts = 0;
    for (int n = 0; n < kExtInserts; ++n) {
        const auto at = static_cast<std::size_t>(ConsoleOutPatchIndex(n)) * element;
        // Elements that would run past the record's end are skipped.
        if (at + element <= record.size() && GetTypedValue(desc, record.data() + at) != -1 && InsertEnabled(n)) {
            conflicts |= 1u << n;
        }
    }
    return conflicts;
}

void CLCDCrsOutPbLibList::MarkExtFxPorts(CLibRecallFilter& filter)
{
    filter.ClearAll();
    lib::ForAllInsertOutPorts(&filter, nullptr);
}

// ---- FX and GEQ lists ------------------------------------------------------------------------

int CLCDCrsUnitLibList::RowType(std::int32_t row)
{
    lib::LibListCore* core = Core();
    // -1 means no type, either outside the rows or for an empty entry; otherwise the type is the
    // manager's entry info.
    if (core == nullptr || row < 0 || row >= core->RowCount()) {
        return -1;
    }
    CLibManager& manager = core->RowManager(row);
    const int n = core->RowNumber(row);
    return manager.GetData().Exists(n) ? manager.GetEntryInfo(n) : -1;
}

int CLCDCrsUnitLibList::RowPen(std::int32_t row, int type)
{
    lib::LibListCore* core = Core();
    // -1 leaves the pen unchanged, so the selected row keeps its own colours. A type failing
    // TypeFits is drawn in the unavailable colour, and a fitting preset row in the current-text
    // colour.
    if (core == nullptr || row == GetScrollList().GetSelected()) {
        return -1;
    }
    if (!TypeFits(type)) {
        return kLCDColorUnavailableText;
    }
    return core->IsPresetRow(row) ? kLCDColorCurrentText : -1;
}

void CLCDCrsUnitLibList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    lib::LibListCore* core = Core();
    if (core == nullptr || row < 0 || row >= core->RowCount()) {
        return;
    }
    const int type = RowType(row);
    if (const int pen = RowPen(row, type); pen >= 0) {
        (void)port.SetPenColor(pen);
    }
    const int top = rect.top + 4;
    port.MoveTo(rect.left + kNoX, top);
    port.DrawString(core->RowLabel(row).c_str());
    port.MoveTo(rect.left + kNameX, top);
    port.DrawString(core->RowName(row).c_str());
    // Type and RAM share are drawn only for an existing entry; the share is right-aligned to two
    // digits, so 7 gives " 7%".
    if (type >= 0) {
        port.MoveTo(rect.left + kTypeX, top);
        port.DrawString(FxTypeName(type));
        if (HasRamColumn()) {
            char share[8];
            std::snprintf(share, sizeof share, "%2d%%", FxTypeRamPercent(type));
            port.MoveTo(rect.left + kRamX, top);
            port.DrawString(share);
        }
    }
    DrawStatus(port, row, rect, rect.left + kStatusX);
    // The grid, then the pen as it was.
    const int pen = port.GetPenColor();
    (void)port.SetPenColor(kLCDColorGrid);
    // Left edge, three column borders and right edge; the sixth slot is used only when the RAM
    // column exists, and -1 skips it. Restoring the pen afterwards keeps the caller's colour.
    std::array<int, 6> columns{rect.left, rect.left + 44, rect.left + 208, rect.left + 408, rect.right - 1, -1};
    if (HasRamColumn()) {
        columns[5] = rect.left + 372;
    }
    for (const int x : columns) {
        if (x >= 0) {
            port.VLine(x, rect.top, rect.bottom);
        }
    }
    port.HLine(rect.left, rect.bottom, rect.right - 1);
    (void)port.SetPenColor(pen);
}

std::int32_t CLCDCrsUnitLibList::StoreNow(const char* name)
{
    // A null name counts as empty, so every character becomes a space.
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    // Writes exactly kUnitNameLength characters to the target's name parameters before the base
    // store, padding with spaces and cutting longer names; "HALL" is written followed by eight
    // spaces.
    for (int i = 0; i < kUnitNameLength; ++i) {
        const char c = static_cast<std::size_t>(i) < length ? name[i] : ' ';
        WriteWithFlags(NameAddress(i), static_cast<unsigned char>(c));
    }
    return CLCDCrsLibList::StoreNow(name);
}

CLCDCrsFxLibList::CLCDCrsFxLibList(CDataStream& stream, CHMIPane* parent) : CLCDCrsUnitLibList(stream, parent)
{
    // The list holds one listener bound to each unit's type address.
    for (int n = 0; n < lib_popup::kFxUnits; ++n) {
        m_types[static_cast<std::size_t>(n)] = std::make_unique<CTypeListener>(*this);
        (void)m_types[static_cast<std::size_t>(n)]->BindAddress(FxTypeAddress(n));
    }
}

bool CLCDCrsFxLibList::TypeFits(int type) { return lib_popup::FxLibCanRecall(GetTargetIndex(), type); }

bool CLCDCrsFxLibList::CanRecallCurrent()
{
    // Uses the selected scroll row's type. The St.REVERB rule is checked before RAM, so an entry
    // failing both shows only the St.REVERB message.
    const int type = RowType(GetScrollList().GetSelected());
    if (!lib_popup::FxLibStReverbFree(GetTargetIndex(), type)) {
        GetLibMessenger().Message("Only one St.REVERB can be active at a time.", nullptr);
        return false;
    }
    if (!lib_popup::FxLibRamFits(GetTargetIndex(), type)) {
        GetLibMessenger().Message("Total memory (RAM) usage by effects cannot exceed 100%.",
                                  "Press DETAIL for more information.");
        return false;
    }
    return true;
}

void CLCDCrsFxLibList::OnRackTargetChanged()
{
    // A rack target change closes this list's preview before the keys and the drawing are renewed.
    if (Core() != nullptr) {
        Core()->ClosePreview();
    }
    RenewKeys();
    RequestRedraw();
}

prm::Address CLCDCrsFxLibList::NameAddress(int character) const
{
    return FxPrmAddress(GetTargetIndex(), 0, character);
}

void CLCDCrsGeqLibList::OnRackTargetChanged()
{
    if (Core() != nullptr) {
        Core()->ClosePreview();
    }
    RenewKeys();
    RequestRedraw();
}

prm::Address CLCDCrsGeqLibList::NameAddress(int character) const
{
    return GeqParamAddress(GetTargetIndex(), 0, character);
}

// ---- FX and GEQ windows and panes ------------------------------------------------------------

CHMIPane* CLCDWinPopupFxLib::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // Built after construction, then ownership passes to the caller; the unique_ptr frees the
    // window if Build throws.
    auto window = std::make_unique<CLCDWinPopupFxLib>(stream);
    window->Build();
    return window.release();
}

CHMIPane* CLCDWinPopupGeqLib::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupGeqLib>(stream);
    window->Build();
    return window.release();
}

CLCDPanePrmBlkFxLibListType::CLCDPanePrmBlkFxLibListType(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout)
{
    BindVariable(&FxLibListDetail());
}

const CHMILayout* CLCDPanePrmBlkFxLibListType::GetLayoutScript() const
{
    // Stored mode 2 shows the second layout; any other mode shows the first.
    return GetStoredMode() == 2 ? GetSecondLayout() : GetFirstLayout();
}

void CLCDPanePrmBlkFxLibListType::OnValueChanged()
{
    CPrmListenerVar<char>::OnValueChanged();
    Refresh();
}

std::string CLCDPaneFxLibTargetInfo::GetText() const
{
    char text[16];
    // Word plus the one-based unit number, so unit 0 with the word "FX" gives "FX1"; snprintf cuts
    // longer text at 15 characters.
    std::snprintf(text, sizeof text, "%s%d", GetWord(), GetUnit() + 1);
    return text;
}

void CLCDPaneFxLibTargetInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    const SRect16 rect = GetSizeRect();
    port.EraseRect(rect);
    // Centred horizontally, 5 pixels above the vertical centre.
    port.MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 - 5);
    port.DrawStringCentered(GetText().c_str());
}

CLCDPaneFxLibRamAcsInfo::CLCDPaneFxLibRamAcsInfo(CDataStream& stream, CHMIPane* parent) : CHMIPaneRect(stream, parent)
{
    for (int n = 0; n < lib_popup::kFxUnits; ++n) {
        auto& listener = m_types[static_cast<std::size_t>(n)];
        // Each listener is owned by this pane and bound to one unit's type address.
        listener = std::make_unique<CPrmListener>(static_cast<CHMIPane*>(this));
        (void)listener->BindAddress(FxTypeAddress(n));
    }
}

int CLCDPaneFxLibRamAcsInfo::BarWidth(int sum) noexcept
{
    // Fill width in pixels is the interior width times sum over kRamLimit, clamped to the
    // interior. The interior excludes the frame's two border pixels. For an interior of 100 and a
    // limit of 100, a sum of 75 gives 75.
    const int inner = kBar.right - kBar.left - 2;
    return std::clamp(inner * sum / lib_popup::kRamLimit, 0, inner);
}

// The target unit's line gets a different pen from the other units' lines.
int CLCDPaneFxLibRamAcsInfo::LinePen(int n) { return n == GetTargetFxServer().GetTarget() ? 34 : 93; }

std::string CLCDPaneFxLibRamAcsInfo::UnitLabel(int n)
{
    return "FX" + std::to_string(n + 1) + ":";
}

std::string CLCDPaneFxLibRamAcsInfo::TotalText()
{
    return std::to_string(lib_popup::FxLibOtherRam(GetTargetFxServer().GetTarget())) + "%";
}

std::string CLCDPaneFxLibRamAcsInfo::AvailableText()
{
    const int unit = GetTargetFxServer().GetTarget();
    // RAM left for the target: the limit minus the other units' sum.
    return std::to_string(lib_popup::kRamLimit - lib_popup::FxLibOtherRam(unit)) + "% Available for FX" +
           std::to_string(unit + 1);
}

void CLCDPaneFxLibRamAcsInfo::DrawSelf(CHMIGraphPort& port)
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    port.SetColors(kLCDColorText, kLCDColorDarkPaneBack);
    port.EraseRect(GetSizeRect());
    if (objects != nullptr) {
        port.SetFont(objects->fonts.font5x9pl);
    }
    // One line per unit, 12 pixels apart, with its label, type name and right-aligned share.
    for (int n = 0; n < lib_popup::kFxUnits; ++n) {
        const int type = UnitType(n);
        const int y = 12 * n;
        (void)port.SetPenColor(LinePen(n));
        port.MoveTo(26, y);
        port.DrawString(UnitLabel(n).c_str());
        port.MoveTo(49, y);
        port.DrawString(FxTypeName(type));
        port.MoveTo(143, y);
        port.DrawIntRight(FxTypeRamPercent(type));
        port.DrawString("%");
    }
    (void)port.SetPenColor(kLCDColorText);
    port.MoveTo(26, 64);
    port.DrawString("Total used by other FX");
    (void)port.SetPenColor(32);
    port.FrameRect(kBar);
    (void)port.SetPenColor(93);
    const int others = lib_popup::FxLibOtherRam(GetTargetFxServer().GetTarget());
    // The fill starts one pixel inside the frame drawn above.
    port.FillRectXY(kBar.left + 1, kBar.top + 1, kBar.left + 1 + BarWidth(others), kBar.bottom - 1);
    (void)port.SetPenColor(kLCDColorText);
    port.MoveTo(143, 77);
    port.DrawIntRight(others);
    port.DrawString("%");
    if (objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
    port.MoveTo(29, 110);
    port.DrawString(AvailableText().c_str());
}

// ---- channel library parts -------------------------------------------------------------------

void CLCDCrsSelBtnBlueRevAuxOnly::DrawSelf(CHMIGraphPort& port)
{
    CLCDCrsSelBtnBlueRev::DrawSelf(port);
    // The AUX ONLY note is drawn only on an enabled button, on top of the base drawing.
    if (!IsEnabled()) {
        return;
    }
    const char* label = GetTitle();
    // The note starts 4 pixels past the title's end. The width is measured with whatever font the
    // base drawing left on the port, before the switch to the small font.
    const int end = kLabelAt.x + (label != nullptr ? port.StringWidth(label) : 0);
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        port.SetFont(objects->fonts.font5x9pl);
    }
    (void)port.SetPenColor(kLCDColorDimText);
    port.MoveTo(end + 4, kLabelAt.y + 3);
    port.DrawString("(AUX ONLY)");
}

CLCDWinPopupChLibNameEdit::CLCDWinPopupChLibNameEdit(CDataStream& stream)
    : CLCDWindowPopupX(stream), CTargetChListener(GetHMISelectedChServer()),
      m_kind(GetServer() != nullptr ? GetServer()->GetKind() : -1)
{
}

CHMIPane* CLCDWinPopupChLibNameEdit::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupChLibNameEdit>(stream);
    window->Build();
    return window.release();
}

void CLCDWinPopupChLibNameEdit::OnTargetChanged()
{
    // The window closes when the selected channel disappears or changes kind; another channel of
    // the same kind keeps it open.
    if (GetServer() == nullptr || GetServer()->GetKind() != m_kind) {
        (void)RequestClose();
    }
}

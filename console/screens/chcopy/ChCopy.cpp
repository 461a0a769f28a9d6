/*
 * Copies chosen parameter groups of a source strip onto the ticked strips of its page, and
 * supplies the CHANNEL COPY popup, its page body, option buttons, destination cells and soft keys.
 * The option word and the destination flag bytes are file-level state shared by every opening:
 * destination cells write 0 or 1 straight into the flag bytes, and PasteChCopy reads them and then
 * clears the whole page. A paste masks the options by the source's kind flags, captures the source
 * into one library record, and recalls that record into each destination through a filter that
 * sets the section of every option that is off. The popup, page body and source-dependent buttons
 * follow the source server, and rebuild, redraw or close when its kind changes.
 */
#include "console/screens/chcopy/ChCopy.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUISelectedCh.h"

#include <utility>
#include <vector>

namespace {

// Starts at kInitialOptions, 0x000FFFFE: bits 1 to 19 set and bit 0 (patch) clear, so the patch is
// not copied until ticked while group assignments (bit 17) are. Nothing here resets it, so choices
// carry over to later openings.
constinit std::uint32_t g_options = ch_copy::kInitialOptions;
// Destination flags, one byte per strip: 32 channels, 8 aux, 4 matrix, 2 main and the single
// centre flag below; zero means not ticked.
constinit std::array<std::uint8_t, 32> g_ch{};
constinit std::array<std::uint8_t, 8> g_aux{};
constinit std::array<std::uint8_t, 4> g_mtx{};
constinit std::array<std::uint8_t, 2> g_main{};
constinit std::uint8_t g_mainC = 0;

// The channel index goes into bits 16 and up, so channel 5's patch is 0x03050000.
constexpr prm::Address kInputPatch = 0x03000000;
constexpr std::uint32_t kPatchBit = 1u << 0;
constexpr std::uint32_t kGroupBit = 1u << 17;

struct SBits {
    int option;
    int other; // a kind-flag bit (masking) or a section (filters)
};

// Option bits cleared when the source's kind flags lack the bit beside them.
constexpr std::array<SBits, 12> kMasks = {{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 9}, {8, 8}, {9, 10}, {11, 15},
                                           {12, 16}, {15, 11}, {16, 12}}};
// The sections an option that is off leaves out of the recall.
constexpr std::array<SBits, 12> kInputSections = {
    {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {8, 8}, {9, 10}, {12, 11}, {13, 14}, {14, 12}, {15, 13}, {18, 15}}};
// On the bus page, Limiter leaves out sections 7 and 9, and Delay (bit 19)
// the delay's section 16: without it an unticked Delay would still
// overwrite every destination's delay.
constexpr std::array<SBits, 9> kBusSections = {
    {{3, 4}, {7, 7}, {7, 9}, {8, 8}, {11, 11}, {14, 12}, {16, 13}, {18, 15}, {19, 16}}};

// The destinations of a page in the order of the paste.
std::vector<CTargetCh> PageDestinations(int page)
{
    // The input page gives the 32 channels; any other page value gives the 15 bus strips in order
    // aux 0-7, matrix 0-3, main 0, main 1, centre.
    std::vector<CTargetCh> strips;
    if (page == ch_copy::kPageInput) {
        for (int ch = 0; ch < 32; ++ch) strips.emplace_back(CTargetCh::kCh, ch);
        return strips;
    }
    for (int aux = 0; aux < 8; ++aux) strips.emplace_back(CTargetCh::kAux, aux);
    for (int mtx = 0; mtx < 4; ++mtx) strips.emplace_back(CTargetCh::kMtx, mtx);
    strips.emplace_back(CTargetCh::kMain, 0);
    strips.emplace_back(CTargetCh::kMain, 1);
    strips.emplace_back(CTargetCh::kMainC, 0);
    return strips;
}

// The four mute-group and four DCA assignment values of a strip.
using SGroups = std::array<std::int32_t, 8>;
// Fixes the slot order of SGroups: slots 0-3 mute groups, 4-7 DCAs.
constexpr int kGroupKinds[] = {CTargetCh::kMute, CTargetCh::kDca};

SGroups ReadGroups(const CTargetCh& strip)
{
    SGroups values{};
    std::size_t n = 0;
    for (const int kind : kGroupKinds) {
        for (int g = 0; g < 4; ++g) {
            const prm::Address address = strip.GetGroupAssignAddress(kind, g, true);
            // A group with no address reads as 0, and n still advances, so slots stay aligned with
            // WriteGroups.
            values[n++] = address != 0 ? GetCurrentPrmRW().Get(address) : 0;
        }
    }
    return values;
}

void WriteGroups(const CTargetCh& strip, const SGroups& values)
{
    std::size_t n = 0;
    for (const int kind : kGroupKinds) {
        for (int g = 0; g < 4; ++g) {
            const prm::Address address = strip.GetGroupAssignAddress(kind, g, true);
            if (address != 0) {
                (void)GetCurrentPrmRW().SetClamped(address, values[n]);
            }
            // Advances even for a skipped group, so each value lands on the group it was read
            // from.
            ++n;
        }
    }
}

} // namespace

// Writes through this reference change every later paste and every later opening.
std::uint32_t& ChCopyOptions() noexcept { return g_options; }

// An index outside a kind's array yields null, e.g. aux 8 with 8 aux flags; the centre has only
// index 0.
std::uint8_t* ChCopyDestination(int kind, int index) noexcept
{
    const auto at = [index](auto& flags) -> std::uint8_t* {
        return index >= 0 && index < static_cast<int>(flags.size()) ? &flags[static_cast<std::size_t>(index)] : nullptr;
    };
    switch (kind) {
    case CTargetCh::kCh: return at(g_ch);
    case CTargetCh::kAux: return at(g_aux);
    case CTargetCh::kMtx: return at(g_mtx);
    case CTargetCh::kMain: return at(g_main);
    case CTargetCh::kMainC: return index == 0 ? &g_mainC : nullptr;
    default: return nullptr;
    }
}

int ChCopyPageOf(int kind) noexcept
{
    if (kind == CTargetCh::kCh) return ch_copy::kPageInput;
    const bool bus = kind == CTargetCh::kAux || kind == CTargetCh::kMain || kind == CTargetCh::kMtx ||
                     kind == CTargetCh::kMainC;
    // Every kind other than a channel or one of the four bus kinds has no page.
    return bus ? ch_copy::kPageBus : ch_copy::kPageNone;
}

// Each kMasks entry clears its option bit when the kind flags lack the paired bit, e.g. {7, 9}
// clears bit 7 when flag bit 9 is clear; bits with no entry pass unchanged.
std::uint32_t MaskChCopyOptions(std::uint32_t options, std::uint32_t kindFlags) noexcept
{
    for (const SBits& m : kMasks) {
        if ((kindFlags & (1u << m.other)) == 0) options &= ~(1u << m.option);
    }
    return options;
}

// An option whose bit is clear sets its paired section, e.g. on the bus page a clear bit 7 sets
// sections 7 and 9; page kPageNone leaves the filter untouched.
void FillChCopyFilter(CLibRecallFilter& filter, std::uint32_t options, int page)
{
    const auto fill = [&](const auto& table) {
        for (const SBits& s : table) {
            if ((options & (1u << s.option)) == 0) (void)filter.Set(s.other);
        }
    };
    if (page == ch_copy::kPageInput) {
        fill(kInputSections);
    } else if (page == ch_copy::kPageBus) {
        fill(kBusSections);
    }
}

bool PasteChCopy(const CTargetCh& source)
{
    const int page = ChCopyPageOf(source.GetKind());
    // No page or no library means nothing is copied and the ticks are kept.
    CLibManager* library =
        page == ch_copy::kPageInput ? CLibManager::Find(lib::kLibCh)
                                    : (page == ch_copy::kPageBus ? CLibManager::Find(lib::kLibOutCh) : nullptr);
    if (library == nullptr) {
        return false;
    }
    // Only a masked copy is used; the shared option word itself keeps its bits.
    const std::uint32_t options = MaskChCopyOptions(g_options, source.GetKindFlags());
    // Captured before the first recall: a source that is its own destination keeps its values.
    const SGroups groups = ReadGroups(source);
    std::vector<std::uint8_t> record(static_cast<std::size_t>(library->GetData().RecordSize()));
    // A failed capture returns before the ticks are cleared, so the selection survives.
    if (!library->CaptureTarget(record, source.GetKind(), source.GetIndex())) {
        return false;
    }
    // Read from the source's index on any page, but used only on the input page.
    const std::int32_t patch = GetCurrentPrmRW().Get(kInputPatch | static_cast<prm::Address>(source.GetIndex()) << 16);
    CLibRecallFilter filter(ch_copy::kSections);
    FillChCopyFilter(filter, options, page);
    for (const CTargetCh& destination : PageDestinations(page)) {
        std::uint8_t* flag = ChCopyDestination(destination.GetKind(), destination.GetIndex());
        // Only destinations whose flag is non-zero receive the record.
        if (flag == nullptr || *flag == 0) continue;
        if (page == ch_copy::kPageInput && (options & kPatchBit) != 0) {
            (void)GetCurrentPrmRW().SetClamped(kInputPatch | static_cast<prm::Address>(destination.GetIndex()) << 16,
                                               patch);
        }
        (void)library->RecallFromData(record, destination.GetKind(), destination.GetIndex(), &filter);
        // Written after the recall, so the saved assignments are the last values set on the
        // destination.
        if ((options & kGroupBit) != 0) WriteGroups(destination, groups);
    }
    // Clears every flag of the page, ticked or not; the dereference holds because each array's
    // size matches the strips PageDestinations lists.
    for (const CTargetCh& destination : PageDestinations(page)) {
        *ChCopyDestination(destination.GetKind(), destination.GetIndex()) = 0;
    }
    return true;
}

// ---- the window ---------------------------------------------------------------------------------

CLCDWinPopupChCopy::CLCDWinPopupChCopy(CDataStream& stream)
    : CLCDWindowPopup(stream), CTargetChListener(nullptr), m_source(HMIReadRef<CTargetChServer>(stream)),
      m_page(m_source != nullptr ? ChCopyPageOf(m_source->GetKind()) : ch_copy::kPageNone)
{
    // From here a change of the source's target or kind calls OnTargetChanged.
    Follow(m_source);
    // A source with no page also gets the channel title, but Create discards such a window.
    SetTitle(m_page == ch_copy::kPageBus ? "AUX/MTX/MAIN COPY" : "CHANNEL COPY");
}

CHMIPane* CLCDWinPopupChCopy::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupChCopy>(stream);
    // The unique_ptr deletes a window whose source has no page, so the caller gets null instead.
    if (window->GetPage() == ch_copy::kPageNone) {
        return nullptr;
    }
    window->Build();
    return window.release();
}

// Writes in the order the constructor reads: the window's record, then the source reference.
void CLCDWinPopupChCopy::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height, CTargetChServer* source)
{
    CLCDWindow::WriteRecord(builder, x, y, width, height, nullptr, nullptr);
    builder.Ref(source);
}

void CLCDWinPopupChCopy::OnTargetChanged()
{
    const int page = m_source != nullptr ? ChCopyPageOf(m_source->GetKind()) : ch_copy::kPageNone;
    // A target change within the same page needs no rebuild.
    if (page == m_page) {
        return;
    }
    m_page = page;
    if (page == ch_copy::kPageNone) {
        // Nothing is touched afterwards: the close may delete the window.
        (void)RequestClose();
        return;
    }
    SetTitle(page == ch_copy::kPageBus ? "AUX/MTX/MAIN COPY" : "CHANNEL COPY");
    RequestRedraw();
    // The page body follows through its own listener; PASTE is the page's key.
    if (CHMIFKeyManager* fkeys = GetCurrentFKeyManager(); fkeys != nullptr) {
        // Rebuilt so the soft keys match the new page.
        fkeys->RequestRebuild();
    }
}

// ---- the page ------------------------------------------------------------------------------------

namespace {

// Null when the pane's root is not a copy popup; the const_cast is there only to reach GetRoot.
const CLCDWinPopupChCopy* WindowOf(const CHMIPane& pane)
{
    return dynamic_cast<const CLCDWinPopupChCopy*>(const_cast<CHMIPane&>(pane).GetRoot());
}

const CTargetCh* SourceOf(const CHMIPane& pane)
{
    const CLCDWinPopupChCopy* window = WindowOf(pane);
    // Outside a copy popup the selected channel is the source.
    return window != nullptr ? window->GetSource() : GetSelectedCh();
}

} // namespace

CChCopyPanePage::CChCopyPanePage(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePrmBlk(stream, parent, ESecond::kLayout), CTargetChListener(GetSelectedCh())
{
    // Starts by following the selected channel and switches to the popup's source when the page
    // sits inside one.
    if (const CLCDWinPopupChCopy* window = WindowOf(*this); window != nullptr) {
        Follow(window->GetSource());
    }
}

std::int32_t CChCopyPanePage::GetMode()
{
    const CTargetCh* source = SourceOf(*this);
    const int page = source != nullptr ? ChCopyPageOf(source->GetKind()) : ch_copy::kPageNone;
    return page == ch_copy::kPageInput ? 1 : (page == ch_copy::kPageBus ? 2 : 0);
}

// Mode 1 gives page layout 0 (input) and mode 2 gives layout 1 (bus); mode 0 or no screens object
// gives no layout.
const CHMILayout* CChCopyPanePage::GetLayoutScript() const
{
    const CChCopyScreens* screens = CChCopyScreens::Get();
    const std::int32_t mode = GetStoredMode();
    return screens != nullptr && mode != 0 ? screens->GetPageLayout(mode - 1) : nullptr;
}

// ---- option buttons --------------------------------------------------------------------------------

CChCopyCrsSelBtnSrc::CChCopyCrsSelBtnSrc(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent), CTargetChListener(nullptr), m_mask(HMIReadU32(stream)),
      m_blank(HMIReadU8(stream))
{
    const CLCDWinPopupChCopy* window = WindowOf(*this);
    Follow(window != nullptr ? window->GetSource() : GetSelectedCh());
    // Sets the first enabled state without waiting for a change of the source.
    Reevaluate();
}

void CChCopyCrsSelBtnSrc::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      const SHMICtrlRecord& control, const char* caption, std::uint32_t mask,
                                      std::uint8_t blank)
{
    CLCDCrsSelBtnBlue::WriteRecord(builder, x, y, control, caption);
    builder.U32(mask).U8(blank);
}

bool CChCopyCrsSelBtnSrc::IsSourceEnabled() const
{
    const CTargetChServer* source = GetServer();
    // Enabled when any bit of the mask is among the kind flags; no source means disabled.
    return source != nullptr && (source->GetKindFlags() & m_mask) != 0;
}

void CChCopyCrsSelBtnSrc::Reevaluate()
{
    SetEnabled(IsSourceEnabled());
    RequestRedraw();
}

void CChCopyCrsSelBtnSrc::DrawSelf(CHMIGraphPort& port)
{
    if (IsSourceEnabled()) {
        CLCDCrsSelBtnBlue::DrawSelf(port);
        return;
    }
    // A disabled button shows no caption: a 16-pixel-high strip m_blank wide is erased in the
    // parent's background, black without a parent.
    port.SetColors(kLCDColorLine, GetParent() != nullptr ? GetParent()->GetBackColor() : kLCDColorBlack);
    port.EraseRectXY(0, 0, m_blank, 16);
}

void CChCopyCrsSelBtnSrcAuxOnly::DrawCaption(CHMIGraphPort& port)
{
    CChCopyCrsSelBtnSrc::DrawCaption(port);
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    // The note is drawn only when enabled and the draw objects exist, after the base caption.
    if (objects == nullptr || !IsSourceEnabled()) {
        return;
    }
    port.Move(4, 3);
    port.SetFont(objects->fonts.font5x9pl);
    port.SetPenColor(kLCDColorDimText);
    port.DrawString("(AUX ONLY)");
}

CChCopyCrsSelBtnSrcLimiter::CChCopyCrsSelBtnSrcLimiter(CDataStream& stream, CHMIPane* parent)
    : CChCopyCrsSelBtnSrc(stream, parent)
{
    // Without a source at construction the listener stays unbound and the caption stays the title.
    if (CTargetChServer* source = GetServer(); source != nullptr) {
        const SPrmOfstAddr ref = source->GetSectionPrmRef(prm::kDynamicsType, 0);
        (void)m_type.Bind(ref.base, ref.cell);
    }
}

const char* CChCopyCrsSelBtnSrcLimiter::GetShownCaption()
{
    return m_type.GetCache() == 1 ? "Comp" : GetTitle();
}

void CChCopyCrsSelBtnSrcLimiter::DrawCaption(CHMIGraphPort& port)
{
    // Draws only the shown caption, not the base caption; a null caption is drawn as an empty
    // string.
    port.DrawString(GetShownCaption() != nullptr ? GetShownCaption() : "");
}

CChCopyCrsSelBtnLCR::CChCopyCrsSelBtnLCR(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlue(stream, parent), m_blank(HMIReadU8(stream))
{
}

void CChCopyCrsSelBtnLCR::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      const SHMICtrlRecord& control, const char* caption, std::uint8_t blank)
{
    CLCDCrsSelBtnBlue::WriteRecord(builder, x, y, control, caption);
    builder.U8(blank);
}

void CChCopyCrsSelBtnLCR::DrawSelf(CHMIGraphPort& port)
{
    // The blank is erased before the button is drawn, so a shorter caption leaves no old pixels.
    port.SetColors(kLCDColorLine, GetParent() != nullptr ? GetParent()->GetBackColor() : kLCDColorBlack);
    port.EraseRectXY(0, 0, m_blank, 16);
    CLCDCrsSelBtnBlue::DrawSelf(port);
}

// ---- destinations --------------------------------------------------------------------------------------

CChCopyPaneDestHolder::CChCopyPaneDestHolder(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_kind(HMIReadU8(stream)), m_first(HMIReadU8(stream)), m_count(HMIReadU8(stream))
{
    CHMILayoutBuilder b;
    for (int i = 0; i < m_count; ++i) {
        // Cells are stacked kCellPitch apart and restart every kCellsPerColumn: i = 3 is at y 60,
        // i = 8 back at y 0.
        WriteChCopyDestCell(b, 0, static_cast<std::int16_t>(kCellPitch * (i % kCellsPerColumn)), m_kind, m_first + i);
    }
    b.End();
    b.BuildInto(m_cells);
}

void CChCopyPaneDestHolder::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // Building the cells uses the shared build context, so it is saved and restored for the build
    // that was under way.
    const SHMIBuildContext saved = HMIBuildContext();
    (void)BuildFromLayoutScript();
    HMIBuildContext() = saved;
}

void WriteChCopyDestCell(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, int kind, int index)
{
    // The flag byte is viewed as int8 for the char control, which holds it between 0 and 1; an
    // out-of-range index passes null on.
    auto* flag = reinterpret_cast<std::int8_t*>(ChCopyDestination(kind, index));
    const SHMICtrlRecord control{&CHMICtrlChar::Create, [flag](CHMILayoutBuilder& w) {
                                     CHMICtrlChar::WriteRecord(w, flag, std::int8_t{0}, std::int8_t{1});
                                 }};
    builder.Add<CLCDCrsSelBtnChName>(x, y, control, static_cast<std::int8_t>(kind), static_cast<std::int8_t>(index));
}

void CChCopyPaneDestHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t kind,
                                        std::uint8_t first, std::uint8_t count)
{
    CHMIPane::WriteRecord(builder, x, y);
    // Same order as the constructor reads: kind, first, count.
    builder.U8(kind).U8(first).U8(count);
}

// ---- soft keys ---------------------------------------------------------------------------------------------

bool ConfirmChCopyPaste(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CUIMsgWinReqConfirmSelCh request(ch_copy::kQuestion);
    request.buttonLabel = "PASTE";
    // The message window's OK runs the paste.
    request.onOK = &ApplyChCopyPaste;
    return request.Open(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
}

bool ApplyChCopyPaste(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* message = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    // The source comes from the popup that opened the message window, else from the selected
    // channel.
    const auto* popup = message != nullptr ? dynamic_cast<CLCDWinPopupChCopy*>(message->GetOpener()) : nullptr;
    const CTargetCh* source = popup != nullptr && popup->GetSource() != nullptr
                                  ? static_cast<const CTargetCh*>(popup->GetSource())
                                  : GetSelectedChTarget();
    // Copied by value because the close below may delete the objects the pointer belongs to.
    const CTargetCh copy = source != nullptr ? *source : CTargetCh();
    // Closing may delete the commander: it is not touched afterwards.
    (void)CloseWindowFKeyCallback(0, commander);
    return PasteChCopy(copy);
}

bool OpenChannelCopy(CHMIWindow* opener)
{
    const CChCopyScreens* screens = CChCopyScreens::Get();
    // False when the screens were never built or the window did not open.
    return screens != nullptr && OpenWindow(screens->GetWindowLayout(), opener) != nullptr;
}

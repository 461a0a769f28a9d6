/*
 * Runs RECALL PARAMETER EDIT over one static edit buffer. The pane builds a server, and the server
 * loads the cursor scene's info into the buffer. The server also keeps one listener per category,
 * so state bytes, mask bits and channel bits follow one another. The soft-key callbacks either
 * write the result back or switch between DETAIL and GLOBAL SCOPE tabs. OK merges the buffer into
 * the stored info and hands it to a queued library command, so the scene changes when that command
 * runs, not when OK is pressed.
 */
#include "console/screens/scene/SceneRecallPrmEdit.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDDrawForChBtn.h"
#include "console/library/CCmdLibHandler.h"
#include "console/screens/scene/SceneControls.h"
#include "console/screens/scene/SceneScreens.h"

#include <algorithm>

namespace {

// Points to the most recently built pane. A later pane replaces it, and a destructor clears it
// only while it still points to that pane.
constinit CLCDPaneSceneRecallPrm* g_current = nullptr;

CSceneManager* Manager() { return GetSceneManager(); }

CHMIWindow* WindowOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetOwnerWindow() : nullptr; }

// Writes the info through the scene manager as a queued library command.
class CCmdSceneSetStatus : public CCmdLibHandler {
public:
    // The info is held by value, so edits made to the buffer after OK do not change what the
    // command writes.
    CCmdSceneSetStatus(CSceneManager& manager, int entry, const std::array<std::uint8_t, scene::kInfoSize>& info)
        : CCmdLibHandler(manager, entry), m_scenes(manager), m_info(info)
    {
    }
    [[nodiscard]] std::int32_t Execute(std::intptr_t /*argument*/) override
    {
        // The entry is the one given at construction, the cursor at OK time, even if the cursor
        // moves before the command runs.
        return m_scenes.SetInfo(GetEntry(), m_info, lib::kOriginLocal);
    }

private:
    CSceneManager& m_scenes;
    std::array<std::uint8_t, scene::kInfoSize> m_info;
};

// A tab of a memorizer's popup: this popup closes, the tab opens for its opener.
template <bool (CSceneScreens::*Open)(int, CHMIWindow*)>
bool SwitchTab(std::intptr_t tab, CHMIFKeyCmdr* commander)
{
    CSceneScreens* screens = CSceneScreens::Get();
    CHMIWindow* window = WindowOf(commander);
    if (screens == nullptr || window == nullptr) {
        return false;
    }
    // The opener is read before the close request. If the window refuses to close, nothing opens
    // and false is returned.
    CHMIWindow* opener = window->GetOpener();
    if (!window->RequestClose()) {
        return false;
    }
    return (screens->*Open)(static_cast<int>(tab), opener);
}

} // namespace

scene::SRecallPrmBuffer& scene::RecallPrmBuffer() noexcept
{
    // A function-local static: one buffer for the program's life, so pointers into it that layouts
    // hold stay valid.
    static SRecallPrmBuffer buffer;
    return buffer;
}

std::uint16_t* scene::RecallPrmFadeTime() noexcept
{
    // The info is 4-aligned in the buffer, so its bytes 2-3 hold an aligned 16-bit value.
    return reinterpret_cast<std::uint16_t*>(RecallPrmBuffer().info.data() + kInfoFadeTime);
}

std::array<std::uint8_t, scene::kInfoSize> scene::MergeRecallPrm(const std::array<std::uint8_t, kInfoSize>& stored,
                                                                  const std::array<std::uint8_t, kInfoSize>& edited)
{
    // Example: stored byte 0 of 0xB8 and edited 0x03 give (0x03 & 0x47) | (0xB8 & 0xB8) = 0xBB.
    std::array<std::uint8_t, kInfoSize> merged = edited;
    merged[0] = static_cast<std::uint8_t>((edited[0] & kInfoEditedBits) | (stored[0] & ~kInfoEditedBits));
    return merged;
}

bool scene::RecallPrmOKFKey(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    // Nothing is written if there is no manager, the cursor entry is invalid or its info can't be
    // read. The window closes in every case, and the command's result is ignored.
    CSceneManager* manager = Manager();
    std::array<std::uint8_t, kInfoSize> stored{};
    if (manager != nullptr && manager->IsValidEntry(manager->GetCursor()) &&
        manager->GetData().GetInfo(manager->GetCursor(), stored)) {
        const auto merged = MergeRecallPrm(stored, RecallPrmBuffer().info);
        (void)lib::RunLibCommand(CCmdHandler::New<CCmdSceneSetStatus>(*manager, manager->GetCursor(), merged));
    }
    return CloseWindowFKeyCallback(argument, commander);
}

bool scene::RecallPrmDetailFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CSceneScreens* screens = CSceneScreens::Get();
    CHMIWindow* window = WindowOf(commander);
    if (screens == nullptr || window == nullptr) {
        return false;
    }
    // Only a focused category button with a detail layout opens its own tab. Any other focus,
    // including a category without channels, goes to OpenDetail with -1.
    CHMICrsGroup* group = window->GetCurrentCrsGroup();
    CHMICursor* focused = group != nullptr ? group->GetFocused() : nullptr;
    const auto* button = dynamic_cast<CLCDCrsSceneRecallPrmBtn*>(focused);
    if (button != nullptr && button->GetDetail() != nullptr) {
        return OpenWindow(button->GetDetail(), window) != nullptr;
    }
    return screens->OpenDetail(-1, window);
}

bool scene::DetailTabFKey(std::intptr_t tab, CHMIFKeyCmdr* commander)
{
    return SwitchTab<&CSceneScreens::OpenDetail>(tab, commander);
}

bool scene::GlobalScopeTabFKey(std::intptr_t tab, CHMIFKeyCmdr* commander)
{
    return SwitchTab<&CSceneScreens::OpenGlobalScope>(tab, commander);
}

// ---- category listeners --------------------------------------------------------------------

CSceneFltCheckerCateListener::CSceneFltCheckerCateListener(CSceneRecallPrmServer& server, int category)
    : m_server(server), m_category(category)
{
    scene::SRecallPrmBuffer& buffer = server.Buffer();
    // The listener watches this category's state byte. It then adds one bit listener per channel
    // bit over all runs in order, so CH gets 32 and BUS 3+8+4 = 15.
    BindVariable(&buffer.states[static_cast<std::size_t>(category)]);
    const CSceneFltCheckerCate& checker = server.Categories().Category(category);
    for (int n = 0; n < checker.GetSubCount(); ++n) {
        auto* bits = dynamic_cast<CSceneFltCheckerBitMap*>(checker.GetSub(n));
        for (int j = 0; bits != nullptr && j < bits->GetCount(); ++j) {
            auto listener = std::make_unique<CBitListener>(*this);
            listener->Init(j, bits->GetBytes(), bits->GetCount());
            m_bits.push_back(std::move(listener));
        }
    }
    Refresh();
}

CSceneFltCheckerCateListener::~CSceneFltCheckerCateListener() = default;

void CSceneFltCheckerCateListener::Refresh()
{
    (void)RefreshCache();
    for (const auto& bit : m_bits) {
        (void)bit->RefreshCache();
    }
}

void CSceneFltCheckerCateListener::OnValueChanged()
{
    // Writing 2 only clears the mask and leaves the channel bits alone. Writing 0 or 1 also writes
    // that value into every channel bit: 1 on BUS sets all 15 bits and the mask 0x4060.
    const std::int32_t state = Read();
    const CSceneFltCheckerCate& checker = m_server.Categories().Category(m_category);
    checker.WriteMask(state == scene::kStateAll);
    if (state == scene::kStateNone || state == scene::kStateAll) {
        for (const auto& bit : m_bits) {
            (void)bit->Write(state);
        }
    }
}

// The state is recomputed from every run, so clearing one of the 32 CH bits writes 2.
void CSceneFltCheckerCateListener::OnBitChanged()
{
    // The echo of this write sets the mask bits as the new state says.
    (void)Write(m_server.Categories().GetState(m_category));
}

// ---- the server ----------------------------------------------------------------------------

CSceneRecallPrmServer::CSceneRecallPrmServer(scene::SRecallPrmBuffer& buffer)
    : m_buffer(buffer), m_categories(buffer.info.data())
{
    // The listeners are made after m_categories is built, since each one reaches its checker
    // through Categories().
    for (int i = 0; i < scene::kCategoryCount; ++i) {
        m_listeners.push_back(std::make_unique<CSceneFltCheckerCateListener>(*this, i));
    }
}

CSceneRecallPrmServer::~CSceneRecallPrmServer() = default;

void CSceneRecallPrmServer::Load(const std::uint8_t* info)
{
    // Null loads zeros, which makes every state 0.
    if (info != nullptr) {
        std::copy_n(info, m_buffer.info.size(), m_buffer.info.begin());
    } else {
        m_buffer.info.fill(0);
    }
    for (int i = 0; i < scene::kCategoryCount; ++i) {
        // The order matters: the states are computed from the new info, then every cache is
        // refreshed, and only then are the bytes marked changed.
        m_buffer.states[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m_categories.GetState(i));
    }
    for (const auto& listener : m_listeners) {
        listener->Refresh();
    }
    // The controls of the buffer show it anew.
    for (const std::uint8_t& byte : m_buffer.info) {
        CPrmListenerVarBase::MarkVariableChanged(&byte);
    }
    for (const std::uint8_t& byte : m_buffer.states) {
        CPrmListenerVarBase::MarkVariableChanged(&byte);
    }
}

// ---- the buffer's pane ---------------------------------------------------------------------

CLCDPaneSceneRecallPrm::CLCDPaneSceneRecallPrm(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // Without a buffer reference in the record no server is built, and LoadCursorScene returns at
    // once.
    if (auto* buffer = HMIReadRef<scene::SRecallPrmBuffer>(stream); buffer != nullptr) {
        m_server = std::make_unique<CSceneRecallPrmServer>(*buffer);
    }
    // This is set even without a server, in which case Current returns null.
    g_current = this;
    LoadCursorScene();
}

CLCDPaneSceneRecallPrm::~CLCDPaneSceneRecallPrm()
{
    if (g_current == this) {
        g_current = nullptr;
    }
}

void CLCDPaneSceneRecallPrm::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                         scene::SRecallPrmBuffer* buffer)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Ref(buffer);
}

CSceneRecallPrmServer* CLCDPaneSceneRecallPrm::Current() noexcept
{
    return g_current != nullptr ? g_current->GetServer() : nullptr;
}

void CLCDPaneSceneRecallPrm::OnCurrentSceneChanged(int number)
{
    // Only a change to the cursor scene reloads. A reload replaces any unsaved edits in the
    // buffer.
    if (Manager() != nullptr && number == Manager()->GetCursor()) {
        LoadCursorScene();
    }
}

void CLCDPaneSceneRecallPrm::LoadCursorScene()
{
    CSceneManager* manager = Manager();
    if (m_server == nullptr) {
        return;
    }
    std::array<std::uint8_t, scene::kInfoSize> info{};
    // A missing, invalid or unreadable cursor scene loads zeros.
    const bool has = manager != nullptr && manager->IsValidEntry(manager->GetCursor()) &&
                     manager->GetData().Exists(manager->GetCursor()) &&
                     manager->GetData().GetInfo(manager->GetCursor(), info);
    m_server->Load(has ? info.data() : nullptr);
}

// ---- the category button -------------------------------------------------------------------

CLCDCrsSceneRecallPrmBtn::CLCDCrsSceneRecallPrmBtn(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnBlueRev(stream, parent), m_detail(HMIReadRef<const CHMILayout>(stream))
{
}

void CLCDCrsSceneRecallPrmBtn::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                           const SHMICtrlRecord& control, const char* caption,
                                           const CHMILayout* detail)
{
    CLCDCrsSelBtnBlue::WriteRecord(builder, x, y, control, caption);
    builder.Ref(detail);
}

int CLCDCrsSceneRecallPrmBtn::GetImageIndex()
{
    return GetValueIndex() == scene::kStatePart ? kPartialImage : CLCDCrsSelBtnBlueRev::GetImageIndex();
}

bool CLCDCrsSceneRecallPrmBtn::Press()
{
    // In part with a detail layout, the press opens that tab with the button's root window as
    // opener. Otherwise 0 goes to 1, and 1 or 2 go to 0.
    if (GetValueIndex() == scene::kStatePart && m_detail != nullptr) {
        return OpenWindow(m_detail, dynamic_cast<CHMIWindow*>(GetRoot())) != nullptr;
    }
    SetValueTo(GetValueIndex() == scene::kStateNone ? scene::kStateAll : scene::kStateNone);
    return true;
}

// ---- the MAIN pair -------------------------------------------------------------------------

CUICtrlVarRecallFltCh::CUICtrlVarRecallFltCh(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlVarBitMap(stream, holder)
{
    // These are read in the order WriteRecord writes them, after the bit map's own record.
    const std::int8_t kind = HMIReadS8(stream);
    const std::int8_t channel = HMIReadS8(stream);
    (void)m_channel.SetSilent(kind, channel);
    m_index = GetBitIndex();
    // The variable is taken as the byte that holds the bit, so stepping back index/8 bytes gives
    // the run's start. Bit 10 lies in byte 1, so the run starts one byte back.
    m_bytes = m_index >= 0 ? static_cast<std::uint8_t*>(GetVariable()) - m_index / 8 : nullptr;
    if (m_bytes != nullptr && m_channel.GetKind() == CTargetCh::kMain) {
        // The pair is read at its even bit.
        m_index &= ~1;
        // A MAIN button for channel 1 (bit 1) becomes bit 0, so both MAIN buttons show the same
        // value.
        Init(m_index, m_bytes, m_index + 2);
    }
}

CHMIControl* CUICtrlVarRecallFltCh::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // Ownership passes to the caller as a raw pointer.
    return std::make_unique<CUICtrlVarRecallFltCh>(stream, holder).release();
}

void CUICtrlVarRecallFltCh::WriteRecord(CHMILayoutBuilder& builder, std::uint8_t* bytes, std::int32_t index,
                                        std::int32_t count, std::int8_t kind, std::int8_t channel)
{
    CUICtrlVarBitMap::WriteRecord(builder, bytes, index, count);
    builder.S8(kind).S8(channel);
}

void CUICtrlVarRecallFltCh::SetRaw(std::int32_t raw)
{
    // Controls of any other kind stop after the base write.
    CUICtrlVarBitMap::SetRaw(raw);
    if (m_bytes == nullptr || m_channel.GetKind() != CTargetCh::kMain) {
        return;
    }
    // The odd bit of the pair follows (the same byte as the even one).
    const int odd = m_index + 1;
    const auto bit = static_cast<std::uint8_t>(1u << (odd % 8));
    std::uint8_t& byte = m_bytes[odd / 8];
    const auto next = static_cast<std::uint8_t>(raw != 0 ? (byte | bit) : (byte & ~bit));
    // The byte is marked only when it really changes. Example: raw 1 with index 0 sets 0x02 in
    // byte 0, and is marked only if 0x02 was clear.
    if (next != byte) {
        byte = next;
        CPrmListenerVarBase::MarkVariableChanged(&byte);
    }
}

// ---- channel buttons -----------------------------------------------------------------------

CLCDCrsSelBtnNumNameBoxRev::CLCDCrsSelBtnNumNameBoxRev(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnChNameBoxRev(stream, parent)
{
    // Only the drawer differs from the base button.
    GetChannel().SetDrawer(&LCDChBtnDrawers().numName);
}

CLCDCrsSelBtnTypGrpChNameBoxRev::CLCDCrsSelBtnTypGrpChNameBoxRev(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsSelBtnChNameBoxRev(stream, parent)
{
    GetChannel().SetDrawer(&LCDChBtnDrawers().typGrpChName);
}

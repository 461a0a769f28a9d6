/*
 * Builds the user buttons' function tree from its compiled-in table stream and gives each node
 * kind its labels and button handlers. Node classes read extra fields after the base name (a code,
 * a target, a count and format) in ReadFromStream. They label virtual child lists on demand in
 * GetChildText and create handlers through CreateOwnHandler or CreateHandlerFor.
 * UserDTreeOwnHandler and UserDTreeHandlerFor let callers ask any node, falling back to child
 * nodes when a node is outside the family. Index permutations reorder the displayed entries of two
 * named lists against their stored items.
 */
#include "console/surface/CUserDTree.h"

#include "console/params/CPrmRW.h"
#include "console/surface/CUIUserBtnHandlerChSw.h"
#include "console/surface/CUIUserBtnHndlUniWin.h"
#include "console/surface/CUIUserBtnServices.h"

#include <array>
#include <cstdio>

namespace {

// These are the labels of the ZKT90 node's children by index; the array's size is tied to
// kFunctionCount, so adding a function means adding a label here.
constexpr std::array<const char*, CUserDTreeZKT90Ctrl::kFunctionCount> kZKT90Functions = {
    "REWIND",      "FORWARD",     "PLAY/STOP",    "REC",          "CALL",           "A-B REPEAT",
    "MARKER PREV", "MARKER NEXT", "MARKER SET",   "MARKER CLEAR", "HR-90 QUICKVIEW",
};

// These named entries follow the twelve bus entries: 12 + 5 gives the monitor list's 17 entries,
// and 12 + 3 gives the talkback list's 15.
constexpr std::array<const char*, 5> kMonitorMains = {"MAIN LR", "MAIN C", "MAIN MONO", "MAIN LCR", "REC L/R"};
constexpr std::array<const char*, 3> kTalkbackMains = {"MAIN L", "MAIN R", "MAIN C"};

// "AUX 1"-"AUX 8", "MTX 1"-"MTX 4", then the named entries.
void LabelBusOrMain(std::int32_t n, std::span<const char* const> mains, std::span<char> buffer)
{
    // n = 9 prints "MTX 2" and n = 13 prints the second named entry; n must stay below 12 plus the
    // named count, which the callers' HasEntry keeps.
    if (n < 8) {
        (void)std::snprintf(buffer.data(), buffer.size(), "%s %d", "AUX", static_cast<int>(n + 1));
    } else if (n < 12) {
        (void)std::snprintf(buffer.data(), buffer.size(), "%s %d", "MTX", static_cast<int>(n - 7));
    } else {
        (void)std::snprintf(buffer.data(), buffer.size(), "%s", mains[static_cast<std::size_t>(n - 12)]);
    }
}

// Effect list positions 0-4 are the stored items 0, 3, 1, 4, 2.
constexpr std::array<std::int32_t, 5> kEffectItems = {0, 3, 1, 4, 2};
// CH EDIT list positions 0-5 are the stored items 0, 5, 1, 2, 3, 4.
constexpr std::array<std::int32_t, 6> kChEditItems = {0, 5, 1, 2, 3, 4};

template <std::size_t N>
std::int32_t Permute(const std::array<std::int32_t, N>& order, std::int32_t i)
{
    // Indices outside the order are returned unchanged; Permute(kEffectItems, 1) gives 3.
    return i >= 0 && i < static_cast<std::int32_t>(N) ? order[static_cast<std::size_t>(i)] : i;
}

template <std::size_t N>
std::int32_t Unpermute(const std::array<std::int32_t, N>& order, std::int32_t i)
{
    // A linear search for the inverse: Unpermute(kEffectItems, 3) gives 1, and a value not in the
    // order comes back unchanged.
    for (std::size_t k = 0; k < N; ++k) {
        if (order[k] == i) {
            return static_cast<std::int32_t>(k);
        }
    }
    return i;
}

} // namespace

// === the family ============================================================================

std::unique_ptr<CUIUserBtnHandler> UserDTreeOwnHandler(CDataTree* node)
{
    // dynamic_cast yields null both for a null node and for one outside the handler family, so
    // either gets no handler.
    auto* handlers = dynamic_cast<CUserDTreeHandlers*>(node);
    return handlers != nullptr ? handlers->CreateOwnHandler() : nullptr;
}

std::unique_ptr<CUIUserBtnHandler> UserDTreeHandlerFor(CDataTree* node, std::int32_t n)
{
    if (node == nullptr) {
        return nullptr;
    }
    // A family node decides for itself; any other node defers to its child n's own handler.
    if (auto* handlers = dynamic_cast<CUserDTreeHandlers*>(node); handlers != nullptr) {
        return handlers->CreateHandlerFor(n);
    }
    return UserDTreeOwnHandler(node->GetChild(n));
}

std::unique_ptr<CDataTree> BuildUserDTree()
{
    auto root = std::make_unique<CDataTreeWithElements>();
    // On a failed read, the unique_ptr frees the partly built root and the caller gets null.
    if (!root->BuildFromTable(UserDTreeStream().data(), &UserDTreeRefs())) {
        return nullptr;
    }
    return root;
}

// === coded nodes ===========================================================================

bool CUserDTreeCoded::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    std::uint8_t code = 0;
    // The && chain stops at the first failure, which leaves code at 0; the byte is reinterpreted
    // as signed, so 0xFF becomes -1.
    const bool ok = CDataTree::ReadFromStream(stream, parent) && stream.ReadU8(code);
    m_code = static_cast<std::int8_t>(code);
    return ok;
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeScene::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlScene>(GetCode());
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeMeterPos::CreateOwnHandler()
{
    // Codes other than 0 and 1 get no handler.
    if (GetCode() == 0) {
        return std::make_unique<CUIUserBtnHndlMeterPosIn>();
    }
    if (GetCode() == 1) {
        return std::make_unique<CUIUserBtnHndlMeterPosOut>();
    }
    return nullptr;
}

const char* CUserDTreeZKT90Ctrl::GetChildText(std::int32_t n) const
{
    return n >= 0 && n < kFunctionCount ? kZKT90Functions[static_cast<std::size_t>(n)] : nullptr;
}

bool CUserDTreeMute::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    std::uint8_t kind = 0;
    std::uint8_t index = 0;
    // A failed read still overwrites both fields with 0, so m_kind loses its default of -1.
    const bool ok = CDataTree::ReadFromStream(stream, parent) && stream.ReadU8(kind) && stream.ReadU8(index);
    m_kind = static_cast<std::int8_t>(kind);
    m_index = static_cast<std::int8_t>(index);
    return ok;
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeMute::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlMute>(m_kind, m_index);
}

// === formatted lists =======================================================================

bool CUserDTreeFmtStr::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    std::uint16_t count = 0;
    std::uint32_t format = 0;
    // The count is 16-bit and the format a 32-bit text reference, both little-endian; without
    // reference tables the format stays null and the list yields no labels.
    const bool ok = CDataTree::ReadFromStream(stream, parent) && stream.ReadU16LE(count) && stream.ReadU32LE(format);
    m_count = count;
    const SDataTreeRefs* refs = GetRefs();
    m_format = refs != nullptr ? refs->Text(format) : nullptr;
    return ok;
}

const char* CUserDTreeFmtStr::GetChildText(std::int32_t n) const
{
    if (!HasEntry(n) || m_format == nullptr) {
        return nullptr;
    }
    (void)std::snprintf(m_label.data(), m_label.size(), m_format, static_cast<int>(GetLabelNumber(n)));
    return m_label.data();
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeSceneDir::CreateHandlerFor(std::int32_t n)
{
    // The scene number is the entry index itself, matching the label SceneDir prints.
    return HasEntry(n) ? std::make_unique<CUIUserBtnHndlScene>(n) : nullptr;
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeMuteGrp::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? user_btn::MakeMuteGroupSwitch(n) : nullptr;
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeZKT09Setup::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? std::make_unique<CUIUserBtnHndlZKT09Setup>(n) : nullptr;
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeEffEditFX::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? std::make_unique<CUIUserBtnHndlEditFX>(n) : nullptr;
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeEffBypsGEQ::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? user_btn::MakeGeqBypassSwitch(n) : nullptr;
}

// === fixed lists ===========================================================================

const char* CUserDTreeFixedList::GetChildText(std::int32_t n) const
{
    if (!HasEntry(n)) {
        return nullptr;
    }
    // As in the formatted lists, the label lives in one buffer per node and is overwritten by the
    // next call.
    Label(n, m_label);
    return m_label.data();
}

void CUserDTreeMonSrc::Label(std::int32_t n, std::span<char> buffer) const { LabelBusOrMain(n, kMonitorMains, buffer); }

std::unique_ptr<CUIUserBtnHandler> CUserDTreeMonSrc::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? std::make_unique<CUIUserBtnHndlMonSrc>(n) : nullptr;
}

void CUserDTreeTbDst::Label(std::int32_t n, std::span<char> buffer) const { LabelBusOrMain(n, kTalkbackMains, buffer); }

std::unique_ptr<CUIUserBtnHandler> CUserDTreeTbDst::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? std::make_unique<CUIUserBtnHndlTbDst>(n) : nullptr;
}

// Each effect has two entries, left then right, so n = 5 gives "FX3 R".
void CUserDTreeEffBypsFX::Label(std::int32_t n, std::span<char> buffer) const
{
    (void)std::snprintf(buffer.data(), buffer.size(), "FX%d %c", static_cast<int>(n / 2 + 1), n % 2 == 0 ? 'L' : 'R');
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeEffBypsFX::CreateHandlerFor(std::int32_t n)
{
    return HasEntry(n) ? std::make_unique<CUIUserBtnHndlEffBypsFX>(n) : nullptr;
}

void CUserDTreeEffEditGEQ::Label(std::int32_t n, std::span<char> buffer) const
{
    // n = 2 gives "GEQ3", and n = 5 gives "FX2 GEQ".
    if (n < 4) {
        (void)std::snprintf(buffer.data(), buffer.size(), "%s%d", "GEQ", static_cast<int>(n + 1));
    } else {
        (void)std::snprintf(buffer.data(), buffer.size(), "%s%d %s", "FX", static_cast<int>(n - 3), "GEQ");
    }
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeEffEditGEQ::CreateHandlerFor(std::int32_t n)
{
    if (!HasEntry(n)) {
        return nullptr;
    }
    if (n < 4) {
        return std::make_unique<CUIUserBtnHndlEditGEQ>(n);
    }
    // Entries from 4 on create the effect-GEQ handler with n - 4, so entry 5 passes 1.
    return std::make_unique<CUIUserBtnHndlEditFXGEQ>(n - 4);
}

// === leaves ================================================================================

std::unique_ptr<CUIUserBtnHandler> CUserDTreeSceneUndo::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlSceneUndo>();
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeOscOn::CreateOwnHandler() { return user_btn::MakeOscillatorSwitch(); }

std::unique_ptr<CUIUserBtnHandler> CUserDTreeZKT09Mgr::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlZKT09Mgr>();
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeMonDimmer::CreateOwnHandler() { return user_btn::MakeDimmerSwitch(); }

std::unique_ptr<CUIUserBtnHandler> CUserDTreeTapTempo::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlTapTempo>();
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeMeterClr::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlMeterClr>();
}

// === named lists ===========================================================================

std::int32_t CUserDTreeEffect::MapIndex(std::int32_t i) const { return Permute(kEffectItems, i); }

std::int32_t CUserDTreeEffect::UnmapIndex(std::int32_t i) const { return Unpermute(kEffectItems, i); }

std::unique_ptr<CUIUserBtnHandler> CUserDTreeChSelect::CreateHandlerFor(std::int32_t n)
{
    // Both entries get the same handler, created without an index; other entries get none.
    return n == 0 || n == 1 ? std::make_unique<CUIUserBtnHndlChSelect>() : nullptr;
}

// n is passed on as it is, and MakeUserBtnChSwitch decides the range.
std::unique_ptr<CUIUserBtnHandler> CUserDTreeChEdit::CreateHandlerFor(std::int32_t n) { return MakeUserBtnChSwitch(n); }

// Display position 1 is stored item 5, which the class lists second.
std::int32_t CUserDTreeChEdit::MapIndex(std::int32_t i) const { return Permute(kChEditItems, i); }

std::int32_t CUserDTreeChEdit::UnmapIndex(std::int32_t i) const { return Unpermute(kChEditItems, i); }

const char* CUserDTreeLcdBlackout::GetText() const
{
    // A nonzero system parameter swaps in the fixed panel name; otherwise the node shows the name
    // read from the stream.
    return GetSysPrmRW().Get(kPanelNaming) != 0 ? "PANEL BLACKOUT" : CDataTree::GetText();
}

std::unique_ptr<CUIUserBtnHandler> CUserDTreeLcdBlackout::CreateOwnHandler()
{
    return std::make_unique<CUIUserBtnHndlUniWin>(UserBtnServices().backlightOff, 2);
}

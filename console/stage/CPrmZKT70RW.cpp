/*
 * Holds the merge units' parameter images, one byte array per unit, and maps parameter addresses
 * onto their bytes. BlockOf turns a block number into its rows, record base, stride and selection
 * rules. MemberOffset adds the index, sub-index and row offset to these. ResolveZKT70Member then
 * hands back the byte and its descriptor. The global store writes the defaults into every image on
 * first use. Changes through it mark the merge-unit notifier. Listeners take that notifier at
 * construction, so any built before StartZKT70Notifier get null.
 */
#include "console/stage/CPrmZKT70RW.h"

#include "console/lcd/ZiraRefreshNotifier.h"
#include "console/params/CPrmNotifier.h"
#include "console/stage/CZiraInfoPrms.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

using namespace zkt70;

namespace {

constexpr std::int16_t S8 = kPrmTypeS8;

// A parameter: its descriptor and its place in the block's record.
struct SRow {
    SPrmDesc desc;
    std::uint16_t offset;
};

// Row(1, 1, 4, 1, 0) is one member with range 1 to 4 and default 1, at record offset 0; count is
// the number of elements the sub-index may pick.
constexpr SRow Row(std::int16_t count, std::int32_t lo, std::int32_t hi, std::int32_t def,
                   std::uint16_t offset) noexcept
{
    return {{lo, hi, def, S8, count}, offset};
}

// Merge patch entry: source port, source channel.
constexpr SRow kMergeRows[] = {Row(1, 1, 4, 1, 0), Row(1, 0, kUnassigned, kUnassigned, 1)};
constexpr SRow kFlagRows[] = {Row(1, 0, 1, 0, 0)};
// Defaults every channel to 0; DefaultZKT70Image then overwrites this with the straight patch.
constexpr SRow kOutputRows[] = {Row(kPortChannels, 0, kUnassigned, 0, 0)};
// The identification bytes and parameter 10 default to 0xFF.
constexpr SRow kPortInfoRows[] = {
    Row(6, 0, 255, 255, 0), Row(1, 0, 40, 0, 6),  Row(1, 0, 40, 0, 7),   Row(1, 0, 39, 0, 8),
    Row(1, -1, 6, -1, 9),   Row(1, 0, 1, 0, 22),  Row(16, 0, 127, 32, 23), Row(4, 0, 9, 0, 10),
    Row(8, 0, 9, 0, 14),    Row(1, 0, 127, 0, 41), Row(1, 0, 9, -1, 42),
};
// Record offsets run 0, 16, 20, 24 and 25 from kSelfInfoAt, ending at 577, below kLevelsAt.
constexpr SRow kSelfRows[] = {
    Row(16, 0, 127, 32, 0), Row(4, 0, 9, 0, 16), Row(1, 0, 1, 0, 20), Row(1, 0, 1, 0, 24), Row(1, 0, 3, 0, 25),
};
constexpr SRow kUnitFlagRows[] = {Row(1, 0, 1, 1, 0)};
constexpr SRow kLevelRows[] = {Row(static_cast<std::int16_t>(kLevelBytes), 0, 63, 0, 0)};

// A block: its rows, where its first record lies, the record stride, how
// many records the index selects (0: the index is not examined) and
// whether the sub-index selects an element (else it is not examined).
struct SBlock {
    std::span<const SRow> rows;
    std::size_t at = 0;
    std::size_t stride = 0;
    // With records 0 the index is ignored, and every address lands on the single record at `at`.
    int records = 0;
    bool elements = false;
};

[[nodiscard]] SBlock BlockOf(int block) noexcept
{
    switch (block) {
    case kBlockMergePatch:
        // Two bytes per record: index 3, parameter 1 lies at 17 + 3 * 2 + 1 = 24.
        return {kMergeRows, kMergePatchAt, 2, kMergedChannels, false};
    case kBlockChannelFlags:
        return {kFlagRows, kChannelFlagsAt, 2, kMergedChannels, false};
    case kBlockOutputPatch:
        // One record per device port; index 2, sub 5 lies at 97 + 2 * 40 + 5 = 182.
        return {kOutputRows, kOutputPatchAt, kPortChannels, kDevicePorts, true};
    case kBlockPortInfo:
        // The last record, index 4, starts at 257 + 4 * 43 = 429 and ends at 471, just below
        // kChannelFlagsAt.
        return {kPortInfoRows, kPortInfoAt, kPortInfoSize, kPortRecords, true};
    case kBlockSelfInfo:
        return {kSelfRows, kSelfInfoAt, 0, 0, true};
    case kBlockUnitFlag:
        return {kUnitFlagRows, kUnitFlagAt, 0, 0, false};
    case kBlockLevels:
        // Four 14-byte records from 580 end exactly at kImageSize, 636.
        return {kLevelRows, kLevelsAt, kLevelBytes, kDevicePorts, true};
    default:
        // Zero rows, so any parameter of an unknown block fails in MemberOffset.
        return {};
    }
}

// The member's offset; -1 when the index, sub-index or parameter names nothing.
[[nodiscard]] std::ptrdiff_t MemberOffset(const SBlock& block, int index, int sub, int param) noexcept
{
    // The parameter is checked first, so the row below is always inside the table.
    if (param < 0 || static_cast<std::size_t>(param) >= block.rows.size()) {
        return -1;
    }
    const SRow& row = block.rows[static_cast<std::size_t>(param)];
    if (block.records > 0 && (index < 0 || index >= block.records)) {
        return -1;
    }
    // A block without elements ignores the sub-index entirely, whatever its value.
    if (block.elements && (sub < 0 || sub >= row.desc.count)) {
        return -1;
    }
    const std::size_t record = block.records > 0 ? block.at + static_cast<std::size_t>(index) * block.stride : block.at;
    return static_cast<std::ptrdiff_t>(record + row.offset + (block.elements ? static_cast<std::size_t>(sub) : 0));
}

// Every member of the block's every record to its descriptor default.
void DefaultBlock(SZKT70Image& image, int number) noexcept
{
    const SBlock block = BlockOf(number);
    // A block without records still runs once, for its single record.
    const int records = std::max(block.records, 1);
    for (std::size_t p = 0; p < block.rows.size(); ++p) {
        const SRow& row = block.rows[p];
        const int elements = block.elements ? row.desc.count : 1;
        for (int r = 0; r < records; ++r) {
            for (int e = 0; e < elements; ++e) {
                const std::ptrdiff_t at = MemberOffset(block, r, e, static_cast<int>(p));
                // The offset cannot be -1 here, because r, e and p stay inside the limits
                // MemberOffset checks.
                SetTypedValue(&row.desc, image.data() + at, row.desc.defaultValue);
            }
        }
    }
}

// Zero-filled until GetCurZKT70PrmRW builds the store, which writes the defaults into both images.
std::array<SZKT70Image, kUnitCount> g_images{};
std::unique_ptr<CPrmNotifier32> g_notifier;

} // namespace

bool ResolveZKT70Member(SZKT70Image& image, prm::Address address, SPrmResolved& resolved) noexcept
{
    // The mask drops bit 31, so both units resolve to the same offsets; block 5, index 3, sub 2,
    // parameter 6 gives 257 + 3 * 43 + 23 + 2 = 411.
    const int number = static_cast<int>(address >> 24 & 0x7F);
    const SBlock block = BlockOf(number);
    const int param = static_cast<int>(address & 0xFF);
    const std::ptrdiff_t at = MemberOffset(block, static_cast<int>(address >> 16 & 0xFF),
                                           static_cast<int>(address >> 8 & 0xFF), param);
    if (at < 0) {
        return false;
    }
    // The descriptor points into a static row table, so it outlives `block`, which is only a local
    // copy.
    resolved = {address, image.data() + at, &block.rows[static_cast<std::size_t>(param)].desc};
    return true;
}

void DefaultZKT70Image(SZKT70Image& image) noexcept
{
    // The zero fill covers the bytes that no row names, such as the title area.
    image.fill(0);
    DefaultBlock(image, kBlockUnitFlag);
    // sizeof minus 1 leaves the terminator out, so the title fills offsets 1 to 16 and ends right
    // before kMergePatchAt.
    std::memcpy(image.data() + kTitleAt, kTitle, sizeof(kTitle) - 1);
    DefaultBlock(image, kBlockMergePatch);
    // Runs after the row defaults so it wins. Record i takes port i / 8 + 1 and channel i % 8,
    // e.g. record 13 gets port 2, channel 5. Records 32 to 39 keep port 1 and kUnassigned.
    for (int i = 0; i < 32; ++i) {
        image[kMergePatchAt + 2 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i / 8 + 1);
        image[kMergePatchAt + 2 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(i % 8);
    }
    DefaultBlock(image, kBlockOutputPatch);
    for (std::size_t port = 0; port < kDevicePorts; ++port) {
        for (std::size_t c = 0; c < kPortChannels; ++c) {
            // Channel c of every device port is patched straight to c.
            image[kOutputPatchAt + port * kPortChannels + c] = static_cast<std::uint8_t>(c);
        }
    }
    DefaultBlock(image, kBlockPortInfo);
    DefaultBlock(image, kBlockChannelFlags);
    DefaultBlock(image, kBlockSelfInfo);
    DefaultBlock(image, kBlockLevels);
}

bool CZKT70PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    return m_image != nullptr && ResolveZKT70Member(*m_image, address, resolved);
}

CEveryZKT70PrmRW::CEveryZKT70PrmRW(SZKT70Image* images, int count) noexcept : m_images(images), m_count(count)
{
    // Every image is overwritten, so any contents held before construction are lost.
    for (int unit = 0; unit < m_count; ++unit) {
        DefaultZKT70Image(m_images[unit]);
    }
}

bool CEveryZKT70PrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    SZKT70Image* image = GetUnitImage(UnitOf(address));
    if (image == nullptr) {
        return false;
    }
    // A temporary view over the chosen unit's image; the resolved pointer refers into that image,
    // not into the view.
    CZKT70PrmRW view(image);
    return view.Resolve(address, resolved);
}

void CEveryZKT70PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t /*value*/) { SendValue(resolved.address); }

void CEveryZKT70PrmRW::OnAllChanged() { SendAll(); }

SZKT70Image* CEveryZKT70PrmRW::GetUnitImage(int unit) noexcept
{
    // A null image array or a unit outside 0 to count - 1 resolves nothing.
    return unit >= 0 && unit < m_count && m_images != nullptr ? m_images + unit : nullptr;
}

void CEveryZKT70PrmRW::ResetUnit(int unit)
{
    if (SZKT70Image* image = GetUnitImage(unit)) {
        DefaultZKT70Image(*image);
        // The whole image changed, so everything is reported, not one address.
        OnAllChanged();
    }
}

void CRemoteZKT70PrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    // Without a started notifier only the base step runs.
    if (CPrmNotifier* notifier = GetZKT70PrmNotifier()) {
        notifier->MarkChanged(resolved.address);
    }
    CEveryZKT70PrmRW::OnChanged(resolved, value);
}

void CRemoteZKT70PrmRW::OnAllChanged()
{
    if (CPrmNotifier* notifier = GetZKT70PrmNotifier()) {
        notifier->MarkAllChanged();
    }
    CEveryZKT70PrmRW::OnAllChanged();
}

CCurZKT70PrmRW& GetCurZKT70PrmRW() noexcept
{
    // Built on first call, and building it writes the defaults into both images.
    static CCurZKT70PrmRW store(g_images.data(), kUnitCount);
    return store;
}

CPrmNotifier* GetZKT70PrmNotifier() noexcept { return g_notifier.get(); }

void StartZKT70Notifier(CPeriodicalService* service)
{
    g_notifier = std::make_unique<CPrmNotifier32>(service);
    SetZiraRefreshNotifier(g_notifier.get());
}

void StopZKT70Notifier() noexcept
{
    // The refresh notifier is cleared only when it is still this one, so one installed elsewhere
    // is left in place.
    if (GetZiraRefreshNotifier() == g_notifier.get()) SetZiraRefreshNotifier(nullptr);
    g_notifier.reset();
}

// ---- listeners ----

CPrmListenerZKT70::CPrmListenerZKT70(CHMIPane* pane) noexcept : CPrmListener(pane)
{
    // Takes whatever notifier exists now; it is not updated if the notifier is started later.
    SetNotifier(GetZKT70PrmNotifier());
}

CPrmListenerZKT70::CPrmListenerZKT70(CPrmListener* handler) noexcept : CPrmListener(handler)
{
    SetNotifier(GetZKT70PrmNotifier());
}

CPrmRW& CPrmListenerZKT70::GetStore() { return GetCurZKT70PrmRW(); }

CPrmListenerZKT70NameBase::CPrmListenerZKT70NameBase(CHMIPane* pane) noexcept
    : CPrmListenerName(kLength, kStep, pane)
{
    SetNotifier(GetZKT70PrmNotifier());
}

CPrmRW& CPrmListenerZKT70NameBase::GetStore() { return GetCurZKT70PrmRW(); }

int CPrmListenerZKT70NameBase::CopyName(char* buffer, int n)
{
    (void)RefreshName();
    const std::string& name = GetText();
    const int size = static_cast<int>(name.size());
    // n = 20 for a 16-character name copies 16, and n = -1 copies all of it.
    const int count = n < 0 || n > size ? size : n;
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(count));
    return count;
}

CPrmListenerZKT70PortDev::CPrmListenerZKT70PortDev(CHMIPane* pane) noexcept
    : CPrmListenerZKT70NameBase(pane), m_model(static_cast<CPrmListener*>(this)), m_named(static_cast<CPrmListener*>(this))
{
}

bool CPrmListenerZKT70PortDev::RefreshCache()
{
    const prm::Address own = GetAddress();
    if (own != prm::kNoAddress) {
        // Keeps only the unit bit and the index, then adds block 5 and the model or flag
        // parameter; a name bound to port 2 thus yields port 2's model and flag.
        const prm::Address record = own & (kUnitBit | 0x00FF0000u);
        (void)m_model.BindAddress(record | prm::MakeAddress(kBlockPortInfo, 0, 0, kPortModel));
        (void)m_named.BindAddress(record | prm::MakeAddress(kBlockPortInfo, 0, 0, kPortNamed));
    }
    return RefreshName();
}

void CPrmListenerZKT70PortDev::Notify(CPrmListener& /*from*/) { OnValueChanged(); }

void BindPortDevice(CPrmListenerZKT70PortDev& listener, int unit, int port)
{
    (void)listener.BindAddress(Address(unit, kBlockPortInfo, port, 0, kPortName));
}

bool FillModelInfo(CPrmListenerZKT70PortDev& listener, CZiraModelInfo* info)
{
    if (info == nullptr) {
        return false;
    }
    std::array<char, CPrmListenerZKT70NameBase::kLength> name{};
    (void)listener.CopyName(name.data(), static_cast<int>(name.size()));
    // The model index and the name flag come from the two side listeners' caches.
    info->SetModelIndex(listener.GetModelListener().GetCache());
    info->SetReportedName(listener.GetNamedListener().GetCache() != 0, name.data());
    return true;
}

/*
 * Backs the test settings with a byte image of their own. Resolve maps an address to a place in
 * the image through the descriptor table, and OnChanged reacts to a written value. A write to the
 * preset parameter runs ApplyPreset, which patches each output from the preset's rules and sets
 * the two monitor sources, before the change is marked on the notifier.
 */
#include "console/params/CTestModePrmRW.h"

#include "console/params/CSysPrmRW.h"
#include "console/params/PrmNumbers.h"

namespace {

constexpr int kOutputs = 92;
constexpr std::uint32_t kPatchFlags = 15;
constexpr std::uint32_t kSysFlags = 13;

struct SPresetMonitor {
    std::int32_t a;
    std::int32_t b;
};

// p77 and p78 of each preset; preset 0 asks -1, which the clamped write turns into 0.
constexpr std::array<SPresetMonitor, 7> kPresetMonitor = {{
    {-1, -1}, {148, 149}, {156, 157}, {148, 149}, {68, 69}, {108, 109}, {66, 67},
}};

} // namespace

// The first rule covering o decides: in preset 1, output 40 meets Fixed(40, 108) and gets 108,
// while output 41 falls to the offset rule and gets 41 + 68 = 109.
std::int32_t TestPresetSource(int preset, int o) noexcept
{
    if (o < 0 || o >= kOutputs) {
        return kPresetKeeps;
    }
    using Kind = STestPresetRule::Kind;
    for (const STestPresetRule& rule : TestPresetRules(preset)) {
        if (o < rule.first || o > rule.last) {
            continue;
        }
        switch (rule.kind) {
        case Kind::kFixed:
            return rule.base;
        case Kind::kOffset:
            return o + rule.base;
        case Kind::kCycle12:
            // For preset 3, output 13 gives 148 + 13 % 12 = 149.
            return rule.base + (o - rule.first) % 12;
        case Kind::kAlternate:
            return rule.base + (o - rule.first) % 2;
        }
    }
    return kPresetKeeps;
}

CTestModePrmRW::CTestModePrmRW(CPrmFlagRW* liveMix, CPrmFlagRW* system, CPeriodicalService* service)
    : m_notifier(service), m_liveMix(liveMix), m_system(system)
{
    // Parameter 61 is asked too; it has no place and stays untouched.
    constexpr int kMostValues = 24;
    // Tries sub-indexes 0 to 23 at index 0; Resolve refuses those past a parameter's count, so
    // each existing cell gets its default once.
    for (int p = kFirstParam; p <= kLastParam + 1; ++p) {
        for (int s = 0; s < kMostValues; ++s) {
            SPrmResolved r;
            if (Resolve(prm::MakeAddress(kBlock, 0, s, p), r)) {
                SetResolved(r, r.desc->defaultValue);
            }
        }
    }
}

bool CTestModePrmRW::Resolve(prm::Address address, SPrmResolved& resolved)
{
    const int param = prm::ParamOf(address);
    if (prm::BlockOf(address) != kBlock || param < kFirstParam || param > kLastParam) {
        return false;
    }
    const STestPrmDesc& row = Descriptors()[static_cast<std::size_t>(param - kFirstParam)];
    const int sub = prm::SubIndexOf(address);
    // The index must be below indexCount, which every row sets to 1.
    if (prm::IndexOf(address) >= row.indexCount || sub < 0 || sub >= row.desc.count) {
        return false;
    }
    resolved.address = address;
    // Parameter 53 has offset 27 and stride 2, so sub-index 3 lands at byte 33.
    resolved.member = m_image.data() + row.offset + sub * row.stride;
    resolved.desc = &row.desc;
    return true;
}

void CTestModePrmRW::OnChanged(const SPrmResolved& resolved, std::int32_t value)
{
    if (prm::ParamOf(resolved.address) == kPresetParam) {
        ApplyPreset(value);
    }
    m_notifier.MarkChanged(resolved.address);
}

void CTestModePrmRW::ApplyPreset(int preset)
{
    // Values outside 0 to 6 write nothing.
    if (preset < 0 || preset >= static_cast<int>(kPresetMonitor.size())) {
        return;
    }
    if (m_liveMix != nullptr) {
        for (int o = 0; o < kOutputs; ++o) {
            const std::int32_t source = TestPresetSource(preset, o);
            // Outputs that no rule covers keep their patch.
            if (source != kPresetKeeps) {
                (void)SetPrmWithFlags(*m_liveMix, prm::MakeAddress(prm::kBlockOutPatch, o, 0, 0), source, kPatchFlags);
            }
        }
    }
    if (m_system != nullptr) {
        const SPresetMonitor& monitor = kPresetMonitor[static_cast<std::size_t>(preset)];
        (void)SetPrmWithFlags(*m_system, SysPrmAddress(prm::kSysMonitorSourceA), monitor.a, kSysFlags);
        (void)SetPrmWithFlags(*m_system, SysPrmAddress(prm::kSysMonitorSourceB), monitor.b, kSysFlags);
    }
}

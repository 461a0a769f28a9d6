/*
 * Builds the fixture's stores over one console image and registers them, along with the unit type
 * info and the check notice, through process-wide setters; the destructor clears each setter
 * before the store is freed. Put and PutSys clamp only, while Write uses every flag. The address
 * helpers pass block, index, sub-index and parameter to MakeAddress.
 */
#pragma once

// Fixture of the scene-checker tests: the default console image with the
// current scene store and its sixteen checkers, a system store over the
// image's system record, the effect type tables installed and the
// scene-check notice over a hand-driven service.

#include "PrmTestSupport.h"

#include "console/params/CConsoleModel.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CPrmUnitTypeInfo.h"
#include "console/params/CScenePrmCheckNotifier.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmImageDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

inline void ForgetRememberedSolos()
{
    // The remembered solo state outlives each fixture, so both construction and destruction clear
    // every bitmap and set both key-in channels back to -1.
    SSoloRemembered& r = GetSoloRemembered();
    for (CDataBitMap* m : {&r.ch, &r.main, &r.aux, &r.mtx, &r.dca, &r.gateKeyIn, &r.compKeyIn}) {
        m->ClearAll();
    }
    r.gateKeyInChannel = -1;
    r.compKeyInChannel = -1;
}

class CSceneCheckerFixture : public CPrmModelFixture, public ::testing::Test {
public:
    CSceneCheckerFixture()
    {
        SetPrmUnitTypeInfo(&FxPrmUnitTypeInfo());
        prm::ApplyConsoleImageMode(console.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        // The store's spans point into console, which must outlive cur; it is created only after
        // the image defaults are applied.
        cur = std::make_unique<CCurSceneRW>(prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras());
        // Registration follows creation, and the destructor unregisters before cur.reset(), so no
        // setter is left holding a freed store.
        SetCurrentPrmRW(cur.get());
        SetSysCheckedSceneStore(cur.get());
        SetScenePrmCheckNotifier(&notice);
        ForgetRememberedSolos();
    }
    ~CSceneCheckerFixture() override
    {
        SetScenePrmCheckNotifier(nullptr);
        SetSysCheckedSceneStore(nullptr);
        SetCurrentPrmRW(nullptr);
        cur.reset();
        SetPrmUnitTypeInfo(nullptr);
        SetOnlineStateQuery(nullptr);
        // Tests may change the model word; restoring the default keeps later tests on the default
        // model.
        CConsoleModel::Word() = CConsoleModel::kDefaultWord;
        ForgetRememberedSolos();
    }

    std::uint8_t* Mix() { return console.data() + prm::kImageMixOffset; }
    std::uint8_t* Extras() { return console.data() + prm::kImageMonitorOffset; }
    std::uint8_t* SysRecord() { return console.data() + prm::kImageSysOffset; }
    prm::MixSceneSpan MixSpan() { return prm::MixSceneSpan(Mix(), prm::kMixSceneSize); }

    // Sets a value without asking any checker.
    void Put(prm::Address a, std::int32_t v)
    {
        ASSERT_TRUE(SetPrmWithFlags(*cur, a, v, kPrmFlagClamp)) << std::hex << a;
    }
    void PutSys(int p, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(sys, SysPrmAddress(p), v, kPrmFlagClamp)); }
    // A write as the screens make it: clamp, ask the checkers, forward.
    bool Write(prm::Address a, std::int32_t v) { return SetPrmWithFlags(*cur, a, v, kPrmFlagsAll); }
    std::int32_t Get(prm::Address a) { return cur->Get(a); }
    int SentCount(prm::Address a) const
    {
        int n = 0;
        for (const auto& s : hooks.sent) {
            n += s.first == a ? 1 : 0;
        }
        return n;
    }

    // Member order matters: console comes before sys, whose pointers come from SysRecord(). notice
    // takes the service of the base fixture, which is built first.
    std::vector<std::uint8_t> console = std::vector<std::uint8_t>(prm::kConsoleImageSize);
    std::array<std::uint8_t, prm::kSys2RecordBytes> sys2{};
    CPrmSysPrmRW sys{SysRecord(), sys2.data()};
    std::unique_ptr<CCurSceneRW> cur;
    CScenePrmCheckNotifier notice{&service};
};

// Fx and Geq put the group in the parameter byte and n in the sub-index byte.
constexpr prm::Address Ch(int c, int p, int s = 0) { return prm::MakeAddress(prm::kBlockCh, c, s, p); }
constexpr prm::Address Aux(int a, int p, int s = 0) { return prm::MakeAddress(prm::kBlockAux, a, s, p); }
constexpr prm::Address Main(int m, int p, int s = 0) { return prm::MakeAddress(prm::kBlockMain, m, s, p); }
constexpr prm::Address MainC(int p) { return prm::MakeAddress(prm::kBlockMainC, 0, 0, p); }
constexpr prm::Address Mtx(int m, int p, int s = 0) { return prm::MakeAddress(prm::kBlockMtx, m, s, p); }
constexpr prm::Address Monitor(int p) { return prm::MakeAddress(prm::kBlockMonitor, 0, 0, p); }
constexpr prm::Address MuteGrp(int g, int p, int s = 0) { return prm::MakeAddress(prm::kBlockMuteGrp, g, s, p); }
constexpr prm::Address Dca(int g, int p, int s = 0) { return prm::MakeAddress(prm::kBlockDca, g, s, p); }
constexpr prm::Address Fx(int u, int group, int n = 0) { return prm::MakeAddress(prm::kBlockFx, u, n, group); }
constexpr prm::Address FxAlgo(int u, int n) { return Fx(u, 2, n); }
constexpr prm::Address Geq(int u, int group, int n = 0) { return prm::MakeAddress(prm::kBlockGeq, u, n, group); }
constexpr prm::Address Tempo() { return prm::MakeAddress(prm::kBlockTempo, 0, 0, 0); }

} // namespace test

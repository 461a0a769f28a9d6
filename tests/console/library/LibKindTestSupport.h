#pragma once

// Fixture of the library-kind tests: a formatted library store over memory
// doubles, the current scene store over a default image (all sixteen
// checkers), the system stores over a default system record, and helpers
// to read stored bodies back.

#include "LibTestSupport.h"
#include "tests/console/params/PrmTestSupport.h"

#include "console/library/CLibData.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataStream.h"
#include "console/library/LibChunkIO.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmImageDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace test {

class CLibKindFixture : public ::testing::Test, public CPrmModelFixture {
public:
    CLibKindFixture()
    {
        SetPrmUnitTypeInfo(&FxPrmUnitTypeInfo());
        (void)prm::SetMixImageDefaults(image.data(), kPrmModeDefault);
        (void)prm::ApplySysRecordMode(sys.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        sysStore = std::make_unique<CPrmSysPrmRW>(sys.data(), sys2.data());
        scene = std::make_unique<CCurSceneRW>(Image(), extras.data());
        SetCurrentPrmRW(scene.get());
    }
    ~CLibKindFixture()
    {
        SetCurrentPrmRW(nullptr);
        scene.reset();
        sysStore.reset();
        SetPrmUnitTypeInfo(nullptr);
    }
    CLibKindFixture(const CLibKindFixture&) = delete;
    CLibKindFixture& operator=(const CLibKindFixture&) = delete;

    // The sampling frequency: 1 is 44.1 kHz.
    void SetSamplingFrequency(int value) { (void)sysStore->SetClamped(SysPrmAddress(0), value); }

    // The stored body of entry n (without its padding of 0xFF bytes past `length`).
    std::vector<std::uint8_t> Body(CLibDataInfo& info, int n, std::size_t length = 0)
    {
        std::size_t size = 0;
        const std::uint8_t* body = info.GetEntry(n, &size);
        if (body == nullptr) {
            return {};
        }
        return std::vector<std::uint8_t>(body, body + (length != 0 ? std::min(length, size) : size));
    }

    // The top-level chunk ids of a body in order.
    static std::vector<int> ChunkIds(const std::vector<std::uint8_t>& body)
    {
        std::vector<int> ids;
        std::size_t at = 0;
        while (at + 4 <= body.size() && !(body[at] == 0xFF && body[at + 1] == 0xFF)) {
            ids.push_back(body[at]);
            at += 4 + static_cast<std::size_t>(body[at + 2] << 8 | body[at + 3]);
        }
        return ids;
    }

    std::int32_t Get(prm::Address a) { return scene->Get(a); }
    void Put(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(*scene, a, v, 8)); }

    SLibStoreFixture lib;
    std::array<std::uint8_t, 264> sys{};
    std::array<std::uint8_t, 114> sys2{};
    std::unique_ptr<CPrmSysPrmRW> sysStore;
    std::unique_ptr<CCurSceneRW> scene;
};

[[nodiscard]] inline prm::Address Ch(int n, int p, int s = 0) { return prm::MakeAddress(prm::kBlockCh, n, s, p); }
[[nodiscard]] inline prm::Address Aux(int n, int p, int s = 0) { return prm::MakeAddress(prm::kBlockAux, n, s, p); }

} // namespace test

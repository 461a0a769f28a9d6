#include "console/params/CPrmPlaceCache.h"

#include "console/params/CSysPrmRW.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"
#include "PrmTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// ---- the cache itself ---------------------------------------------------------

TEST(CPrmPlaceCacheTest, HoldsWhatWasPutAndNothingElse)
{
    CPrmPlaceCache cache;
    const SPrmDesc desc{};
    CPrmPlaceCache::SPlace place;
    EXPECT_FALSE(cache.Find(0x04000008, place));
    cache.Put(0x04000008, {&desc, 16});
    cache.Put(0x04000009, {}); // a key that resolves nowhere is held too
    ASSERT_TRUE(cache.Find(0x04000008, place));
    EXPECT_EQ(place.desc, &desc);
    EXPECT_EQ(place.offset, 16);
    ASSERT_TRUE(cache.Find(0x04000009, place));
    EXPECT_EQ(place.desc, nullptr);
    // Key 0 is never held, not even the empty slots' own.
    cache.Put(0, {&desc, 1});
    EXPECT_FALSE(cache.Find(0, place));
}

TEST(CPrmPlaceCacheTest, AKeyTakingAnotherKeysSlotPushesItOut)
{
    // Many keys share the slots: whichever a slot holds last answers,
    // and every other key of that slot is not found (never another's place).
    CPrmPlaceCache cache;
    std::vector<SPrmDesc> descs(4096);
    for (std::uint32_t n = 0; n < descs.size(); ++n) {
        cache.Put(0x17000000 | n, {&descs[n], static_cast<int>(n)});
    }
    int held = 0;
    for (std::uint32_t n = 0; n < descs.size(); ++n) {
        CPrmPlaceCache::SPlace place;
        if (cache.Find(0x17000000 | n, place)) {
            ++held;
            EXPECT_EQ(place.desc, &descs[n]);
            EXPECT_EQ(place.offset, static_cast<int>(n));
        }
    }
    EXPECT_GT(held, 0);
    EXPECT_LE(held, static_cast<int>(CPrmPlaceCache::kSlots));
}

// ---- the stores: the cached Resolve against the search it keeps ----------------

struct SResolved {
    bool ok = false;
    void* member = nullptr;
    const SPrmDesc* desc = nullptr;
    bool operator==(const SResolved&) const = default;
};

SResolved Of(CPrmRW& store, prm::Address address)
{
    SPrmResolved r;
    SResolved out;
    out.ok = store.Resolve(address, r);
    if (out.ok) {
        EXPECT_EQ(r.address, address);
        out.member = r.member;
        out.desc = r.desc;
    }
    return out;
}

// What Resolve gives without the cache: the store's own search of the place,
// over the element or record the address names.
SResolved FromPlace(std::uint8_t* base, const CPrmPlaceCache::SPlace& place)
{
    if (base == nullptr || place.desc == nullptr) {
        return {};
    }
    return {true, base + place.offset, place.desc};
}

// The scene store's search of every address.
SResolved SearchScene(const CSceneRW& store, prm::Address address)
{
    const int block = prm::BlockOf(address);
    if (block <= 0 || block >= 0x14) {
        return {};
    }
    std::uint8_t* element = store.GetElement(block, prm::IndexOf(address));
    if (element == nullptr) {
        return {};
    }
    return FromPlace(element,
                     CSceneRW::FindPlace(block, prm::ParamOf(address), prm::SubIndexOf(address), element));
}

// The system store's search.
SResolved SearchSys(const CSysPrmRW& store, prm::Address address)
{
    if (prm::BlockOf(address) != prm::kBlockSys) {
        return {};
    }
    std::uint8_t* record = prm::ParamOf(address) < 52 ? store.GetRecord() : store.GetRecord2();
    return FromPlace(record, CSysPrmRW::FindPlace(address));
}

// The user store's search.
SResolved SearchUser(const CUsrPrmRW& store, prm::Address address)
{
    if (prm::BlockOf(address) != prm::kBlockUser) {
        return {};
    }
    return FromPlace(store.GetImage(), CUsrPrmRW::FindPlace(address));
}

// Parameter and sub-index bytes: every parameter an address can index, the
// sub-indexes up to past the algorithm capacity, and the negative ones.
std::vector<int> ByteRange()
{
    std::vector<int> bytes;
    for (int b = 0; b <= 0x82; ++b) {
        bytes.push_back(b);
    }
    bytes.push_back(0xFE);
    bytes.push_back(0xFF);
    return bytes;
}

prm::Address AddressOf(int block, int index, int sub, int param)
{
    return static_cast<prm::Address>(block) << 24 | static_cast<prm::Address>(index) << 16 |
           static_cast<prm::Address>(sub) << 8 | static_cast<prm::Address>(param);
}

// Counts the addresses compared, and stops at the first few differences.
template <typename Search>
int CompareAll(CPrmRW& store, const std::vector<int>& blocks, const std::vector<int>& indexes, Search search)
{
    int compared = 0;
    int differences = 0;
    const std::vector<int> bytes = ByteRange();
    for (const int block : blocks) {
        for (const int param : bytes) {
            for (const int sub : bytes) {
                // The index innermost: the same key again, or another port kind.
                for (const int index : indexes) {
                    const prm::Address a = AddressOf(block, index, sub, param);
                    const SResolved expected = search(a);
                    if (Of(store, a) != expected && ++differences <= 5) {
                        ADD_FAILURE() << std::hex << "address " << a;
                    }
                    ++compared;
                }
            }
        }
    }
    return compared;
}

class PlaceCacheStoreTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // Port kind tags and unit types differ between elements, and change
    // between the passes, so a place held for one must not answer another.
    void LayElements(int pass)
    {
        for (const int block : {prm::kBlockInPort, prm::kBlockOutPort}) {
            const prm::SMixSceneBlock* b = prm::FindMixSceneBlock(block);
            for (int e = 0; e < b->count; ++e) {
                image[static_cast<std::size_t>(b->offset + e * b->size)] = static_cast<std::uint8_t>((e + pass) % 5);
            }
        }
        extras[prm::kExtrasInPortOffset] = static_cast<std::uint8_t>(pass + 1);
        const std::array<std::array<std::int16_t, 3>, 4> fxTypes = {{{0, 0, 0}, {12, 1, 2}, {3, 0, 0}, {-1, 0, 0}}};
        const std::array<std::array<std::int16_t, 3>, 4> geqTypes = {{{0, 0, 0}, {12, 0, 1}, {5, 0, 0}, {-1, 0, 0}}};
        for (const int block : {prm::kBlockFx, prm::kBlockGeq}) {
            const prm::SMixSceneBlock* b = prm::FindMixSceneBlock(block);
            const auto& types = block == prm::kBlockFx ? fxTypes : geqTypes;
            for (int e = 0; e < b->count; ++e) {
                const auto& t = types[static_cast<std::size_t>((e + pass) % 4)];
                std::uint8_t* element = image.data() + b->offset + e * b->size;
                std::memcpy(element + 12, &t[0], 2);
                std::memcpy(element + 14, &t[1], 2);
                std::memcpy(element + 126, &t[2], 2);
            }
        }
    }
};

TEST_F(PlaceCacheStoreTest, SceneStoreResolvesEveryAddressAsTheSearchDoes)
{
    CSceneRW store(Image(), extras.data(), prm::PlainSceneChecker);
    std::vector<int> blocks;
    for (int block = 0; block <= 0x14; ++block) {
        blocks.push_back(block);
    }
    const std::vector<int> indexes = {0, 1, 3, 31, 32, 91, prm::kExtrasInPortIndex, 255};
    auto search = [&store](prm::Address a) { return SearchScene(store, a); };
    LayElements(0);
    EXPECT_GT(CompareAll(store, blocks, indexes, search), 0);
    // Other kind tags and unit types in the same elements.
    LayElements(1);
    EXPECT_GT(CompareAll(store, {prm::kBlockInPort, prm::kBlockOutPort, prm::kBlockFx, prm::kBlockGeq}, indexes, search),
              0);
    // Over other records the places stay and the members follow.
    std::array<std::uint8_t, prm::kMixSceneSize> other = image;
    std::array<std::uint8_t, prm::kSceneExtrasSize> otherExtras = extras;
    store.Bind(prm::MixSceneSpan(other), otherExtras.data());
    EXPECT_GT(CompareAll(store, {prm::kBlockInPort, prm::kBlockCh, prm::kBlockFx, prm::kBlockMonitor}, indexes, search), 0);
    store.Bind(prm::MixSceneSpan(other), nullptr);
    EXPECT_GT(CompareAll(store, {prm::kBlockInPort, prm::kBlockMonitor}, indexes, search), 0);
}

TEST_F(PlaceCacheStoreTest, SystemStoreResolvesEveryAddressAsTheSearchDoes)
{
    std::array<std::uint8_t, prm::kSysRecordSize> record{};
    std::array<std::uint8_t, prm::kSys2RecordSize> record2{};
    CSysPrmRW store(record.data(), record2.data());
    auto search = [&store](prm::Address a) { return SearchSys(store, a); };
    const std::vector<int> indexes = {0, 1, 2, 3, 4, 5, 255};
    EXPECT_GT(CompareAll(store, {prm::kBlockSys - 1, prm::kBlockSys}, indexes, search), 0);
    EXPECT_GT(CompareAll(store, {prm::kBlockSys}, indexes, search), 0);
    // A missing second record leaves its parameters without a place.
    std::array<std::uint8_t, prm::kSysRecordSize> otherRecord{};
    store.BindRecords(otherRecord.data(), nullptr);
    EXPECT_GT(CompareAll(store, {prm::kBlockSys}, indexes, search), 0);
}

TEST_F(PlaceCacheStoreTest, UserStoreResolvesEveryAddressAsTheSearchDoes)
{
    std::array<std::uint8_t, CUsrPrmRW::kImageSize> user{};
    CUsrPrmRW store(user.data());
    auto search = [&store](prm::Address a) { return SearchUser(store, a); };
    const std::vector<int> indexes = {0, 1, 255};
    EXPECT_GT(CompareAll(store, {prm::kBlockUser - 1, prm::kBlockUser}, indexes, search), 0);
    EXPECT_GT(CompareAll(store, {prm::kBlockUser}, indexes, search), 0);
    store.Bind(nullptr);
    EXPECT_GT(CompareAll(store, {prm::kBlockUser}, indexes, search), 0);
}

} // namespace

/*
 * Tests the per-model console layout tables. The cases cover which model configuration the model
 * word selects, how many strips and layers each model has, which channel or bus a layer strip
 * reaches, how layer keys move between layers, and which layer LEDs, names and colours result. The
 * fixture points the global user-parameter reader at a copy of the current user template, so
 * user-layer strips read the strip numbers PutSlot writes into that copy. It also installs a
 * recording LED manager and a layer state that tests set directly. The destructor uninstalls all
 * of these and restores the default model word and automatic selection, so each test starts from
 * the same global state.
 */
#include "console/surface/CModelConfig.h"
#include "console/surface/UserStripToTarget.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/params/CConsoleModel.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/runtime/CPeriodicalService.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

namespace {

// Keeps the last state shown for each LED index, so a test can compare the whole map after a call.
class CRecLeds : public CHMILEDManager {
public:
    CRecLeds() : CHMILEDManager(76) {}
    void ShowLedState(int index, int state) override { shown[index] = state; }
    std::map<int, int> shown;
};

// Layer history that tests set directly; -1 in lastUser or lastFixed means no earlier layer of
// that kind, which the first-time USER key case relies on.
class CLayerState : public CUIPanelLayerState {
public:
    int GetCurrentLayer() const override { return current; }
    int GetLastUserPosition() const override { return lastUser; }
    int GetLastFixedLayer() const override { return lastFixed; }
    int current = 0;
    int lastUser = -1;
    int lastFixed = -1;
};

class CModelConfigTest : public testing::Test {
protected:
    // user is built over image, which is declared above it and so is already zero-initialised; the
    // template copy then fills it before the reader is installed globally.
    CModelConfigTest() : user(image.data())
    {
        StartPrmNotifiers(&service);
        std::memcpy(image.data(), CurrentUserTemplate().data(), image.size());
        SetUsrPrmRW(&user);
        SetCurrentLEDManager(&leds);
        SetPanelLayerState(&layers);
    }
    ~CModelConfigTest() override
    {
        SetPanelLayerState(nullptr);
        SetCurrentLEDManager(nullptr);
        SetUsrPrmRW(nullptr);
        StopPrmNotifiers();
        // Selection 0 picks by model word, so the word is restored first and the default model's
        // configuration is selected again for the next test.
        CConsoleModel::Word() = CConsoleModel::kDefaultWord;
        SelectModelConfig(0);
    }
    // Writes a user strip number into a slot of the user block (slot in the third field, parameter
    // 0x0F). An out-of-range number fails the test, but ASSERT only returns from this helper, so
    // the calling test keeps running.
    void PutSlot(int slot, int number)
    {
        ASSERT_TRUE(user.SetIfInRange(prm::MakeAddress(prm::kBlockUser, 0, slot, 0x0F), number, 0));
    }

    CHMIPeriodicalService service{false, true};
    std::array<std::uint8_t, prm::kUserImageSize> image{};
    CUsrPrmRW user;
    CRecLeds leds;
    CLayerState layers;
};

TEST_F(CModelConfigTest, SelectionFollowsTheModelCode)
{
    // Argument 0 selects from the model word: 0x1000 gives ZKT58JTX, while 0x0000, 0x2000 and
    // 0x5000 all give ZKT52.
    CConsoleModel::Word() = 0x1000;
    SelectModelConfig(0);
    EXPECT_EQ(&GetModelConfig(), &ModelConfigZKT58JTX());
    for (const std::uint32_t word : {0x0000u, 0x2000u, 0x5000u}) {
        CConsoleModel::Word() = word;
        SelectModelConfig(0);
        EXPECT_EQ(&GetModelConfig(), &ModelConfigZKT52());
    }
    // A nonzero argument overrides the word: 2 gives ZKT58JTX and 1 gives ZKT52, even with the
    // word still at 0x5000.
    SelectModelConfig(2);
    EXPECT_EQ(&GetModelConfig(), &ModelConfigZKT58JTX());
    SelectModelConfig(1);
    EXPECT_EQ(&GetModelConfig(), &ModelConfigZKT52());
}

TEST_F(CModelConfigTest, PerModelCounts)
{
    struct SCase {
        const CModelConfig* plan;
        int strips, count, layers, meterKind, constant, firstUser;
    };
    // Each row lists strips per layer, total strips (one more, for the main strip), layer count,
    // meter view kind, model constant and first user layer.
    const SCase cases[] = {
        {&ModelConfigZKT52(), 16, 17, 5, 3, 3, 3},
        {&ModelConfigZKT58JTX(), 24, 25, 6, 2, 2, 3},
        {&ModelConfigZKT64(), 24, 25, 6, 0, 1, 3},
        {&ModelConfigZKT58(), 12, 13, 12, 1, 2, 6},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.strips);
        EXPECT_EQ(c.plan->GetStripsPerLayer(), c.strips);
        EXPECT_EQ(c.plan->GetStripCount(), c.count);
        // The main strip comes last: its index equals strips per layer, for example strip 16 of
        // ZKT52's 17.
        EXPECT_EQ(c.plan->GetMainStripIndex(), c.strips);
        EXPECT_EQ(c.plan->GetLayerCount(), c.layers);
        EXPECT_EQ(c.plan->GetMeterLayerViewKind(), c.meterKind);
        EXPECT_EQ(c.plan->GetModelConstant(), c.constant);
        EXPECT_FALSE(c.plan->IsUserLayer(c.firstUser - 1));
        EXPECT_TRUE(c.plan->IsUserLayer(c.firstUser));
        // One past the last layer wraps to layer 0.
        EXPECT_EQ(c.plan->NormalizeLayer(c.layers), 0);
    }
    EXPECT_EQ(ModelConfigZKT52().NormalizeLayer(4), 4);
    EXPECT_EQ(ModelConfigZKT64().NormalizeLayer(4), 1);
    EXPECT_EQ(ModelConfigZKT58().NormalizeLayer(8), 2);
    EXPECT_EQ(ModelConfigZKT52().GetLayerStripKind(2), 5);
    EXPECT_EQ(ModelConfigZKT52().GetLayerStripKind(-1), 4);
    EXPECT_EQ(ModelConfigZKT58JTX().GetLayerStripKind(2), 2);
    EXPECT_EQ(ModelConfigZKT58JTX().GetLayerStripKind(0), 1);
    EXPECT_TRUE(ModelConfigZKT58().IsBusLayer(5));
    EXPECT_FALSE(ModelConfigZKT58().IsBusLayer(2));
}

TEST_F(CModelConfigTest, Kq52PlanAndKeys)
{
    const CModelConfig& plan = ModelConfigZKT52();
    // Keys 1408 to 1412 select layers 0 to 4; bit 0x1000 in the key is ignored, and 1413 selects
    // no layer (-1).
    EXPECT_EQ(plan.GetLayerOfKey(1408), 0);
    EXPECT_EQ(plan.GetLayerOfKey(1412), 4);
    EXPECT_EQ(plan.GetLayerOfKey(0x1000 | 1412), 4);
    EXPECT_EQ(plan.GetLayerOfKey(1413), -1);
    // Layer 0 maps strip n to channel n, and layer 1 to channel n + 16, so strip 15 gives channel
    // 31.
    EXPECT_EQ(plan.GetLayerTarget(0, 5), CTargetCh(0, 5));
    EXPECT_EQ(plan.GetLayerTarget(1, 15), CTargetCh(0, 31));
    // Layer 2 mixes kinds: strip 7 is kind 1 index 7, strips 8 to 11 are kind 5 indices 0 to 3,
    // and strip 12 starts kind 3.
    EXPECT_EQ(plan.GetLayerTarget(2, 7), CTargetCh(1, 7));
    EXPECT_EQ(plan.GetLayerTarget(2, 11), CTargetCh(5, 3));
    EXPECT_EQ(plan.GetLayerTarget(2, 12), CTargetCh(3, 0));
    EXPECT_EQ(plan.GetLayerTarget(2, 16).GetKind(), -1); // the main strip is on no layer
    // Layer 5 is past ZKT52's five layers, so it has no targets.
    EXPECT_EQ(plan.GetLayerTarget(5, 0).GetKind(), -1);
    const int colours[] = {48, 49, 50, 51, 49, 51};
    for (int layer = 0; layer < 6; ++layer) {
        EXPECT_EQ(plan.GetLayerColor(layer), colours[layer]);
    }
}

TEST_F(CModelConfigTest, UserSlotsNameTheirStrips)
{
    const CModelConfig& plan = ModelConfigZKT52();
    // Layer 3 strips 0 to 4 read slots 0 to 4, and layer 4 strip 0 reads slot 16, since each user
    // layer spans 16 slots on this model.
    PutSlot(0, 33);
    PutSlot(1, 34);
    PutSlot(2, 35);
    PutSlot(3, 46);
    PutSlot(4, 50);
    PutSlot(16, 7);
    // Slot 0 holds 33, which UserStripToTarget maps to no strip, so this strip is empty.
    EXPECT_EQ(plan.GetLayerTarget(3, 0).GetKind(), -1);
    EXPECT_EQ(plan.GetLayerTarget(3, 1), CTargetCh(6, 0));
    EXPECT_EQ(plan.GetLayerTarget(3, 2), CTargetCh(1, 0));
    EXPECT_EQ(plan.GetLayerTarget(3, 3), CTargetCh(5, 3));
    EXPECT_EQ(plan.GetLayerTarget(3, 4), CTargetCh(3, 3));
    EXPECT_EQ(plan.GetLayerTarget(4, 0), CTargetCh(0, 7));
}

TEST_F(CModelConfigTest, UserStripNumbers)
{
    struct SCase {
        int number, kind, index;
    };
    // The rows check the ends of each number range. 0 to 31 are kind 0 with the same index, 32 and
    // 33 are empty, 34 is kind 6, 35 to 42 are kind 1, 43 to 46 kind 5 and 47 to 50 kind 3.
    // Negatives and 51 are empty.
    const SCase cases[] = {{-5, -1, -1}, {-1, -1, -1}, {0, 0, 0}, {31, 0, 31}, {32, -1, -1}, {33, -1, -1},
                           {34, 6, 0},   {35, 1, 0},   {42, 1, 7}, {43, 5, 0}, {46, 5, 3},   {47, 3, 0},
                           {50, 3, 3},   {51, -1, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.number);
        const CTargetCh t = UserStripToTarget(c.number);
        EXPECT_EQ(t.GetKind(), c.kind);
        // The index is checked only for non-empty targets.
        if (c.kind >= 0) {
            EXPECT_EQ(t.GetIndex(), c.index);
        }
    }
}

TEST_F(CModelConfigTest, Kq58SlotsBeyondTheParameterAreEmpty)
{
    const CModelConfig& plan = ModelConfigZKT58JTX();
    PutSlot(7, 4);
    // Layer 3 strip 7 reads slot 7. Each user layer here spans 24 slots, so layer 4 strip 8 reads
    // slot 32 and layer 5 strip 23 reads slot (5 - 3) * 24 + 23 = 71.
    EXPECT_EQ(plan.GetLayerTarget(3, 7), CTargetCh(0, 4));
    // Slots 32 and up do not exist: empty strips, not CH 1.
    EXPECT_EQ(plan.GetLayerTarget(4, 8).GetKind(), -1);
    EXPECT_EQ(plan.GetLayerTarget(5, 23).GetKind(), -1);
    // Channels and buses the model does not have are empty too.
    EXPECT_EQ(plan.GetLayerTarget(1, 7), CTargetCh(0, 31));
    // Layer 1 adds 24 to the strip: strip 7 is channel 31, and strip 8 would be 32.
    EXPECT_EQ(plan.GetLayerTarget(1, 8).GetKind(), -1);
    // On layer 2, strips 16 to 19 are kind 3 indices 0 to 3, while strips 20 and 8 are empty.
    EXPECT_EQ(plan.GetLayerTarget(2, 16), CTargetCh(3, 0));
    EXPECT_EQ(plan.GetLayerTarget(2, 19), CTargetCh(3, 3));
    EXPECT_EQ(plan.GetLayerTarget(2, 20).GetKind(), -1);
    EXPECT_EQ(plan.GetLayerTarget(2, 8).GetKind(), -1);
}

TEST_F(CModelConfigTest, Kq58UserKeyGoesBetweenTheLastLayersOfEachKind)
{
    const CModelConfig& plan = ModelConfigZKT58JTX();
    // From fixed layer 1 with no user layer visited, key 1411 goes to the first user layer, 3.
    // With lastUser 2 it goes to user position 2 counted from layer 3, which is 5.
    layers.current = 1;
    EXPECT_EQ(plan.GetLayerOfKey(1411), 3); // the first time
    layers.lastUser = 2;
    EXPECT_EQ(plan.GetLayerOfKey(1411), 5);
    EXPECT_EQ(plan.GetLayerOfKey(1409), 1);
    // From user layer 5, key 1411 returns to the last fixed layer, 1, or to layer 0 when lastFixed
    // is -1.
    layers.current = 5;
    layers.lastFixed = 1;
    EXPECT_EQ(plan.GetLayerOfKey(1411), 1);
    EXPECT_EQ(plan.GetLayerOfKey(1409), 4);
    layers.lastFixed = -1;
    EXPECT_EQ(plan.GetLayerOfKey(1411), 0);
    EXPECT_EQ(plan.GetLayerOfKey(1412), -1);

    // ZKT58 keeps its own key table, with its first user layer at 6.
    const CModelConfig& zkt58 = ModelConfigZKT58();
    layers.current = 0;
    layers.lastUser = -1;
    EXPECT_EQ(zkt58.GetLayerOfKey(1414), 5);
    EXPECT_EQ(zkt58.GetLayerOfKey(1411), 6);
    layers.current = 7;
    EXPECT_EQ(zkt58.GetLayerOfKey(1412), 9);
}

TEST_F(CModelConfigTest, LayerLeds)
{
    // ZKT52 uses LEDs 23 to 27, one per layer 0 to 4, and only the shown layer's LED is 1.
    ModelConfigZKT52().ShowLayerLeds(2);
    EXPECT_EQ(leds.shown, (std::map<int, int>{{23, 0}, {24, 0}, {25, 1}, {26, 0}, {27, 0}}));
    leds.shown.clear();
    ModelConfigZKT52().ShowLayerLeds(0);
    EXPECT_EQ(leds.shown[23], 1);
    leds.shown.clear();
    // Layer 4 is user position 1 here, so LED 23 + 1 = 24 blinks (state 2) together with LED 26.
    ModelConfigZKT58JTX().ShowLayerLeds(4);
    // A user layer blinks the key at its position and the USER key.
    EXPECT_EQ(leds.shown, (std::map<int, int>{{26, 2}, {23, 0}, {24, 2}, {25, 0}}));
    leds.shown.clear();
    ModelConfigZKT58JTX().ShowLayerLeds(0);
    EXPECT_EQ(leds.shown, (std::map<int, int>{{26, 0}, {23, 1}, {24, 0}, {25, 0}}));
    leds.shown.clear();
    // Layers 6 and 9 lie past ZKT52's layers and layer 4 is a ZKT58JTX user layer; none of these
    // calls sets an LED.
    ModelConfigZKT52().SetLayerKeyLed(6, 1);
    ModelConfigZKT52().SetLayerKeyLed(9, 1);
    ModelConfigZKT58JTX().SetLayerKeyLed(4, 1);
    EXPECT_TRUE(leds.shown.empty());
}

TEST_F(CModelConfigTest, LayerNamesAndColours)
{
    struct SCase {
        const CModelConfig* plan;
        int layer, mode;
        const char* name;
    };
    // Layer 2's name depends on mode, and ZKT58JTX orders the modes differently from ZKT52 and
    // ZKT64.
    const SCase cases[] = {
        {&ModelConfigZKT52(), 0, 0, "CH"},      {&ModelConfigZKT52(), 2, 0, "AUX"},
        {&ModelConfigZKT52(), 2, 1, "MTX"},     {&ModelConfigZKT52(), 2, 2, "DCA"},
        {&ModelConfigZKT52(), 2, 3, "keep"},    {&ModelConfigZKT52(), 4, 0, "USER"},
        {&ModelConfigZKT52(), 7, 0, "keep"},    {&ModelConfigZKT58JTX(), 2, 1, "DCA"},
        {&ModelConfigZKT58JTX(), 2, 2, "AUX"},  {&ModelConfigZKT64(), 2, 2, "DCA"},
        {&ModelConfigZKT64(), 2, 1, "AUX"},     {&ModelConfigZKT58(), 3, 0, "CH"},
        {&ModelConfigZKT58(), 5, 0, "AUX"},     {&ModelConfigZKT58(), 11, 0, "USER"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.layer) + " " + std::to_string(c.mode));
        // out is preloaded with "keep", so rows expecting it check that GetLayerName leaves out
        // untouched, as for ZKT52 layer 2 mode 3 and layer 7.
        std::string out = "keep";
        c.plan->GetLayerName(c.layer, c.mode, out);
        EXPECT_EQ(out, c.name);
    }
    EXPECT_EQ(ModelConfigZKT64().GetLayerColor(3), 51);
    EXPECT_EQ(ModelConfigZKT58().GetLayerColor(3), 49);
    EXPECT_EQ(ModelConfigZKT58().GetLayerColor(5), 50);
    EXPECT_EQ(ModelConfigZKT58().GetLayerColor(6), 51);
}

} // namespace

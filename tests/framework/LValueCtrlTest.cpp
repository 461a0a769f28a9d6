/*
 * Tests value controls and the owners that listen to them. A control holds a clamped integer in
 * its own storage or in given bytes. SetValue clamps to the range, reports any excess to every
 * listener as an overflow, and calls the callbacks only when the stored value changes; Assign
 * clamps without overflow or callbacks and tells listeners through OnValueSet. A stepper converts
 * between stored raw values and shown values. Owners can build their control from a pane script,
 * and LPrmRW resolves parameter ids to handles for clamped gets and sets.
 */
#include "framework/LValueCtrl.h"

#include "framework/LPaneScript.h"
#include "framework/LPrmRW.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Records what a control tells it.
class RecordingOwner : public LValueCtrlOwner {
public:
    void OnValueSet() override { ++set; }
    void OnOverflow(int32_t amount) override { overflows.push_back(amount); }
    int set = 0;
    std::vector<int32_t> overflows;
};

struct LValueCtrlTest : ::testing::Test {
    // A 16-bit control over the range 0 to 10 in its own storage.
    LValueCtrlShort ctrl{0, 10};
    std::vector<int32_t> callbacks;
    std::vector<int32_t> primaryValues;

    void SetUp() override
    {
        ctrl.SetCallback([this](LValueCtrl&, int32_t v) { callbacks.push_back(v); });
    }
};

TEST_F(LValueCtrlTest, OwnStorageStartsAtTheMinimum)
{
    LValueCtrlChar chars(-3, 5);
    EXPECT_EQ(chars.GetValue(0), -3);
    EXPECT_EQ(ctrl.GetValue(0), 0);
    EXPECT_EQ(ctrl.GetId(), -1);
}

TEST_F(LValueCtrlTest, SetValueClampsAndReportsOverflowToEveryListener)
{
    RecordingOwner a, b;
    a.Attach(ctrl);
    b.Attach(ctrl);
    ctrl.SetPrimaryListener(&a);
    a.SetCallback([this](LValueCtrlOwner&, int32_t v) { primaryValues.push_back(v); });

    // 13 clamps to 10; the excess of 3 goes to each listener, and both the control's callback and
    // the primary listener's callback get the new value.
    EXPECT_EQ(ctrl.SetValue(13), 10);
    EXPECT_EQ(ctrl.GetValue(0), 10);
    EXPECT_EQ(a.overflows, (std::vector<int32_t>{3}));
    EXPECT_EQ(b.overflows, (std::vector<int32_t>{3}));
    EXPECT_EQ(callbacks, (std::vector<int32_t>{10}));
    EXPECT_EQ(primaryValues, (std::vector<int32_t>{10}));

    // Already at the maximum: overflow again, but no change and no callback.
    EXPECT_EQ(ctrl.SetValue(12), 10);
    EXPECT_EQ(a.overflows, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(callbacks.size(), 1u);

    EXPECT_EQ(ctrl.SetValue(-4), 0);
    // Below the minimum, the overflow is the value minus the minimum: -4 - 0 = -4.
    EXPECT_EQ(b.overflows.back(), -4);
    EXPECT_EQ(callbacks.back(), 0);
}

TEST_F(LValueCtrlTest, AssignTellsListenersOnlyOfAChange)
{
    RecordingOwner a, b;
    a.Attach(ctrl);
    b.Attach(ctrl);
    // Assigning the current value tells no one.
    ctrl.Assign(0);
    EXPECT_EQ(a.set, 0);
    ctrl.Assign(20);
    // 20 clamps to 10, with OnValueSet for each listener but no overflow or callback.
    EXPECT_EQ(ctrl.GetValue(0), 10);
    EXPECT_EQ(a.set, 1);
    EXPECT_EQ(b.set, 1);
    EXPECT_TRUE(a.overflows.empty());
    EXPECT_TRUE(callbacks.empty());
}

TEST_F(LValueCtrlTest, IndexWordCountsBytesAndElementsCountElements)
{
    std::array<std::byte, 8> data{};
    for (size_t i = 0; i < data.size(); ++i) data[i] = std::byte(i + 1);
    const int32_t index = 2;
    LValueCtrlChar chars(-128, 127, data);
    // The index word offsets the start in bytes, so chars read from data + 2: element 0 is 3 and
    // element 1 is 4.
    chars.SetIndexWord(&index);
    EXPECT_EQ(chars.GetRaw(0), 3);
    EXPECT_EQ(chars.GetRaw(1), 4);
    LValueCtrlShort shorts(-32768, 32767, data);
    shorts.SetIndexWord(&index);
    // The shorts also start at data + 2 and step 2 bytes per element, read little-endian from
    // bytes 3 and 4; element 3 would need bytes 8 and 9, past the 8 bytes, and reads 0.
    EXPECT_EQ(shorts.GetRaw(0), 0x0403); // from data + 2, not data + 4
    EXPECT_EQ(shorts.GetRaw(1), 0x0605);
    EXPECT_EQ(shorts.GetRaw(3), 0);      // past the data
    // -2 is written little-endian as FE FF into bytes 2 and 3.
    shorts.SetRaw(-2);
    EXPECT_EQ(data[2], std::byte(0xFE));
    EXPECT_EQ(data[3], std::byte(0xFF));
}

TEST_F(LValueCtrlTest, AddValueTruncatesTowardZero)
{
    ctrl.SetValue(3);
    // 3 - 0.5 = 2.5 truncates to 2, and 2 + 1.9 = 3.9 truncates to 3.
    EXPECT_TRUE(ctrl.AddValue(-0.5));
    EXPECT_EQ(ctrl.GetValue(0), 2);
    EXPECT_TRUE(ctrl.AddValue(1.9));
    EXPECT_EQ(ctrl.GetValue(0), 3);
}

TEST_F(LValueCtrlTest, StepperConvertsBetweenStoredAndShown)
{
    struct Times10 : LValueStepper {
        int32_t ToValue(int32_t raw) const override { return raw * 10; }
        int32_t ToRaw(int32_t value) const override { return value / 10; }
    } stepper;
    ctrl.SetStepper(&stepper);
    int32_t min = 0, max = 0;
    ctrl.GetRange(min, max);
    // The raw maximum of 10 shows as 100, while the raw range stays 0 to 10.
    EXPECT_EQ(max, 100);
    ctrl.SetValue(70);
    EXPECT_EQ(ctrl.GetRaw(0), 7);
    EXPECT_EQ(ctrl.GetValue(0), 70);
    // Step works in shown units: 70 + 10 = 80, stored as 8.
    stepper.Step(ctrl, 10);
    EXPECT_EQ(ctrl.GetValue(0), 80);
    ctrl.GetRawRange(min, max);
    EXPECT_EQ(max, 10);
}

TEST_F(LValueCtrlTest, ListenersLeaveWhenDestroyedOrRemoved)
{
    auto a = std::make_unique<RecordingOwner>();
    RecordingOwner b;
    a->Attach(ctrl);
    b.Attach(ctrl);
    ctrl.SetPrimaryListener(&b);
    EXPECT_EQ(ctrl.CountListeners(), 2);
    // Destroying an owner detaches it from its control.
    a.reset();
    EXPECT_EQ(ctrl.CountListeners(), 1);
    ctrl.RemoveListener(&b);
    EXPECT_EQ(ctrl.CountListeners(), 0);
    // Removing the primary listener also clears the primary.
    EXPECT_EQ(ctrl.GetPrimaryListener(), nullptr);
    // Attaching moves an owner from one control to the other.
    LValueCtrlShort other(0, 5);
    b.Attach(ctrl);
    // An owner listens to one control at a time, so attaching to other leaves ctrl.
    b.Attach(other);
    EXPECT_EQ(ctrl.CountListeners(), 0);
    EXPECT_EQ(other.CountListeners(), 1);
}

TEST_F(LValueCtrlTest, AnOwnerWithoutControlShowsTheDummy)
{
    RecordingOwner owner;
    EXPECT_EQ(&owner.GetCurrentCtrl(), &LValueCtrlDummy::Get());
    EXPECT_EQ(owner.SetValue(5), 0);
    EXPECT_EQ(owner.GetValue(0), 0);
    owner.SetValueOffset(1);
    // The display value is the value plus the offset: 0 + 1 = 1, and later 4 + 1 = 5.
    EXPECT_EQ(owner.GetDisplayValue(), 1);
    {
        LValueCtrlShort shortLived(0, 9);
        owner.Attach(shortLived);
        owner.SetValue(4);
        EXPECT_EQ(owner.GetDisplayValue(), 5);
    }
    // When its control is destroyed, the owner falls back to the shared dummy.
    EXPECT_EQ(&owner.GetCurrentCtrl(), &LValueCtrlDummy::Get());
}

TEST_F(LValueCtrlTest, OwnersReadTheirControlFromAScript)
{
    LPaneScriptRefs refs;
    std::array<std::byte, 2> storage{};
    LPaneScriptBuilder b(refs);
    b.Ctrl(&LValueCtrlShort::Factory).Data({}).I16(0).I16(255);
    b.Ctrl(&LValueCtrlChar::Factory).Data(storage).I8(0).I8(2);
    b.Ctrl(nullptr);
    // Factories and data are written as 32-bit little-endian references, numbered from 1 in order
    // of use and counted separately, with 0 meaning none; the ranges follow as 16-bit or 8-bit
    // values.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0,
                                           2, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    EXPECT_EQ(b.Bytes(), expected);

    LDataStreamPane stream(b.Bytes(), refs);
    RecordingOwner fader, led, none;
    fader.ReadCtrl(stream);
    led.ReadCtrl(stream);
    none.ReadCtrl(stream);
    ASSERT_NE(fader.GetOwnedCtrl(), nullptr);
    EXPECT_EQ(&fader.GetCurrentCtrl(), fader.GetOwnedCtrl());
    // The owner that reads a control becomes that control's primary listener.
    EXPECT_EQ(fader.GetOwnedCtrl()->GetPrimaryListener(), &fader);
    EXPECT_EQ(fader.SetValue(300), 255);
    EXPECT_EQ(led.SetValue(2), 2);
    // led's control writes into the given storage.
    EXPECT_EQ(storage[0], std::byte(2));
    EXPECT_EQ(none.GetOwnedCtrl(), nullptr);
    EXPECT_EQ(&none.GetCurrentCtrl(), &LValueCtrlDummy::Get());
    EXPECT_TRUE(stream.IsSuccess());

    // An unknown control factory leaves no control and fails the stream.
    const uint8_t bad[] = {9, 0, 0, 0};
    LDataStreamPane badStream(bad, refs);
    RecordingOwner lost;
    lost.ReadCtrl(badStream);
    EXPECT_EQ(lost.GetOwnedCtrl(), nullptr);
    EXPECT_TRUE(badStream.IsFailure());
}

TEST(LPrmRWTest, TheGlobalAccessResolvesNothing)
{
    LPrmRW& prm = LPrmRW::GetGlobal();
    // The global access resolves no id, so every call fails and every read gives 0.
    EXPECT_FALSE(prm.Set(1, 5));
    EXPECT_EQ(prm.Get(1), 0);
    EXPECT_EQ(prm.GetDefault(1), 0);
    int32_t min = 7, max = 7;
    EXPECT_FALSE(prm.GetRange(1, min, max));
    std::string text = "x";
    EXPECT_FALSE(prm.GetText(1, text));
    EXPECT_FALSE(prm.Reset(1));
}

TEST(LPrmRWTest, ASubclassClampsAndNotifiesChanges)
{
    struct Store : LPrmRW {
        int32_t value = 5;
        std::vector<int32_t> changes;
        // Only id 1 resolves.
        bool Resolve(int32_t id, Handle& h) override
        {
            h = id;
            return id == 1;
        }
        int32_t GetRaw(Handle) override { return value; }
        int32_t GetDefaultRaw(Handle) override { return 50; }
        bool SetRaw(Handle, int32_t v) override
        {
            value = v;
            return true;
        }
        void GetRawRange(Handle, int32_t& min, int32_t& max) override
        {
            min = 0;
            max = 20;
        }
        void OnChanged(Handle, int32_t v) override { changes.push_back(v); }
    } store;
    EXPECT_TRUE(store.Set(1, 30));
    // 30 clamps to the maximum of 20.
    EXPECT_EQ(store.value, 20);
    EXPECT_TRUE(store.Set(1, 20)); // unchanged: no notification
    EXPECT_EQ(store.changes, (std::vector<int32_t>{20}));
    // GetDefault clamps 50 to 20, while Reset stores the raw default of 50.
    EXPECT_EQ(store.GetDefault(1), 20); // clamped into the range
    EXPECT_TRUE(store.Reset(1));
    EXPECT_EQ(store.value, 50);
    // Id 2 does not resolve, so the set fails.
    EXPECT_FALSE(store.Set(2, 1));
}

} // namespace

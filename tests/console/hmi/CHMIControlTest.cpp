/*
 * Tests value controls that keep one integer in a cell: byte, short, or one bit of a word. The
 * cell is given, owned by the control, or found at an offset from a moving base. A control clamps
 * each set to its range, writes the cell and reports to its holder: every set, a change only when
 * the value differs, and the overshoot past a limit. Locks refuse sets, steppers map raw values to
 * step indexes, and listeners attach to one control at a time. The stream tests build a holder
 * pane and tune its control with commands. They check the exact command bytes against a
 * hand-written CBytes stream, and check that damaged or unknown records fail the build.
 */
#include "console/hmi/CHMIControl.h"

#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "tests/console/hmi/HMITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A holder that records what its control tells it.
class CRecHolder : public CHMICtrlHolder {
public:
    // Each notice is appended in call order, so tests can compare whole sequences.
    void OnChanged(std::int32_t index) override { changes.push_back(index); }
    void OnSetValue(std::int32_t index) override { sets.push_back(index); }
    void OnValueLimit(std::int32_t overshoot) override { limits.push_back(overshoot); }

    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> sets;
    std::vector<std::int32_t> limits;
};

// Stays locked until the test clears locked; OnLocked counts the refused attempts.
class CCountingLock : public CHMICtrlLock {
public:
    [[nodiscard]] bool IsLocked() override { return locked; }
    void OnLocked() override { ++reports; }
    bool locked = true;
    int reports = 0;
};

// Raw values are tenfold the step index.
class CTenStepper : public CHMIValueStepper {
public:
    // Integer division, so raw 25 reads as index 2 and writes back as 20.
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override { return value / 10; }
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override { return index * 10; }
};

// Global because the change callback is a free function. Tests clear it before they use it.
std::vector<std::int32_t> g_callbackValues;
void RecordCallback(CHMIControl* /*control*/, std::int32_t value)
{
    g_callbackValues.push_back(value);
}

struct SSetCase {
    const char* name;
    std::int16_t start;
    std::int32_t set;
    std::int32_t stored;       // index stored back and raw written
    // Zero means no limit notice is expected.
    std::int32_t limit;        // overshoot reported, 0 none
    // True when the stored value differs from start, which is the only case where OnChanged and
    // the callback fire.
    bool changed;
};

TEST(ControlTest, SetValueClampsReportsTheOvershootAndSkipsUnchangedValues)
{
    // Range -2..10. Setting 14 stores 10 with overshoot 14 - 10 = 4. Setting -7 stores -2 with
    // overshoot -7 - (-2) = -5. Setting 11 when the cell is already 10 reports overshoot 1 but no
    // change.
    const SSetCase cases[] = {
        {"inside", 0, 5, 5, 0, true},
        {"above the maximum", 0, 14, 10, 4, true},
        {"below the minimum", 3, -7, -2, -5, true},
        {"the current value again", 7, 7, 7, 0, false},
        {"at the maximum, pushed further", 10, 11, 10, 1, false},
    };
    for (const SSetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecHolder holder;
        std::int16_t cell = c.start;
        // The holder takes ownership through the unique_ptr, and the control writes straight into
        // cell.
        holder.SetControl(std::make_unique<CHMICtrlShort>(&holder, &cell, -2, 10));
        holder.GetControl()->SetChangeCallback(&RecordCallback);
        g_callbackValues.clear();

        std::int32_t v = c.set;
        // v is in and out: SetValue writes the clamped value back into it.
        holder.SetValue(v);

        EXPECT_EQ(v, c.stored);
        EXPECT_EQ(cell, c.stored);
        // OnSetValue receives the requested value, before clamping.
        EXPECT_EQ(holder.sets, std::vector<std::int32_t>{c.set});
        EXPECT_EQ(holder.changes, c.changed ? std::vector<std::int32_t>{c.stored} : std::vector<std::int32_t>{});
        // The change callback fires exactly when OnChanged does, and with the same value.
        EXPECT_EQ(g_callbackValues, holder.changes);
        EXPECT_EQ(holder.limits, c.limit != 0 ? std::vector<std::int32_t>{c.limit} : std::vector<std::int32_t>{});
    }
}

TEST(ControlTest, ALockedControlKeepsItsValueAndReportsOncePerAttempt)
{
    CRecHolder holder;
    std::int8_t cell = 3;
    holder.SetControl(std::make_unique<CHMICtrlChar>(&holder, &cell, 0, 10));
    CCountingLock lock;
    holder.GetControl()->SetLock(&lock);

    // Each refused attempt calls OnLocked once, and none reaches the holder or the cell.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        std::int32_t v = 8;
        holder.SetValue(v);
        EXPECT_EQ(lock.reports, attempt);
    }
    EXPECT_EQ(cell, 3);
    EXPECT_TRUE(holder.sets.empty());
    EXPECT_TRUE(holder.changes.empty());

    // Once unlocked, the same set goes through and no further lock report follows.
    lock.locked = false;
    std::int32_t v = 8;
    holder.SetValue(v);
    EXPECT_EQ(cell, 8);
    EXPECT_EQ(lock.reports, 2);
}

TEST(ControlTest, OwnCellsStartAtTheMinimumAndMissingCellsReadZero)
{
    // Given no cell, the control keeps its own, starting at the minimum (1 here).
    CHMICtrlChar own(nullptr, nullptr, 1, 10);
    EXPECT_EQ(own.GetRaw(), 1);

    // A moving base whose sum with the offset is 0: no cell.
    CHMICtrlShort relative(nullptr, nullptr, 0, 100);
    // With a null address and no base the control has no cell. SetRaw is then dropped and GetRaw
    // reads 0.
    relative.SetValueAddress(nullptr);
    EXPECT_EQ(relative.GetCell(), nullptr);
    relative.SetRaw(5);
    EXPECT_EQ(relative.GetRaw(), 0);

    // A base of moving records: the offset picks the field.
    struct SRecord {
        std::int16_t a;
        std::int16_t b;
    } records[2] = {{1, 2}, {3, 4}};
    std::uintptr_t base = reinterpret_cast<std::uintptr_t>(&records[0]);
    CHMICtrlShort moving(nullptr, nullptr, 0, 100);
    // The address holds the field's offset. The base is read through the pointer on each access,
    // so moving base to records[1] moves the control with it.
    moving.SetValueAddress(reinterpret_cast<void*>(offsetof(SRecord, b)));
    moving.SetValueBase(&base);
    EXPECT_EQ(moving.GetRaw(), 2);
    base = reinterpret_cast<std::uintptr_t>(&records[1]);
    EXPECT_EQ(moving.GetRaw(), 4);
}

TEST(ControlTest, BitControlsReadAndWriteOneBitOfTheirWord)
{
    // 0x05 has bits 0 and 2 set. Setting bit 3 gives 0x0D; clearing bit 0 then gives 0x0C.
    std::uint32_t word = 0x05;
    CHMICtrlBitLong bit3(nullptr, &word, 3);
    EXPECT_EQ(bit3.GetRaw(), 0);
    std::int32_t v = 1;
    bit3.SetValue(v);
    EXPECT_EQ(word, 0x0Du);
    v = 0;
    CHMICtrlBitLong bit0(nullptr, &word, 0);
    bit0.SetValue(v);
    EXPECT_EQ(word, 0x0Cu);

    std::uint8_t byte = 0x80;
    CHMICtrlBitChar bit7(nullptr, &byte, 7);
    EXPECT_EQ(bit7.GetRaw(), 1);
    std::int32_t range[2] = {};
    // A bit control's range is always 0..1.
    bit7.GetRange(range[0], range[1]);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 1);
    v = 5; // clamps to 1: the bit stays set, nothing changes
    bit7.SetValue(v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(byte, 0x80);
}

TEST(ControlTest, ResetToDefaultNeedsADefault)
{
    // With no default set, ResetToDefault returns false and leaves the cell alone.
    std::int16_t cell = 4;
    CHMICtrlShort control(nullptr, &cell, 0, 10);
    EXPECT_FALSE(control.ResetToDefault());
    EXPECT_EQ(cell, 4);
    control.SetDefault(7);
    EXPECT_TRUE(control.ResetToDefault());
    EXPECT_EQ(cell, 7);
}

TEST(ControlTest, SteppersConvertIndexesAndRangesAndHoldersMultiplySteps)
{
    CRecHolder holder;
    std::int16_t cell = 20;
    holder.SetControl(std::make_unique<CHMICtrlShort>(&holder, &cell, 0, 100));
    CTenStepper stepper;
    holder.GetControl()->SetStepper(&stepper);
    // Index 20 / 10 = 2. The step range is the raw range 0..100 divided by ten, giving 0..10.
    EXPECT_EQ(holder.GetValueIndex(), 2);
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    holder.GetControl()->GetStepRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);

    // The multiplier 3 turns a step of 2 into 6 indexes: 2 + 6 = 8, raw 80. A step of 1 then adds
    // 3: 8 + 3 = 11 clamps to 10 (raw 100), with an overshoot of 1 index.
    holder.SetStepMultiplier(3);
    holder.StepValue(2, 0);
    EXPECT_EQ(cell, 80);
    holder.StepValue(1, 0);
    EXPECT_EQ(cell, 100);
    EXPECT_EQ(holder.limits, std::vector<std::int32_t>{1});
}

// A control that counts its instances.
class CCountedControl : public CHMICtrlChar {
public:
    // The static count goes up in the constructor and down in the destructor, so it shows how many
    // instances are alive.
    explicit CCountedControl(CHMICtrlHolder* holder) : CHMICtrlChar(holder, nullptr, 0, 1) { ++alive; }
    ~CCountedControl() override { --alive; }
    static inline int alive = 0;
};

TEST(ControlTest, ReplacingAHoldersControlDeletesThePreviousOne)
{
    CRecHolder holder;
    holder.SetControl(std::make_unique<CCountedControl>(&holder));
    CHMIControl* first = holder.GetControl();
    EXPECT_EQ(CCountedControl::alive, 1);
    EXPECT_EQ(holder.GetAttachedControl(), first);

    // The replaced control is deleted, so the count stays at 1. The holder attaches itself to the
    // new control as its only listener.
    holder.SetControl(std::make_unique<CCountedControl>(&holder));
    EXPECT_EQ(CCountedControl::alive, 1);
    EXPECT_NE(holder.GetControl(), first);
    EXPECT_EQ(holder.GetAttachedControl(), holder.GetControl());
    EXPECT_EQ(holder.GetControl()->GetListeners().Count(), 1);
}

TEST(ControlTest, ListenersAttachToOneControlAndOutliveIt)
{
    struct SListener : CHMICtrlListener {
        void OnChanged(std::int32_t index) override { values.push_back(index); }
        std::vector<std::int32_t> values;
    } listener;
    auto a = std::make_unique<CHMICtrlChar>(nullptr, nullptr, 0, 9);
    CHMICtrlChar b(nullptr, nullptr, 0, 9);
    // Attaching to b detaches the listener from a, which is left with no listeners.
    listener.Attach(a.get());
    listener.Attach(&b);
    EXPECT_EQ(a->GetListeners().Count(), 0);
    std::int32_t v = 4;
    b.SetValue(v);
    EXPECT_EQ(listener.values, std::vector<std::int32_t>{4});

    // Destroying a control detaches its listener, which then reports no attached control.
    listener.Attach(a.get());
    a.reset();
    EXPECT_EQ(listener.GetAttachedControl(), nullptr);
}

class CStreamLock : public CHMICtrlLock {
public:
    // Reads its own trailing 16-bit field, so the 77 written after MakeCtrlLockCmd lands in code.
    void ReadFromStream(CDataStream& stream) override { code = HMIReadS16(stream); }
    std::int16_t code = 0;
};
CHMICtrlLock* MakeStreamLock()
{
    // Hands back a new heap lock as a raw pointer. The release stops the unique_ptr from deleting
    // it here.
    return std::make_unique<CStreamLock>().release();
}

TEST(ControlTest, AHolderPaneBuildsItsControlAndTheCommandsTuneIt)
{
    // Static so that their addresses, written into the stream, stay valid for the build.
    static CTenStepper stepper;
    static std::int16_t cell = 30;
    CHMILayoutBuilder b;
    b.Add<test::CRecPane>('R').Children();
    // A holder pane at 4, 5 whose control comes from CHMICtrlShort::Create. WriteRecord then adds
    // the cell reference and the range -100..100.
    b.Add<CHMIPaneCtrlHolder>(4, 5, &CHMICtrlShort::Create);
    CHMICtrlShort::WriteRecord(b, &cell, -100, 100);
    // These commands follow the control record and tune the control just built.
    b.Add<SetCtrlIdCmd>(std::int16_t{42})
        .Add<SetCtrlDefaultCmd>(60)
        .Add<SetCtrlStepperCmd>(&stepper)
        .Add<MakeCtrlLockCmd>(&MakeStreamLock)
        .S16(77);
    // A holder with factory 0 builds a byte control with its own cell.
    b.Add<CHMIPaneCtrlHolder>(0, 0, nullptr);
    CHMICtrlChar::WriteRecord(b, nullptr, 2, 9);
    b.End().End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    auto* holder = dynamic_cast<CHMIPaneCtrlHolder*>(root->GetChildren().Head());
    auto* plain = dynamic_cast<CHMIPaneCtrlHolder*>(root->GetChildren().Tail());
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(plain, nullptr);
    CHMIControl* control = holder->GetControl();
    EXPECT_EQ(holder->GetRect().left, 4);
    EXPECT_EQ(control->GetId(), 42);
    EXPECT_TRUE(control->HasDefault());
    EXPECT_EQ(control->GetDefault(), 60);
    EXPECT_EQ(&control->GetStepper(), &stepper);
    // The cell holds 30, which the stepper reads as index 3.
    EXPECT_EQ(holder->GetValueIndex(), 3);
    auto* lock = dynamic_cast<CStreamLock*>(&control->GetLock());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->code, 77);
    ASSERT_NE(dynamic_cast<CHMICtrlChar*>(plain->GetControl()), nullptr);
    EXPECT_EQ(plain->GetControl()->GetRaw(), 2);
    // No SetCtrlIdCmd was given to this control, so its id stays -1.
    EXPECT_EQ(plain->GetControl()->GetId(), -1);
}

// Little-endian fields of a hand-written stream.
class CBytes {
public:
    // Writes fields little-endian: S16 writes the low byte first, and U32 writes the low half
    // first.
    CBytes& U8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    CBytes& S16(std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        return U8(static_cast<std::uint8_t>(u)).U8(static_cast<std::uint8_t>(u >> 8));
    }
    CBytes& U32(std::uint32_t v) { return S16(static_cast<std::int16_t>(v & 0xFFFFu)).S16(static_cast<std::int16_t>(v >> 16)); }
    std::vector<std::uint8_t> bytes;
};

TEST(ControlTest, ControlCommandsHaveTheDocumentedBytesAndTuneTheControlBuiltBeforeThem)
{
    static CTenStepper stepper;
    static CHMICtrlLock sharedLock;
    static std::int16_t cell = 30;
    static std::int8_t charCell = 2;
    // The registry maps addresses and function pointers to the 32-bit references that the stream
    // carries. The byte comparison expects a repeated Add or AddFn to return the same reference.
    CHMIRefRegistry& registry = GetHMIRefRegistry();

    // What the builder writes...
    CHMILayoutBuilder b;
    b.Add<CHMIPaneCtrlHolder>(4, 5, &CHMICtrlShort::Create);
    CHMICtrlShort::WriteRecord(b, &cell, -100, 100);
    b.Add<SetCtrlIdCmd>(std::int16_t{42})
        .Add<SetCtrlDefaultCmd>(-60)
        .Add<SetCtrlStepperCmd>(&stepper)
        .Add<SetCtrlChangedCallbackCmd>(&RecordCallback)
        .Add<MakeCtrlLockCmd>(&MakeStreamLock)
        .S16(77);
    b.Add<CHMIPaneCtrlHolder>(0, 0, &CHMICtrlChar::Create);
    CHMICtrlChar::WriteRecord(b, &charCell, 2, 9);
    // The second holder is not closed before this End, so it nests as a child of the first (see
    // the interpreter check below).
    b.Add<SetCtrlLockCmd>(&sharedLock).End();

    // ... is, byte for byte, the documented record of each command.
    CBytes x;
    x.U32(registry.AddFn(&CHMIPaneCtrlHolder::Create)).S16(4).S16(5).U32(registry.AddFn(&CHMICtrlShort::Create));
    x.U32(registry.Add(&cell)).S16(-100).S16(100);
    x.U32(registry.AddFn(&SetCtrlIdCmd::Create)).S16(42);
    // The default takes four bytes, -60 in two's complement.
    x.U32(registry.AddFn(&SetCtrlDefaultCmd::Create)).U32(static_cast<std::uint32_t>(-60));
    x.U32(registry.AddFn(&SetCtrlStepperCmd::Create)).U32(registry.Add(static_cast<CHMIValueStepper*>(&stepper)));
    x.U32(registry.AddFn(&SetCtrlChangedCallbackCmd::Create)).U32(registry.AddFn(&RecordCallback));
    x.U32(registry.AddFn(&MakeCtrlLockCmd::Create)).U32(registry.AddFn(&MakeStreamLock)).S16(77);
    x.U32(registry.AddFn(&CHMIPaneCtrlHolder::Create)).S16(0).S16(0).U32(registry.AddFn(&CHMICtrlChar::Create));
    // A byte control's range is written as two single bytes.
    x.U32(registry.Add(&charCell)).U8(2).U8(9);
    x.U32(registry.AddFn(&SetCtrlLockCmd::Create)).U32(registry.Add(&sharedLock));
    // A zero reference ends the element list.
    x.U32(0);
    ASSERT_EQ(b.Bytes(), x.bytes);

    // The interpreter finds every command in the hand-written stream.
    CHMILayout layout(std::move(x.bytes));
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    auto* holder = dynamic_cast<CHMIPaneCtrlHolder*>(root.get());
    ASSERT_NE(holder, nullptr);
    // The second holder is read back as the first's child.
    auto* second = dynamic_cast<CHMIPaneCtrlHolder*>(holder->GetChildren().Head());
    ASSERT_NE(second, nullptr);
    CHMIControl* control = holder->GetControl();
    EXPECT_EQ(control->GetId(), 42);
    EXPECT_EQ(control->GetDefault(), -60);
    EXPECT_EQ(&control->GetStepper(), &stepper);
    auto* lock = dynamic_cast<CStreamLock*>(&control->GetLock());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->code, 77);
    EXPECT_EQ(&second->GetControl()->GetLock(), &sharedLock);
    g_callbackValues.clear();
    std::int32_t value = 5;
    // 5 is a step index: the callback receives 5 and the stepper writes raw 50 to the cell.
    control->SetValue(value);
    EXPECT_EQ(g_callbackValues, std::vector<std::int32_t>{5});
    EXPECT_EQ(cell, 50);
}

TEST(ControlTest, ADamagedControlCommandChangesNothingAndFailsTheBuild)
{
    // Two of the default's four bytes.
    CHMILayoutBuilder cut;
    // Only two of the default's four bytes are written.
    cut.S16(7);
    CHMILayout command(cut.Take());
    CHMICtrlShort control(nullptr, nullptr, 0, 9);
    // The command finds its target through the build context. The context is reset right after, so
    // no later code sees this local control.
    HMIBuildContext().control = &control;
    CHMIPaneStream stream(&command);
    EXPECT_EQ(SetCtrlDefaultCmd::Create(stream, nullptr), nullptr);
    HMIBuildContext() = SHMIBuildContext{};
    EXPECT_TRUE(stream.IsFailure());
    EXPECT_FALSE(control.HasDefault());

    static std::int16_t cell = 3;
    CHMILayoutBuilder b;
    b.Add<CHMIPaneCtrlHolder>(0, 0, &CHMICtrlShort::Create);
    CHMICtrlShort::WriteRecord(b, &cell, 0, 9);
    // Element writes the command's reference with only a short payload, so the whole build returns
    // null.
    b.Element(&SetCtrlDefaultCmd::Create).S16(7);
    CHMILayout layout(b.Take());
    EXPECT_EQ(BuildStream(&layout), nullptr);
}

TEST(ControlTest, AnUnknownControlFactoryFailsTheBuild)
{
    CHMILayoutBuilder b;
    b.Add<test::CRecPane>('R').Children();
    // 0x7FFFFFF0 is written where the control factory reference goes. With no such factory
    // registered, the build returns null.
    CHMIPane::WriteRecord(b.Element(&CHMIPaneCtrlHolder::Create), 0, 0);
    b.U32(0x7FFFFFF0u).End().End();
    CHMILayout layout(b.Take());

    EXPECT_EQ(BuildStream(&layout), nullptr);
}

} // namespace

namespace {

// A holder whose change closes it, as a selection that closes its popup.
class CClosingHolder : public CHMICtrlHolder {
public:
    // Deletes the control from inside its own change notice.
    void OnChanged(std::int32_t /*index*/) override { SetControl(nullptr); }
    void OnValueLimit(std::int32_t /*overshoot*/) override { ++limits; }
    int limits = 0;
};

TEST(ControlTest, AChangeThatDeletesTheControlEndsTheSetQuietly)
{
    struct SListener : CHMICtrlListener {
        void OnChanged(std::int32_t /*index*/) override { ++calls; }
        int calls = 0;
    } later;
    CClosingHolder holder;
    holder.SetControl(std::make_unique<CHMICtrlChar>(&holder, nullptr, 0, 5));
    later.Attach(holder.GetControl());
    // The set stops once the change deletes the control. No later listener hears it and no limit
    // is reported, even though 9 lies above the maximum 5.
    std::int32_t v = 9; // above the range: a limit would follow the change
    holder.SetValue(v);
    EXPECT_EQ(holder.GetControl(), nullptr);
    EXPECT_EQ(later.calls, 0);
    EXPECT_EQ(later.GetAttachedControl(), nullptr);
    EXPECT_EQ(holder.limits, 0);
}

} // namespace

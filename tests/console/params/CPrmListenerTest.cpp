/*
 * Tests CPrmListener, which binds to a parameter address, caches its value and redraws its pane
 * when that value changes, together with the notifiers that batch changes per anchor. A store
 * write marks the anchor chosen by the address's low five bits. On the next service tick the
 * notifier walks its anchors, and every listener on a dirty anchor re-reads its value. Only
 * listeners whose cache changed call the redraw hook or OnValueChanged. Offset listeners follow an
 * SPrmOffset cell at once, without a tick, and the fixture makes cur the current store and
 * installs RecordRedraw until it ends.
 */
#include "console/params/CPrmListener.h"

#include "PrmTestSupport.h"
#include "console/runtime/CDataStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Pane stand-ins: the listener only hands the pointer to the redraw hook.
std::vector<CHMIPane*> g_redrawn;
void RecordRedraw(CHMIPane* pane) { g_redrawn.push_back(pane); }

// Gives distinct pointers into a static int array, so n must stay within 0 to 7.
CHMIPane* FakePane(int n)
{
    static std::array<int, 8> panes{};
    return reinterpret_cast<CHMIPane*>(&panes[static_cast<std::size_t>(n)]);
}

class CPrmListenerTest : public testing::Test, public test::CPrmModelFixture {
protected:
    CPrmListenerTest() : cur(Image(), extras.data())
    {
        SetCurrentPrmRW(&cur);
        SetPrmPaneRedrawHook(RecordRedraw);
        g_redrawn.clear();
    }
    ~CPrmListenerTest() override { SetPrmPaneRedrawHook(nullptr); }

    CCurSceneRW cur;
};

// Two writes in one tick merge into one redraw, with the cache holding the last value, -50. A
// further tick with no write redraws nothing.
TEST_F(CPrmListenerTest, TwoWritesInOneTickRedrawOnce)
{
    CPrmListener l(0x04000008, nullptr, FakePane(0));
    EXPECT_EQ(l.GetCache(), 0);
    EXPECT_TRUE(cur.SetClamped(0x04000008, -100));
    EXPECT_TRUE(cur.SetClamped(0x04000008, -50));
    EXPECT_TRUE(g_redrawn.empty()); // nothing before the tick
    service.Tick();
    ASSERT_EQ(g_redrawn.size(), 1u);
    EXPECT_EQ(g_redrawn[0], FakePane(0));
    EXPECT_EQ(l.GetCache(), -50);
    service.Tick();
    EXPECT_EQ(g_redrawn.size(), 1u);
}

// The re-read finds 0, equal to the cache, so the two changes cancel out.
TEST_F(CPrmListenerTest, WritingBackTheOldValueInOneTickRedrawsNothing)
{
    CPrmListener l(0x04000008, nullptr, FakePane(0));
    EXPECT_TRUE(cur.SetClamped(0x04000008, 10));
    EXPECT_TRUE(cur.SetClamped(0x04000008, 0));
    service.Tick();
    EXPECT_TRUE(g_redrawn.empty());
}

// 0x04050008, 0x04060008 and 0x04050028 share anchor 8 and all re-read on the flush. Only the
// listener whose value changed (pane 0) redraws, and 0x04050009 sits on anchor 9.
TEST_F(CPrmListenerTest, SharedAnchorsReReadButOnlyChangesRedraw)
{
    CPrmListener ch5(0x04050008, nullptr, FakePane(0));
    CPrmListener ch6(0x04060008, nullptr, FakePane(1));
    CPrmListener p40(0x04050028, nullptr, FakePane(2)); // 40 = 8 mod 32
    CPrmListener p9(0x04050009, nullptr, FakePane(3));
    EXPECT_EQ(ch5.GetAnchor(), ch6.GetAnchor());
    EXPECT_EQ(ch5.GetAnchor(), p40.GetAnchor());
    EXPECT_NE(ch5.GetAnchor(), p9.GetAnchor());
    EXPECT_TRUE(cur.SetClamped(0x04050008, 33));
    service.Tick();
    EXPECT_EQ(g_redrawn, std::vector<CHMIPane*>{FakePane(0)});
}

// BindAddress answers false when binding leaves the cache unchanged. The handler is told once,
// after the tick.
TEST_F(CPrmListenerTest, HandlerIsNotifiedAfterTheChange)
{
    test::CCountingHandler handler;
    CPrmListener l(&handler);
    EXPECT_FALSE(l.BindAddress(0x07020001)); // AUX 3 colour, cache 0 -> 0
    EXPECT_TRUE(cur.SetClamped(0x07020001, 5));
    service.Tick();
    EXPECT_EQ(handler.notified, 1);
    EXPECT_EQ(l.Read(), 5);
}

// The listener's address is its base plus the cell's offset: 0x04000008 + 0x00030000 = 0x04030008.
// Setting the offset re-reads and redraws at once, repeating the same offset does nothing, and
// clearing twice redraws only once.
TEST_F(CPrmListenerTest, OffsetListenersFollowTheSelectionAtOnce)
{
    SPrmOffset cell;
    EXPECT_TRUE(cur.SetClamped(0x04030008, 40));
    CPrmListener l(0x04000008, &cell, FakePane(0));
    EXPECT_EQ(l.GetAddress(), prm::kNoAddress); // the cell is not valid yet
    SetPrmOffset(cell, 0x00030000);
    EXPECT_EQ(l.GetAddress(), 0x04030008u);
    EXPECT_EQ(l.GetCache(), 40);
    ASSERT_EQ(g_redrawn.size(), 1u); // at once, without a tick
    EXPECT_EQ(l.GetAnchor(), GetScenePrmNotifier()->FindAnchor(0x04030008));
    SetPrmOffset(cell, 0x00030000); // the same offset: nothing
    EXPECT_EQ(g_redrawn.size(), 1u);
    ClearPrmOffset(cell); // address none reads 0: the cache differs
    EXPECT_EQ(l.GetCache(), 0);
    EXPECT_EQ(g_redrawn.size(), 2u);
    ClearPrmOffset(cell);
    EXPECT_EQ(g_redrawn.size(), 2u);
}

// Bind only refreshes the cache, while BindAndNotify also redraws. After Unbind the listener has
// no address and no anchor, so later writes to its old address no longer reach it.
TEST_F(CPrmListenerTest, BindRefreshesWithoutRedrawAndBindAndNotifyRedraws)
{
    EXPECT_TRUE(cur.SetClamped(0x04010008, 7));
    CPrmListener l(FakePane(0));
    EXPECT_TRUE(l.Bind(0x04010008, nullptr));
    EXPECT_TRUE(g_redrawn.empty());
    EXPECT_TRUE(cur.SetClamped(0x04020008, 9));
    l.BindAndNotify(0x04020008, nullptr);
    EXPECT_EQ(g_redrawn.size(), 1u);
    l.Unbind();
    EXPECT_EQ(l.GetAddress(), prm::kNoAddress);
    EXPECT_EQ(l.GetAnchor(), nullptr);
    EXPECT_TRUE(cur.SetClamped(0x04020008, 10));
    service.Tick();
    EXPECT_EQ(g_redrawn.size(), 1u);
}

// Unbinds itself (and a neighbour) while the anchor is being flushed.
class CSelfUnbinding : public CPrmListener {
public:
    using CPrmListener::CPrmListener;
    CPrmListener* other = nullptr;
    int changes = 0;
    // Unbinds itself and its neighbour from inside the flush, while the notifier is still walking
    // the listeners.
    void OnValueChanged() override
    {
        ++changes;
        Unbind();
        if (other != nullptr) {
            other->Unbind();
        }
    }
};

// first has no pane, so only its counter shows that the flush reached it. Third, on another
// address, is still reached after first unbinds itself and second.
TEST_F(CPrmListenerTest, UnbindingDuringAFlushKeepsTheWalkIntact)
{
    CSelfUnbinding first(0x04000008, nullptr, nullptr);
    CPrmListener second(0x04010008, nullptr, FakePane(1));
    CPrmListener third(0x04020008, nullptr, FakePane(2));
    first.other = &second;
    EXPECT_TRUE(cur.SetClamped(0x04000008, 1));
    EXPECT_TRUE(cur.SetClamped(0x04020008, 1));
    service.Tick();
    EXPECT_EQ(first.changes, 1);
    EXPECT_EQ(g_redrawn, std::vector<CHMIPane*>{FakePane(2)});
}

// The listener on anchor 9 writes to anchor 1, which this flush has already passed. So the colour
// pane redraws only on the second tick.
TEST_F(CPrmListenerTest, WritesDuringAFlushAreNotLost)
{
    // A handler that writes another parameter on an anchor already flushed.
    class CWriter : public CPrmListener {
    public:
        using CPrmListener::CPrmListener;
        CCurSceneRW* store = nullptr;
        void OnValueChanged() override { (void)store->SetClamped(0x04000001, 3); }
    } writer(0x04000009, nullptr, nullptr);
    writer.store = &cur;
    CPrmListener colour(0x04000001, nullptr, FakePane(0));
    EXPECT_TRUE(cur.SetClamped(0x04000009, 20));
    service.Tick();
    EXPECT_TRUE(g_redrawn.empty());
    service.Tick();
    EXPECT_EQ(g_redrawn, std::vector<CHMIPane*>{FakePane(0)});
}

// An unbound listener reads 0 with range 0 to 127. A bound one returns its cache with the
// parameter's range, and Write returns the value passed in while the store clamps 500 to 240.
TEST_F(CPrmListenerTest, RangeOfBoundAndUnboundListeners)
{
    CPrmListener unbound;
    std::int32_t mn = 5;
    std::int32_t mx = 5;
    EXPECT_EQ(unbound.GetRange(mn, mx), 0);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 127);
    EXPECT_TRUE(cur.SetClamped(0x04000005, 30));
    CPrmListener att(0x04000005, nullptr, nullptr);
    EXPECT_EQ(att.GetRange(mn, mx), 30);
    EXPECT_EQ(mn, -480);
    EXPECT_EQ(mx, 240);
    EXPECT_EQ(att.Write(500), 500);
    EXPECT_EQ(cur.Get(0x04000005), 240);
}

// LoadImage replaces the whole image. After the tick, the listener on 0x04000008 reads 12 from
// bytes 3160 + 16 of the new image and redraws, while the wide listener's pane 0 is not in the
// list.
TEST_F(CPrmListenerTest, WideAnchorAndImageReplacement)
{
    CPrmListener wide(FakePane(0));
    wide.AttachToNotifierWide(GetScenePrmNotifier());
    CPrmListener l(0x04000008, nullptr, FakePane(1));
    std::array<std::uint8_t, prm::kMixSceneSize> other{};
    std::int16_t level = 12;
    std::memcpy(other.data() + 3160 + 16, &level, 2);
    cur.LoadImage(prm::MixSceneSpan(other));
    service.Tick();
    EXPECT_EQ(l.GetCache(), 12);
    EXPECT_EQ(g_redrawn, std::vector<CHMIPane*>{FakePane(1)});
}

// AdoptSub gives owner the sub-listener, so leaving the scope destroys it and removes it from the
// cell's listener list. A later SetPrmOffset then has no listener to tell.
TEST_F(CPrmListenerTest, OwnedSubListenersDieWithTheirOwner)
{
    SPrmOffset cell;
    {
        CPrmListener owner;
        auto sub = std::make_unique<CPrmListenerSub>(&owner);
        (void)sub->Bind(0x04000008, &cell);
        owner.AdoptSub(std::move(sub));
        EXPECT_EQ(cell.listeners.Count(), 1);
    }
    EXPECT_EQ(cell.listeners.Count(), 0);
    SetPrmOffset(cell, 0); // nobody left to tell
}

// The stream supplies the address as a 4-byte word in host order. A stream of only 2 bytes leaves
// the listener without an address.
TEST_F(CPrmListenerTest, BuiltFromALayoutStream)
{
    EXPECT_TRUE(cur.SetClamped(0x04020009, 100));
    const std::uint32_t word = 0x04020009;
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &word, 4);
    CDataStreamTable stream(bytes.data(), 4);
    CPrmListener l(stream, FakePane(0));
    EXPECT_EQ(l.GetAddress(), 0x04020009u);
    EXPECT_EQ(l.GetCache(), 100);
    CDataStreamTable empty(bytes.data(), 2); // damaged: too short
    CPrmListener none(empty, FakePane(1));
    EXPECT_EQ(none.GetAddress(), prm::kNoAddress);
}

// StopPrmNotifiers detaches listeners from their anchors. The notifiers are restarted with the
// fixture's service so that the code that follows finds them running.
TEST_F(CPrmListenerTest, ListenersSurviveTheirNotifier)
{
    CPrmListener l(0x04000008, nullptr, nullptr);
    ASSERT_NE(l.GetAnchor(), nullptr);
    StopPrmNotifiers();
    EXPECT_EQ(l.GetAnchor(), nullptr);
    StartPrmNotifiers(&service);
}

} // namespace

namespace {

// While the service is stopped, a tick does not flush, so the anchor stays dirty. Once the service
// runs and ReapplyIntervals is called, the next tick clears both the anchor and the wide anchor,
// and GetReload reports 1.
TEST(CPrmNotifierTest, NotifiersBuiltBeforeTheServiceRunsStartWithIt)
{
    test::CManualService service;
    service.SetRunning(false);
    CPrmNotifier32 notifier(&service);
    notifier.MarkChanged(0x04000008);
    service.Tick();
    EXPECT_TRUE(notifier.FindAnchor(0x04000008)->IsDirty());
    service.SetRunning(true);
    service.ReapplyIntervals();
    service.Tick();
    EXPECT_FALSE(notifier.FindAnchor(0x04000008)->IsDirty());
    EXPECT_FALSE(notifier.GetWideAnchor().IsDirty());
    EXPECT_EQ(notifier.GetReload(), 1);
}

// 0x0700FF68 ends in 0x68 = 104, and 104 mod 32 = 8, the same anchor as 0x04050008. Indices
// outside 0 to 31 give nullptr. On a plain CPrmNotifier, FindAnchor gives nullptr and a mark
// leaves only the wide anchor dirty.
TEST(CPrmNotifierTest, AnchorsAreChosenByTheLowFiveBits)
{
    test::CManualService service;
    CPrmNotifier32 notifier(&service);
    EXPECT_EQ(notifier.GetAnchorCount(), 32);
    EXPECT_EQ(notifier.FindAnchor(0x04050008), notifier.GetAnchor(8));
    EXPECT_EQ(notifier.FindAnchor(0x0700FF68), notifier.GetAnchor(8)); // 104 = 8 mod 32
    EXPECT_EQ(notifier.GetAnchor(32), nullptr);
    EXPECT_EQ(notifier.GetAnchor(-1), nullptr);
    CPrmNotifier plain;
    plain.MarkChanged(0x04000008);
    EXPECT_EQ(plain.FindAnchor(0x04000008), nullptr);
    EXPECT_TRUE(plain.GetWideAnchor().IsDirty());
}

} // namespace

namespace {

// Counts the flushes that reach it; reads no store.
class CCountingListener : public CPrmListener {
public:
    explicit CCountingListener(CPrmNotifier* notifier) noexcept { SetNotifier(notifier); }
    std::int32_t Read() override { return 0; }
    // Counts each flush that reaches it and runs onUpdate if set. Answering false reports no
    // change, so nothing is redrawn.
    bool UpdateIfChanged() override
    {
        ++updates;
        if (onUpdate) onUpdate();
        return false;
    }
    int updates = 0;
    std::function<void()> onUpdate;
};

// A notifier with nothing marked is left out of the ticks; a mark, whichever
// way it reaches an anchor, arms it and is flushed on the next tick.
TEST(CPrmNotifierTest, OnlyAMarkedNotifierIsTickedAndEveryWayOfMarkingIsFlushed)
{
    constexpr prm::Address kAddress = 0x04050008;
    struct SCase {
        const char* name;
        void (*mark)(CPrmNotifier32& n);
        int anchorUpdates;
        int wideUpdates;
    };
    // Marks made through the notifier reach both the anchor listener and the wide listener.
    // Marking one anchor or the wide anchor directly flushes only that one.
    const SCase cases[] = {
        {"MarkChanged", [](CPrmNotifier32& n) { n.MarkChanged(kAddress); }, 1, 1},
        {"MarkAllChanged", [](CPrmNotifier32& n) { n.MarkAllChanged(); }, 1, 1},
        {"FindAnchor, MarkDirty", [](CPrmNotifier32& n) { n.FindAnchor(kAddress)->MarkDirty(); }, 1, 0},
        {"GetAnchor, MarkDirtyAll", [](CPrmNotifier32& n) { n.GetAnchor(8)->MarkDirtyAll(); }, 1, 0},
        {"GetWideAnchor, MarkDirty", [](CPrmNotifier32& n) { n.GetWideAnchor().MarkDirty(); }, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::CManualService service;
        CPrmNotifier32 notifier(&service);
        CCountingListener atAnchor(&notifier);
        (void)atAnchor.BindAddress(kAddress);
        CCountingListener wide(&notifier);
        wide.AttachToNotifierWide(&notifier);

        // Before any mark, ticks leave the notifier unarmed, and a direct FlushChanges reaches no
        // listener.
        service.Tick(3);
        EXPECT_FALSE(notifier.IsArmed());
        EXPECT_EQ(service.CountArmed(), 0);
        notifier.FlushChanges();
        EXPECT_EQ(atAnchor.updates + wide.updates, 0);

        c.mark(notifier);
        EXPECT_TRUE(notifier.HasPending());
        EXPECT_TRUE(notifier.IsArmed());
        service.Tick();
        EXPECT_EQ(atAnchor.updates, c.anchorUpdates);
        EXPECT_EQ(wide.updates, c.wideUpdates);
        EXPECT_FALSE(notifier.IsArmed());
        // The flush disarmed the notifier, so the later ticks change no count.
        service.Tick(2);
        EXPECT_EQ(atAnchor.updates, c.anchorUpdates);
        EXPECT_EQ(wide.updates, c.wideUpdates);
    }
}

// A listener that marks an anchor the flush has already passed keeps the
// notifier armed, and that anchor is flushed on the next tick.
TEST(CPrmNotifierTest, AMarkMadeDuringTheFlushIsFlushedOnTheNextTick)
{
    test::CManualService service;
    CPrmNotifier32 notifier(&service);
    CCountingListener early(&notifier);
    (void)early.BindAddress(0x04000003);
    CCountingListener late(&notifier);
    (void)late.BindAddress(0x04000008);
    // Marks anchor 3 while the flush is at anchor 8, which is past 3.
    late.onUpdate = [&] { notifier.MarkChanged(0x04000003); };

    notifier.MarkChanged(0x04000008);
    service.Tick();
    EXPECT_EQ(late.updates, 1);
    EXPECT_EQ(early.updates, 0);
    EXPECT_TRUE(notifier.IsArmed());
    late.onUpdate = nullptr;
    service.Tick();
    EXPECT_EQ(early.updates, 1);
    // With nothing marked any more, the notifier disarms after this tick.
    service.Tick();
    EXPECT_FALSE(notifier.IsArmed());
    EXPECT_EQ(early.updates, 1);
    EXPECT_EQ(late.updates, 1);
}

} // namespace

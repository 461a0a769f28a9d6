/*
 * Checks that a CMidiClient posts MIDI setup changes only to the handler currently set with
 * SetPostTarget. ArrivalCounter stands in for that handler and counts device arrivals.
 * SetupChanger keeps adding and removing a source on its own thread, so posts come from outside
 * the test thread while targets are swapped.
 */
#include "app/CMidiClient.h"

#include "app/CMainFrame.h"
#include "framework/LThreadMsgHandler.h"
#include "platform/MidiBackEndVirtual.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Stands for the main frame: counts the device arrivals posted to it.
struct ArrivalCounter : LThreadMsgHandler {
    bool Enqueue(std::unique_ptr<LCmdMessage> record) override
    {
        // Only device-change arrivals are counted; every other message is accepted and dropped.
        if (record->GetMessage() == kWmDeviceChange && record->GetWParam() == CMainFrame::kDeviceArrival) {
            ++arrivals;
        }
        return true;
    }
    std::atomic<int> arrivals{0};
};

// A thread that keeps changing the back end's setup (a source comes and
// goes), so the client is told on that thread, as by a sequencer reader.
class SetupChanger {
public:
    explicit SetupChanger(platform::MidiBackEndVirtual& backEnd)
        : m_thread([this, &backEnd] {
              platform::MidiBackEndVirtual::EndpointDesc desc;
              desc.uniqueId = 0x6100;
              desc.name = "changer";
              desc.hasEntity = false;
              desc.hasDevice = false;
              // Each pass adds and then removes one source, counted as two changes.
              while (!m_stop.load()) {
                  (void)backEnd.RemoveEndpoint(backEnd.AddSource(desc));
                  m_changes.fetch_add(2);
              }
          })
    {
    }
    // Sets the stop flag, then joins; the thread ends after finishing its current add and remove.
    ~SetupChanger()
    {
        m_stop = true;
        m_thread.join();
    }
    [[nodiscard]] int Changes() const { return m_changes.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_changes{0};
    // Declared after the atomics so they exist before the thread starts reading them.
    std::thread m_thread;
};

TEST(CMidiClient, SetupChangesReachOnlyTheCurrentTargetWhileTargetsComeAndGo)
{
    platform::MidiBackEndVirtual backEnd;
    CMidiClient client(backEnd, "KQ-52 Editor");
    SetupChanger changer(backEnd);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto frame = std::make_unique<ArrivalCounter>();
        client.SetPostTarget(frame.get());
        // Any post proves the new target is in use.
        ASSERT_TRUE(test::WaitFor([&] { return frame->arrivals.load() > 0; }, 20s));
        client.SetPostTarget(nullptr);
        // Once the target is taken back, later changes leave the old one alone.
        const int seen = frame->arrivals.load();
        const int changes = changer.Changes();
        // Needs the count to rise by more than 4, so at least three full add and remove cycles
        // (for example from 10 to 16) run with no target set.
        ASSERT_TRUE(test::WaitFor([&] { return changer.Changes() > changes + 4; }, 20s));
        EXPECT_EQ(frame->arrivals.load(), seen);
        // The frame is freed only after the target is cleared, so any later post to it would be a
        // use after free.
        frame.reset();
    }
}

TEST(CMidiClient, ChangesWithoutATargetAreDropped)
{
    platform::MidiBackEndVirtual backEnd;
    CMidiClient client(backEnd, "KQ-52 Editor");
    ArrivalCounter frame;
    client.SetPostTarget(&frame);
    platform::MidiBackEndVirtual::EndpointDesc desc;
    desc.name = "one";
    const platform::MidiRef source = backEnd.AddSource(desc);
    // The count is checked without waiting, so the arrival must arrive before AddSource returns.
    EXPECT_EQ(frame.arrivals.load(), 1);
    client.SetPostTarget(nullptr);
    (void)backEnd.RemoveEndpoint(source);
    EXPECT_EQ(frame.arrivals.load(), 1);
}

} // namespace

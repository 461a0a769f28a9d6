// What the console sends, acted on by the whole application: the bytes take
// the link's real way in and the main frame's handlers act on every posted
// message (alarms, the scene number, lock flags, control values, block
// done, unit parameters, library entries, edits and acknowledgements, ZIRA
// and unit records, data sets) in the state the first byte chooses:
//   bits 0-1: online; waiting for the identity; a transfer from the
//             console; a transfer to the console (its progress dialog runs
//             while the bytes arrive);
//   bit 2:    the scenes option, bit 3: the libraries option;
//   bit 4:    the lock question answered OK, else Cancel;
//   bits 5-7: how many of the link's 100 ms ticks follow the bytes (0, 1,
//             2, 3, 10, 21, 300 or 600), so that the time-out paths run too.
// The rest is the console's MIDI bytes. The link goes offline between
// inputs; the application is built once.

#include "app/CKQApplication.h"
#include "app/link/CDlgOnlineSync.h"
#include "app/link/COnlineManager.h"
#include "fuzz/FuzzApplication.h"
#include "platform/HeadlessWindowSystem.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

enum EState : int { kOnline = 0, kWaitIdentity = 1, kFromConsole = 2, kToConsole = 3 };

// The link's ticks after the bytes; 300 is the transfer's time-out.
constexpr int kLinkTicks[8] = {0, 1, 2, 3, 10, 21, 300, 600};

class OnlineRun {
public:
    OnlineRun(fuzz::FuzzApplication& fuzzApp, std::uint8_t mode, std::span<const std::uint8_t> bytes)
        : m_fuzz(fuzzApp), m_mode(mode), m_bytes(bytes)
    {
    }

    void Run()
    {
        COnlineManager& manager = m_fuzz.App().GetLink();
        m_fuzz.OpenPorts();
        manager.Options().scenes = (m_mode & 4) != 0 ? 1 : 0;
        manager.Options().libraries = (m_mode & 8) != 0 ? 1 : 0;
        m_fuzz.Windows().SetModalDriver([this](platform::HeadlessWindow& window) { Drive(window); });
        switch (m_mode & 3) {
        case kOnline:
            manager.SetState(COnlineManager::kStateOnline);
            manager.SetSyncState(manager.States().online);
            break;
        case kWaitIdentity:
            manager.SetState(COnlineManager::kStateWaitIdentity, &manager.States().waitId);
            break;
        default:
            manager.Options().direction = (m_mode & 3) == kFromConsole ? 0 : 1;
            // The transfer's progress dialog runs the bytes.
            manager.SetState(COnlineManager::kStateSynchronising);
            break;
        }
        Feed();
        m_fuzz.Windows().SetModalDriver(nullptr);
        manager.GoOffline(true);
        m_fuzz.RunPending();
        m_fuzz.DropOutput();
    }

private:
    // The console's bytes once, in whichever state or dialog comes first.
    void Feed()
    {
        if (m_fed) return;
        m_fed = true;
        m_fuzz.Inject(m_bytes);
        m_fuzz.RunPending();
        // The console's own 10 ms tick once, then the link's 100 ms ones.
        m_fuzz.Tick();
        COnlineManager& manager = m_fuzz.App().GetLink();
        for (int i = 0; i < kLinkTicks[(m_mode >> 5) & 7]; ++i) {
            manager.OnPeriodic(1);
            m_fuzz.RunPending();
        }
    }

    void Drive(platform::HeadlessWindow& window)
    {
        if (window.Control(CDlgSyncLockConfirm::kText) != nullptr) {
            if ((m_mode & 16) != 0) {
                window.UserPressReturn();
            } else {
                window.UserPressEscape();
            }
            m_fuzz.RunPending();
            return;
        }
        if (window.Control(CDlgSyncProgress::kBar) != nullptr) {
            Feed();
        }
    }

    fuzz::FuzzApplication& m_fuzz;
    std::uint8_t m_mode;
    std::span<const std::uint8_t> m_bytes;
    bool m_fed = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    OnlineRun run(fuzz::FuzzApplication::Get(), data[0], {data + 1, size - 1});
    run.Run();
    return 0;
}

#pragma once

// The whole application for the fuzzers that act on what the console sends:
// built once per process over the headless window system, a manual run loop
// with a fake clock and the virtual MIDI back end, launched, with a "KQ-52"
// source and destination on the back end and the console link's ports open
// on them. Bytes injected on the source take the link's real way in (input
// port, parser, receiver, the posted messages of the main frame); what the
// application sends is taken from the destination and dropped.

#include <cstdint>
#include <memory>
#include <span>

class CKQApplication;
namespace platform {
class HeadlessWindowSystem;
}

namespace fuzz {

class FuzzApplication {
public:
    // The one application of the process, launched on first use.
    [[nodiscard]] static FuzzApplication& Get();

    [[nodiscard]] CKQApplication& App() noexcept { return *m_app; }
    // Dialogs run modally answer through its modal driver.
    [[nodiscard]] platform::HeadlessWindowSystem& Windows() noexcept;
    // The link's ports on the source and destination again (going offline
    // closes them).
    void OpenPorts();
    // The console's bytes as one packet on the source.
    void Inject(std::span<const std::uint8_t> bytes);
    // Runs the posted messages and due timers.
    void RunPending();
    // One 10 ms tick of the main frame, then the messages it posted.
    void Tick();
    // Forgets what the application sent.
    void DropOutput();

    ~FuzzApplication();
    FuzzApplication(const FuzzApplication&) = delete;
    FuzzApplication& operator=(const FuzzApplication&) = delete;

private:
    FuzzApplication();
    struct SParts;
    std::unique_ptr<SParts> m_parts;
    CKQApplication* m_app;
};

} // namespace fuzz

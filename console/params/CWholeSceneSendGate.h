#pragma once

// The console link's rate gate for whole-scene transfers (library kind 64).
// A whole scene is some 15 KB of system-exclusive data; a burst of image
// loads (a fade, repeated recalls) must not queue one transfer each. While
// the link is online a transfer may start at most once per window of 20 link
// ticks (100 ms each); requests inside a window are kept as one, sent when
// the window ends. Offline nothing is sent or kept.
//
// The stores ask the gate; the link ticks it every 100 ms. The transfer
// itself leaves through the store hooks' SendWholeScene.

class CWholeSceneSendGate {
public:
    static constexpr int kWindowTicks = 20;

    // Sends at once when online and no window runs (and opens one); inside a
    // window the request is kept (requests for different targets widen it to
    // all targets).
    void Request(int target);
    // One link tick of 100 ms: ends the window after 20 ticks and sends what
    // was kept, opening the next window. Going offline forgets everything.
    void OnLinkTick();
    void Reset() noexcept;

    [[nodiscard]] bool IsWindowOpen() const noexcept { return m_ticksLeft > 0; }
    [[nodiscard]] bool HasPending() const noexcept { return m_pending; }

private:
    void SendNow(int target);

    int m_ticksLeft = 0;
    bool m_pending = false;
    int m_pendingTarget = -1;
};

// The link's one gate.
[[nodiscard]] CWholeSceneSendGate& GetWholeSceneSendGate() noexcept;

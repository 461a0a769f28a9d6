#pragma once

// One blink phase for every blinking LED of the on-screen panel: it toggles
// every 400 ms and each registered listener hears of the toggle, so all
// blinking LEDs change at the same moment.

#include "common/CurrentInstance.h"
#include "framework/LObjLinker.h"
#include "framework/LPeriodicalService.h"

#include <cstdint>

class CLEDBlinkServer;

class CLEDBlinkListener : public LObjLinker<CLEDBlinkListener> {
public:
    // Joins the end of the global server's list (none when no server exists).
    CLEDBlinkListener();
    explicit CLEDBlinkListener(CLEDBlinkServer& server);
    CLEDBlinkListener(const CLEDBlinkListener&) = delete;
    CLEDBlinkListener& operator=(const CLEDBlinkListener&) = delete;
    // Leaves the list through the link's own destructor.
    virtual ~CLEDBlinkListener() = default;

    virtual void OnBlink() {}
};

class CLEDBlinkServer : public LHMIPeriodical, public common::CurrentInstance<CLEDBlinkServer> {
public:
    static constexpr double kPeriodMs = 400.0;

    // Joins the framework's millisecond service; the newest built server is
    // the current one (CLEDBlinkServer::Get()), which listeners join.
    CLEDBlinkServer();
    explicit CLEDBlinkServer(LHMIPeriodicalService& service);
    ~CLEDBlinkServer() override;

    // The phase toggles, then every listener is told, in list order; a
    // listener may leave (or be destroyed) during the walk.
    void OnPeriodic(int32_t units) override;

    [[nodiscard]] uint8_t GetPhase() const noexcept { return m_phase; }
    void AddListener(CLEDBlinkListener& listener) { m_listeners.Join(&listener); }
    [[nodiscard]] int ListenerCount() const noexcept { return m_listeners.Count(); }

private:
    void Start();

    uint8_t m_phase = 0;
    LObjAnchor<CLEDBlinkListener> m_listeners;
};

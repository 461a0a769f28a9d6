#pragma once

#include "framework/LMidiClient.h"
#include "framework/LMidiDevices.h"
#include "platform/MidiBackEnd.h"

#include <functional>
#include <memory>

// The MIDI layer's long-lived objects, made in order by the start-up code and
// destroyed in reverse: the back end chosen at start-up, the program's client
// (made by the caller, so it may be a subclass), then the input and output
// device lists, both empty until the first rescan.
class LMidiSystem {
public:
    using ClientFactory = std::function<std::unique_ptr<LMidiClient>(platform::MidiBackEnd&)>;

    // Without a factory the client is a plain LMidiClient of that name.
    LMidiSystem(std::unique_ptr<platform::MidiBackEnd> backEnd, const ClientFactory& makeClient,
                const char* clientName = nullptr);
    LMidiSystem(const LMidiSystem&) = delete;
    LMidiSystem& operator=(const LMidiSystem&) = delete;
    ~LMidiSystem();

    // Re-reads both lists (at launch and after each setup change).
    void Rescan();

    [[nodiscard]] platform::MidiBackEnd& GetBackEnd() noexcept { return *m_backEnd; }
    [[nodiscard]] LMidiClient& GetClient() noexcept { return *m_client; }
    [[nodiscard]] LMidiInDevices& GetInDevices() noexcept { return m_inDevices; }
    [[nodiscard]] LMidiOutDevices& GetOutDevices() noexcept { return m_outDevices; }

private:
    std::unique_ptr<platform::MidiBackEnd> m_backEnd;
    std::unique_ptr<LMidiClient> m_client;
    LMidiInDevices m_inDevices;
    LMidiOutDevices m_outDevices;
};

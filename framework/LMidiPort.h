#pragma once

#include "framework/LMidiDeviceListener.h"
#include "framework/LMidiHandler.h"
#include "framework/LMidiParser.h"
#include "framework/LMidiSender.h"
#include "framework/LVariData.h"
#include "platform/MidiBackEnd.h"

class LMidiClient;

// A port of the current client bound to one device. The back-end port is
// made on first use and disposed with the object.
class LMidiPort : public LMidiDeviceListener {
public:
    // Without a name the port is called "Port".
    explicit LMidiPort(const char* name = nullptr);
    ~LMidiPort() override;

    [[nodiscard]] virtual bool Open(LMidiDevice* device);
    // True when it was attached.
    virtual bool Close();
    [[nodiscard]] virtual LMidiClient* GetClient();

    // The back-end port, made on first use; 0 when that failed.
    [[nodiscard]] platform::MidiRef GetPortRef();
    // The back end the port lives in (none before it was made).
    [[nodiscard]] platform::MidiBackEnd* GetBackEnd() noexcept { return m_backEnd; }
    [[nodiscard]] const LVariString& GetName() const noexcept { return m_name; }

protected:
    // Makes the back-end port of this kind; nothing in the base.
    [[nodiscard]] virtual platform::MidiStatus CreatePort(LMidiClient& client, platform::MidiRef& port);
    // The endpoint of the attached device (0 when none or cleared).
    [[nodiscard]] platform::MidiRef DeviceEndpoint() const;
    // Disposes of the back-end port; a derived class calls it from its own
    // destructor, so no read call can reach a half-destroyed object.
    void DisposePort();

private:
    LVariString m_name;
    platform::MidiBackEnd* m_backEnd = nullptr;
    platform::MidiRef m_portRef = 0;
};

// Reads one source into its parser (system-exclusive messages up to 512
// bytes), on the back end's input thread.
class LMidiPortInput : public LMidiPort, public LMidiParser, private platform::MidiReadSink {
public:
    static constexpr uint32_t kSysExMaximum = 512;

    explicit LMidiPortInput(const char* name = nullptr);
    ~LMidiPortInput() override;

    bool Open(LMidiDevice* device) override;
    bool Close() override;
    void OnDeviceUpdated() override;

    [[nodiscard]] platform::MidiRef GetSource() const noexcept { return m_source; }

protected:
    platform::MidiStatus CreatePort(LMidiClient& client, platform::MidiRef& port) override;

private:
    void OnMidiRead(std::span<const uint8_t> packetList, platform::MidiRef source) override;
    [[nodiscard]] bool Connect(platform::MidiRef source);
    void Disconnect();

    platform::MidiRef m_source = 0;
};

// Sends to one destination: as a handler it turns packets into bytes, as a
// sender it puts them into packet lists. Detached, it sends through the null
// sender.
class LMidiPortOutput : public LMidiPort, public LMidiHandlerToSender, public LMidiSenderToDevice {
public:
    explicit LMidiPortOutput(const char* name = nullptr, uint32_t bufferSize = 0);
    ~LMidiPortOutput() override;

    bool Open(LMidiDevice* device) override;
    bool Close() override;
    void OnDeviceUpdated() override;
    LMidiSender& GetSender() override { return *m_sender; }

protected:
    platform::MidiStatus CreatePort(LMidiClient& client, platform::MidiRef& port) override;

private:
    LMidiSender* m_sender;
};

#pragma once

#include "framework/LObjLinker.h"
#include "framework/LVariData.h"
#include "platform/MidiBackEnd.h"

#include <cstdint>
#include <mutex>

class LMidiClient;

// Told when the MIDI setup changed. The call comes on the back end's thread
// (the sequencer reader), so an implementation only hands the news on, e.g.
// by posting a message to the main thread.
class LMidiNotifyListener : public LObjLinker<LMidiNotifyListener> {
public:
    LMidiNotifyListener() = default;
    LMidiNotifyListener(const LMidiNotifyListener&) = delete;
    LMidiNotifyListener& operator=(const LMidiNotifyListener&) = delete;
    virtual ~LMidiNotifyListener();

    virtual void OnSetupChanged() {}

private:
    friend class LMidiClient;
    LMidiClient* m_client = nullptr;  // the client whose list it is in
};

// The program's connection to the MIDI system: reports setup changes to its
// notify listeners (itself first). The most recently constructed client is
// the current one that ports use.
class LMidiClient : public LMidiNotifyListener, private platform::MidiClientSink {
public:
    // Without a name the client is called "Client".
    LMidiClient(platform::MidiBackEnd& backEnd, const char* name = nullptr);
    ~LMidiClient() override;

    virtual void OnNotification(int32_t messageId);

    void AddNotifyListener(LMidiNotifyListener& listener);
    void RemoveNotifyListener(LMidiNotifyListener& listener);

    [[nodiscard]] static LMidiClient* GetCurrent() noexcept;
    [[nodiscard]] platform::MidiBackEnd& GetBackEnd() const noexcept { return m_backEnd; }
    [[nodiscard]] platform::MidiRef GetClientRef() const noexcept { return m_clientRef; }
    [[nodiscard]] const LVariString& GetName() const noexcept { return m_name; }

private:
    void OnMidiNotification(int32_t messageId) override;

    platform::MidiBackEnd& m_backEnd;
    LVariString m_name;
    platform::MidiRef m_clientRef = 0;
    // The list is walked on the back end's thread and changed on the main
    // thread; recursive, so a listener may leave during its own call.
    std::recursive_mutex m_listMutex;
    LObjAnchor<LMidiNotifyListener> m_notifyListeners;
};

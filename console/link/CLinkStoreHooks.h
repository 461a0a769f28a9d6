#pragma once

// The link's place in the parameter stores: every write with the forward
// flag leaves as one data set; the scene memory's modified mark is passed on.

#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"

#include <cstdint>

// What the stores' hooks send through.
class CLinkSendServices {
public:
    virtual ~CLinkSendServices() = default;
    // One PUT1 with the parameter's value; nothing for a parameter without a mapping.
    virtual void SendConsoleParam(prm::Address id, std::int32_t value) = 0;
    // One PUT1 at the parameter's address without value bytes.
    virtual void SendConsoleCommand(prm::Address id) = 0;
};

class CLinkStoreHooks : public CSceneStoreHooks, public CSysStoreHooks {
public:
    // sceneMemory: where the modified mark goes (none: nowhere yet).
    explicit CLinkStoreHooks(CLinkSendServices& sender, CSceneStoreHooks* sceneMemory = nullptr) noexcept
        : m_sender(sender), m_sceneMemory(sceneMemory)
    {
    }

    // Where the modified mark goes from now on (none: nowhere).
    void SetSceneMemory(CSceneStoreHooks* sceneMemory) noexcept { m_sceneMemory = sceneMemory; }
    // Installs both hooks; the destructor puts the quiet ones back when they are still these.
    void Install() noexcept;
    ~CLinkStoreHooks() override;

    void MarkSceneModified(prm::Address address) override;
    void SendConsoleParam(prm::Address address, std::int32_t value) override { m_sender.SendConsoleParam(address, value); }
    void SendConsoleCommand(prm::Address address) override { m_sender.SendConsoleCommand(address); }
    void SendSysParam(int /*target*/, prm::Address address, std::int32_t value) override
    {
        m_sender.SendConsoleParam(address, value);
    }

private:
    CLinkSendServices& m_sender;
    CSceneStoreHooks* m_sceneMemory;
    bool m_installed = false;
};

#pragma once

// Binds the model-information server to the console's view of the model:
// the LCD panes read the model name through it and hear the server's
// changes. Built by the console start-up; unbinds when it goes.

#include "app/devices/CModelInfo.h"
#include "console/lcd/CUIModelInfo.h"

class CModelInfoBinding : public CUIModelInfo, public CModelInfoListener {
public:
    explicit CModelInfoBinding(CModelInfoServer& server = CModelInfoServer::Global());
    ~CModelInfoBinding() override;

    [[nodiscard]] const char* GetModelName() const override { return m_server.GetModelName(); }
    [[nodiscard]] int GetModelCode() const override { return m_server.GetModel(); }
    [[nodiscard]] unsigned GetVersionWord() const override { return m_server.GetVersionWord(); }
    [[nodiscard]] unsigned GetBuildNumber() const override { return m_server.GetBuildNumber(); }
    // The server's change goes on to the console's listeners.
    void OnModelChanged() override { NotifyUIModelChanged(); }

private:
    CModelInfoServer& m_server;
};

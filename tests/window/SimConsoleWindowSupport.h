#pragma once

// The simulated console on the application's virtual MIDI ports, with the
// console link routing its data as online: for the window tests that show
// what the console sends.

#include "app/CEmuConsoleSystem.h"
#include "app/Czkt52_emuApp.h"
#include "app/link/CConsoleLink.h"
#include "framework/LMidiSystem.h"
#include "platform/MidiBackEndVirtual.h"
#include "tools/consolesim/VirtualConsoleEndpoint.h"

#include <memory>

namespace test {

// The endpoint, or null when the application has no virtual back end or the
// link did not open the console's ports.
inline std::unique_ptr<consolesim::VirtualConsoleEndpoint> PlugSimulatedConsole(CKQApplication& app)
{
    auto* backEnd = dynamic_cast<platform::MidiBackEndVirtual*>(&app.GetMidi().GetBackEnd());
    if (backEnd == nullptr) return nullptr;
    auto endpoint = std::make_unique<consolesim::VirtualConsoleEndpoint>(*backEnd);
    app.GetMidi().Rescan();
    LMidiDevice* in = app.GetMidi().GetInDevices().FindByName("KQ-52");
    LMidiDevice* out = app.GetMidi().GetOutDevices().FindByName("KQ-52");
    CConsoleLink& link = app.GetConsole().GetLink();
    if (!link.OpenPorts(in, out)) return nullptr;
    link.SetRouting(&link.GetOnlineRouting());
    return endpoint;
}

// Takes the application offline and the simulated console off its ports.
inline void UnplugSimulatedConsole(CKQApplication* app, std::unique_ptr<consolesim::VirtualConsoleEndpoint>& endpoint)
{
    if (app != nullptr) {
        app->GetLink().SetState(COnlineManager::kStateOffline);
        app->GetConsole().GetLink().ClosePorts();
    }
    endpoint.reset();
}

} // namespace test

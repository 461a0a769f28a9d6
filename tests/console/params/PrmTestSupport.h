#pragma once

// Shared fixtures of the parameter-model tests: a running 10 ms periodical
// service driven by hand, the process-wide notifiers over it, a live image,
// and recording doubles of the seams.

#include "console/params/CPrmListener.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/params/CWholeSceneSendGate.h"
#include "console/params/SMixScenePrm.h"
#include "console/runtime/CPeriodicalService.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

// The panes a listener asked to redraw (through the pane redraw hook), and a
// pane address that listeners can name without a pane behind it.
inline std::vector<CHMIPane*>& RedrawnPanes()
{
    static std::vector<CHMIPane*> panes;
    return panes;
}
inline void RecordPaneRedraw(CHMIPane* pane) { RedrawnPanes().push_back(pane); }
inline CHMIPane* FakePane()
{
    static int pane = 0;
    return reinterpret_cast<CHMIPane*>(&pane);
}

class CManualService : public CHMIPeriodicalService {
public:
    CManualService() : CHMIPeriodicalService(false, true) {}
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            TickAll();
        }
    }
};

struct SRecordedHooks : CSceneStoreHooks {
    std::vector<std::pair<prm::Address, std::int32_t>> sent;
    std::vector<prm::Address> commands;
    std::vector<prm::Address> modified;
    std::vector<int> wholeScenes;
    std::vector<std::pair<int, int>> racks;
    std::vector<int> rackTargets;
    void MarkSceneModified(prm::Address a) override { modified.push_back(a); }
    void SendConsoleParam(prm::Address a, std::int32_t v) override { sent.emplace_back(a, v); }
    void SendConsoleCommand(prm::Address a) override { commands.push_back(a); }
    void SendWholeScene(int target) override { wholeScenes.push_back(target); }
    void SendRack(int kind, int rack, int target) override
    {
        racks.emplace_back(kind, rack);
        rackTargets.push_back(target);
    }
};

// A handler listener that counts the notifications of its sub-listeners.
class CCountingHandler : public CPrmListener {
public:
    int notified = 0;
    void Notify(CPrmListener& /*from*/) override { ++notified; }
};

// Notifiers over a hand-driven service, hooks installed, a zeroed live image.
class CPrmModelFixture {
public:
    CPrmModelFixture()
    {
        StartPrmNotifiers(&service);
        SetSceneStoreHooks(&hooks);
        GetWholeSceneSendGate().Reset();
    }
    ~CPrmModelFixture()
    {
        SetOnlineStateQuery(nullptr);
        GetWholeSceneSendGate().Reset();
        SetSceneStoreHooks(nullptr);
        StopPrmNotifiers();
        SetCurrentPrmRW(nullptr);
    }
    CPrmModelFixture(const CPrmModelFixture&) = delete;
    CPrmModelFixture& operator=(const CPrmModelFixture&) = delete;

    prm::MixSceneSpan Image() { return prm::MixSceneSpan(image); }
    // The console link online (whole-scene transfers pass the gate) or offline.
    static void SetOnline(bool online)
    {
        SetOnlineStateQuery(online ? +[] { return kOnlineStateOnline; } : nullptr);
    }

    CManualService service;
    SRecordedHooks hooks;
    std::array<std::uint8_t, prm::kMixSceneSize> image{};
    std::array<std::uint8_t, prm::kSceneExtrasSize> extras{};
};

} // namespace test

/*
 * Builds and connects the running console's scene memory, libraries, synchronisation and scene
 * fades, all held in one SParts block. The constructor registers the sync and fade managers
 * globally. The destructor unregisters them only if they are still the registered ones. BindLink
 * and UnbindLink install and remove the library edit sender and the link's scene-memory hook.
 * Small adapters tie the fades to the 10-bit fader law, the mix-effects service to the console
 * tick, and edits to the link.
 */
#include "app/emu/CEmuLibraries.h"

#include "app/link/CConsoleLink.h"
#include "console/library/CLibDataInfo.h"
#include "console/library/CLibDataScene.h"
#include "console/library/CLibManagers.h"
#include "console/library/CPrmSyncManager.h"
#include "console/library/presets/LibPresets.h"
#include "console/params/CPrmSoloManager.h"
#include "console/runtime/CPeriodicalService.h"
#include "console/scene/CSceneFade.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/surface/CLCDFramePanes.h"
#include "console/surface/CUIValueStepperEncoder.h"

namespace {

// Fade levels move in the positions of the 10-bit fader law.
class CSceneFadeLevelScale10 : public CSceneFadeLevelScale {
public:
    [[nodiscard]] std::int32_t ValueToPosition(std::int32_t value) const override { return m_law.ValueToIndex(value); }
    [[nodiscard]] std::int32_t PositionToValue(std::int32_t position) const override
    {
        return m_law.IndexToValue(position);
    }

private:
    // mutable lets the const conversion overrides call the law's methods.
    mutable CUIValueStepperLevel10 m_law;
};

// The mix-effects service follows the console's 10 ms tick.
class CMixFxTicker : public CPeriodicalListener {
public:
    CMixFxTicker(CHMIPeriodicalService& console, CPeriodicalService& fx) : CPeriodicalListener(&console, true), m_fx(fx)
    {
        // Uses the console's own tick period, so each console tick drives one TickAll of the
        // mix-effects service.
        SetInterval(CHMIPeriodicalService::kTickPeriodMs);
    }
    void OnPeriodic(std::int32_t /*ticks*/) override { m_fx.TickAll(); }

private:
    CPeriodicalService& m_fx;
};

// The synchronisation makes the console's scene current here.
class CSceneSyncTarget : public CPrmSyncSceneTarget {
public:
    explicit CSceneSyncTarget(CSceneManager& scenes) noexcept : m_scenes(scenes) {}
    void MakeSceneCurrent(int number) override { m_scenes.PostSetCurrentScene(number, false, false); }

private:
    CSceneManager& m_scenes;
};

// Library edits and scene messages over the link; the link decides by its
// online and synchronisation state whether an edit leaves.
class CLinkLibEditSender : public CLibEditSender {
public:
    explicit CLinkLibEditSender(CConsoleLink& link) noexcept : m_link(link) {}
    // Unlike control messages and scene numbers, PUT1 edits are not held back by the online test
    // here.
    void SendLibEditPUT1(int libraryId, int entry, int operation) override
    {
        (void)m_link.SendLibEditPUT1(libraryId, entry, operation);
    }
    void SendLibControl(int kind, int a, int b, int c) override
    {
        if (Online()) {
            (void)m_link.SendLibCtrlMsg(kind, a, b, c);
        }
    }
    // Scene info travels as a PUT1 edit of library 0 with the scene-info operation.
    void SendSceneInfo(int entry) override { (void)m_link.SendLibEditPUT1(0, entry, kEditSceneInfo); }
    void SendCurrentSceneNumber(int number) override
    {
        if (Online()) {
            (void)m_link.SendCurrentSceneNumber(number);
        }
    }

private:
    [[nodiscard]] static bool Online() { return GetOnlineState() == kOnlineStateOnline; }
    static constexpr int kEditSceneInfo = 8;
    CConsoleLink& m_link;
};

} // namespace

// Members are built in declaration order, and several initialisers take earlier members:
// sceneIndex feeds sceneData, which feeds scenes, which feeds syncTarget, and fxService is
// declared before ticker. Reordering the fields would hand them unbuilt objects.
struct CEmuLibraries::SParts {
    SParts(CLibDataMemory& store, CHMIPeriodicalService& hmi)
        : managers(store, &LibPresetIndex), sceneIndex(0, store), sceneData(sceneIndex), scenes(sceneData),
          syncTarget(scenes), ticker(hmi, fxService), hmiService(hmi)
    {
    }

    CLibManagers managers;
    CLibDataInfoMemory sceneIndex;
    CLibDataScene sceneData;
    CSceneManager scenes;
    CPrmSyncManager sync;
    CSceneSyncTarget syncTarget;
    CMixFxPeriodicalService fxService;
    CMixFxTicker ticker;
    CSceneFadeLevelScale10 scale;
    CSceneFadeManager fades;
    CHMIPeriodicalService& hmiService;
    // Non-null only between BindLink and UnbindLink.
    std::unique_ptr<CLinkLibEditSender> sender;
    CConsoleLink* link = nullptr;
};

CEmuLibraries::CEmuLibraries(CLibDataMemory& store, CHMIPeriodicalService& hmiService)
    : m_parts(std::make_unique<SParts>(store, hmiService))
{
    // The sync manager gets its scene target before it is made the global one.
    m_parts->sync.SetSceneTarget(&m_parts->syncTarget);
    SetPrmSyncManager(&m_parts->sync);
    SetSceneFadeManager(&m_parts->fades);
}

CEmuLibraries::~CEmuLibraries()
{
    // Unbinding first removes the global sender and the link's hook before SParts and its members
    // are freed.
    UnbindLink();
    // Only a global that still points at this object is cleared, so a manager registered by
    // another instance since then is left in place.
    if (GetSceneFadeManager() == &m_parts->fades) {
        SetSceneFadeManager(nullptr);
    }
    if (GetPrmSyncManager() == &m_parts->sync) {
        SetPrmSyncManager(nullptr);
    }
}

void CEmuLibraries::BindLink(CConsoleLink& link)
{
    m_parts->link = &link;
    m_parts->sender = std::make_unique<CLinkLibEditSender>(link);
    // The sender becomes global and the link gets the scenes' modified hook; UnbindLink undoes
    // both.
    SetLibEditSender(m_parts->sender.get());
    link.SetSceneMemory(&m_parts->scenes.ModifiedHook());
}

void CEmuLibraries::UnbindLink()
{
    // The global sender is cleared only if it is still this one. The sender is destroyed last,
    // after nothing global refers to it.
    if (m_parts->sender != nullptr && GetLibEditSender() == m_parts->sender.get()) {
        SetLibEditSender(nullptr);
    }
    if (m_parts->link != nullptr) {
        m_parts->link->SetSceneMemory(nullptr);
        m_parts->link = nullptr;
    }
    m_parts->sender.reset();
}

void CEmuLibraries::BuildFades(CSceneRW& live)
{
    m_parts->fades.Build(live, m_parts->fxService, m_parts->hmiService, &m_parts->scale);
}

void CEmuLibraries::OnProjectLoaded()
{
    // Fades stop first, so none keeps running into the loaded state.
    m_parts->fades.PostStopAll();
    {
        // The entry change below resets the top bar's scene panes with what
        // the recheck leaves; the recheck's own announcement would draw them
        // once more for nothing. Its other listeners still hear it.
        const SCurScenePanesHold hold;
        (void)m_parts->scenes.RecheckModified();
    }
    // The current entry change comes after the recheck, so the scene panes are drawn once, from
    // the rechecked state.
    m_parts->scenes.OnEntryChanged(m_parts->scenes.GetCurrentNumber());
}

CLibManagers& CEmuLibraries::Managers() const noexcept { return m_parts->managers; }

CSceneManager& CEmuLibraries::Scenes() const noexcept { return m_parts->scenes; }

CPrmSyncManager& CEmuLibraries::Sync() const noexcept { return m_parts->sync; }

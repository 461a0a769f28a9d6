#pragma once

// The fader section of the panel: the channel strips of the current fader
// layer with their faders, SEL, SOLO and MUTE keys and LEDs, plus the main
// strip. It plans which channel sits on each strip, binds every panel
// fader to a parameter, switches layers, and is the default handler of
// every kind for the strips.

#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUIKeyRoutes.h"
#include "console/surface/CUIPanelChFader.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUIUserListener.h"

#include <array>
#include <cstdint>
#include <memory>

class CUIPanelLayer;
class CUISelectedCh;

// A strip's SOLO or MUTE parameter: a change updates the strip's LED.
class CUIPrmListenerCh : public CPrmListener {
public:
    CUIPrmListenerCh(int strip, bool mute) noexcept : m_strip(strip), m_mute(mute) {}
    void OnValueChanged() override;

private:
    int m_strip;
    bool m_mute;
};

class CUIPanelChStrip : public CTargetChServer {
public:
    explicit CUIPanelChStrip(int strip);
    ~CUIPanelChStrip() override;

    // A none target is valid too.
    [[nodiscard]] bool Validate(int& kind, int& index) const override;
    // Listeners rebound, LEDs and the strip display refreshed.
    void OnChanged() override;

    [[nodiscard]] virtual bool IsSelected() const;
    [[nodiscard]] virtual bool IsOwnTarget(const CTargetCh& target) const;
    void SelectOwn(bool panelMark);
    virtual void SelectRemembered(const CTargetCh& target);
    [[nodiscard]] virtual CTargetCh SelectionTarget();
    [[nodiscard]] virtual CTargetCh NextSelectionTarget(const CTargetCh& current, bool& same) const;

    // The default SOLO and MUTE key actions.
    void ToggleSolo();
    void ToggleMute();

    [[nodiscard]] int GetStripIndex() const noexcept { return m_strip; }
    [[nodiscard]] bool HasChannel() const noexcept { return IsValid(); }
    [[nodiscard]] CPrmListener& GetSoloListener() noexcept { return m_solo; }
    [[nodiscard]] CPrmListener& GetMuteListener() noexcept { return m_mute; }
    [[nodiscard]] CUIPanelChStripFader& GetFader() noexcept { return m_fader; }

private:
    int m_strip;
    CUIPrmListenerCh m_solo;
    CUICtrlLockTargetCh m_soloLock;
    CUIPrmListenerCh m_mute;
    CUICtrlLockTargetChMute m_muteLock;
    CUIPanelChStripFader m_fader;
};

class CUIPanelChStripMain : public CUIPanelChStrip {
public:
    using CUIPanelChStrip::CUIPanelChStrip;

    [[nodiscard]] bool IsSelected() const override;
    [[nodiscard]] bool IsOwnTarget(const CTargetCh& target) const override;
    void SelectRemembered(const CTargetCh& target) override;
    [[nodiscard]] CTargetCh SelectionTarget() override;
    // MAIN 0 -> MAIN 1 -> MAIN C -> MAIN 0 (same only from MAIN C); the send
    // bus while ON FADER is on, never the same.
    [[nodiscard]] CTargetCh NextSelectionTarget(const CTargetCh& current, bool& same) const override;

    [[nodiscard]] bool IsMainCChosen() const noexcept { return m_mainC; }
    void SetMainCChosen(bool chosen) noexcept { m_mainC = chosen; }

private:
    bool m_mainC = false;
};

// The cached user-layer assignments; a change re-plans the strips.
class CPrmListenerUserFader : public CPrmListenerUserEvery {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kParam = 0x0F;

    explicit CPrmListenerUserFader(CUIPanelLayer& layer) noexcept : m_layer(layer) {}
    // True when any slot differs from the cache.
    bool RefreshSlots();
    void OnValueChanged() override;

private:
    CUIPanelLayer& m_layer;
    std::array<std::uint8_t, kSlotCount> m_slots{};
};

// A SEL handler for screens that pick a channel by SEL key: the strip that
// holds the assignment target blinks, a SEL press proposes the strip's
// channel (the main strip steps through MAIN L, MAIN R and MAIN C).
class CUIPanelChSelAssigner : public CUIPanelChSelHandler {
public:
    // The owner's parameter; each change of it refreshes the SEL LEDs.
    explicit CUIPanelChSelAssigner(prm::Address address);
    // The same over a system parameter, read through the system store.
    struct SSystemPrm {};
    CUIPanelChSelAssigner(prm::Address address, SSystemPrm);

    void Refresh(int strip) override;
    void UpdateStrip(int strip) override;
    void OnKeyDown(int strip) override;
    // The target that a value of the owner's parameter names.
    [[nodiscard]] virtual CTargetCh TargetOfValue(std::int32_t value) = 0;
    // A SEL press chose the target; same: it was the assignment already.
    virtual void AssignTarget(const CTargetCh& /*target*/, bool /*same*/) {}

    [[nodiscard]] CPrmListener& GetListener() noexcept { return m_listener; }
    [[nodiscard]] const CTargetCh& GetAssignment() const noexcept { return m_assignment; }

private:
    class CPrmListenerChSelAsgn : public CPrmListener {
    public:
        CPrmListenerChSelAsgn(CUIPanelChSelAssigner& owner, bool system) noexcept;
        void OnValueChanged() override { m_owner.Refresh(-1); }
        [[nodiscard]] CPrmRW& GetStore() override;

    private:
        CUIPanelChSelAssigner& m_owner;
        bool m_system;
    };

    CPrmListenerChSelAsgn m_listener;
    CTargetCh m_assignment;
};

// Told after the layer changed.
class CUIPanelLayerListener : public CObjLinker<CUIPanelLayerListener> {
public:
    CUIPanelLayerListener() noexcept;
    CUIPanelLayerListener(const CUIPanelLayerListener&) = delete;
    CUIPanelLayerListener& operator=(const CUIPanelLayerListener&) = delete;
    virtual ~CUIPanelLayerListener();
    virtual void OnLayerChanged() {}
};

class CUIPanelLayer : public CTargetChListener,
                      public CUISelAuxListener,
                      public CUIPanelChStripHandler,
                      public CUIUserListener,
                      public CUICenterBusListener,
                      public CHMIPeriodical,
                      public CUIPanelLayerState,
                      public CUIStripKeyRoute {
public:
    static constexpr int kStripCount = 64;
    static constexpr int kLayerMemoryCount = 16;
    static constexpr int kNominalPosition = 194;
    static constexpr prm::Address kDcaSelAction = 0x18000019;
    static constexpr prm::Address kSelectWithSolo = 0x18000014;
    static constexpr prm::Address kSelectWithLayer = 0x18000015;
    // The strip-key groups of the key routes.
    enum EKeyGroup : int { kSelGroup = 4, kSoloGroup = 5, kMuteGroup = 6 };

    // Builds the strips and zero faders, becomes the current fader handler,
    // the strip-key route and the layer state, and fills the user-layer cache.
    CUIPanelLayer(CUISelectedCh& selected, CUISelectedAux& sends, CPeriodicalService* service = nullptr);
    ~CUIPanelLayer() override;

    // ---- layers -----------------------------------------------------------------------------
    void RequestLayer(int layer);
    // The requested layer becomes current (the one-shot tick).
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] int GetCurrentLayer() const override { return m_current; }
    [[nodiscard]] int GetLastUserPosition() const override { return m_lastUser; }
    [[nodiscard]] int GetLastFixedLayer() const override { return m_lastFixed; }
    [[nodiscard]] int GetRequestedLayer() const noexcept { return m_requested; }
    // Sets every layer strip and the main strip; true when a layer strip changed.
    bool AssignStrips();
    void AssignMainStrip();

    // ---- faders ----------------------------------------------------------------------------
    void RebindFader(int index);
    void RebindAllFaders();
    void BindStripFader(CUIPanelChStrip& strip);

    // ---- the default handlers ---------------------------------------------------------------
    void UpdateSelStrip(int strip) override { UpdateSelectedLed(strip); }
    void OnSelKeyDown(int strip) override;
    void UpdateSoloStrip(int strip) override;
    void OnSoloKeyDown(int strip) override;
    void UpdateMuteStrip(int strip) override;
    void OnMuteKeyDown(int strip) override;
    [[nodiscard]] CUIPanelChStrip* GetStrip(int strip) override;
    [[nodiscard]] CUIPanelChFader* GetFader(int strip) override;
    [[nodiscard]] CUIPanelChFader* GetMainFader() override;
    [[nodiscard]] bool OnLayerKey(std::int32_t code) override;
    void ShowLayerLeds() override;
    [[nodiscard]] int GetLayerStripKind() override;
    void GetLayerName(int mode, std::string& out) override;
    [[nodiscard]] int GetMeterIndex(int strip) override;

    // ---- routes and listeners ------------------------------------------------------------
    void OnStripKeyDown(int group, int strip) override;
    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
    void OnSelAuxChanged() override;
    void OnSelAuxUpdate() override { OnSelAuxChanged(); }
    // A pair link moves the sends onto the pair's first bus.
    void OnSelAuxLinkChanged() override { OnSelAuxChanged(); }
    void OnUserChanged() override { Replan(false); }
    void OnCenterBusChanged() override { Replan(false); }
    void OnUserLayerChanged() { Replan(true); }

    [[nodiscard]] CUIPanelChStripMain& GetMainStrip() noexcept { return m_main; }
    [[nodiscard]] CUIPanelChStrip& GetLayerStrip(int strip) noexcept { return *m_strips[static_cast<std::size_t>(strip)]; }
    [[nodiscard]] CUISelectedCh& GetSelected() noexcept { return m_selected; }
    [[nodiscard]] CUISelectedAux& GetSends() noexcept { return m_sends; }
    [[nodiscard]] CUIPanelChFaderZero& GetZero(int index) noexcept { return *m_zero[static_cast<std::size_t>(index)]; }

private:
    void Replan(bool refreshPanes);
    void SwitchLayer();
    void RememberLayer(int layer);
    void RecallLayer(int layer);
    void AfterLayerChange();
    [[nodiscard]] int AllowedLayer(int layer) const;

    CUISelectedCh& m_selected;
    CUISelectedAux& m_sends;
    int m_current = -1;
    int m_requested = -1;
    int m_lastFixed = 0;
    int m_lastUser = 0;
    struct SLayerMemory {
        int strip = 0;
        CTargetCh target;
    };
    std::array<SLayerMemory, kLayerMemoryCount> m_memory{};
    std::array<std::unique_ptr<CUIPanelChStrip>, kStripCount> m_strips;
    CUIPanelChStripMain m_main;
    std::array<std::unique_ptr<CUIPanelChFaderZero>, CUIPanelChFader::kFaderCount> m_zero;
    CPrmListenerUserFader m_userLayers;
};

// The panel layer while it lives, else null.
[[nodiscard]] CUIPanelLayer* GetPanelLayer() noexcept;
// The panel layer's listeners.
[[nodiscard]] CObjAnchor<CUIPanelLayerListener>& PanelLayerListeners() noexcept;

#pragma once

// Parameter stores over the scene image. CSceneRW resolves addresses into the
// image and the extras record and asks its 16 checkers; the live-mix stores
// (CDspSceneRW and its kinds) also announce changes to listeners and may
// forward them to the console; CCurSceneRW is the store screens read.

#include "console/params/CPrmChecker.h"
#include "console/params/CPrmPlaceCache.h"
#include "console/params/CPrmRW.h"
#include "console/params/SMixScenePrm.h"
#include "console/params/SceneForwarding.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class CPrmNotifier;
class CPrmSoloManager;

// The 16 scene checkers in the order they are held and asked.
enum ESceneChecker : int {
    kSceneCheckerLink = 0,
    kSceneCheckerChGateSw,
    kSceneCheckerChCompSw,
    kSceneCheckerGeqSel,
    kSceneCheckerExtInsAsgn,
    kSceneCheckerFxDelay,
    kSceneCheckerMainMute,
    kSceneCheckerMainC,
    kSceneCheckerFxAlgo,
    kSceneCheckerSolo,
    kSceneCheckerMuteGrp,
    kSceneCheckerDcaGrpAsgn,
    kSceneCheckerMemRec,
    kSceneCheckerInBrd,
    kSceneCheckerMonitor,
    kSceneCheckerDelayTime,
    kSceneCheckerCount,
};

// Builds checker n of a scene store. The default set comes from the
// scene-checker table; tests and tools may give their own.
using SceneCheckerFactory = std::function<std::unique_ptr<CScenePrmChecker>(int n, CSceneRW& store)>;
using SceneCheckerMaker = std::unique_ptr<CScenePrmChecker> (*)(CSceneRW& store);
[[nodiscard]] std::span<const SceneCheckerMaker, kSceneCheckerCount> SceneCheckerMakers() noexcept;

// What the live-mix stores need of the scene memory and the console link.
// The base does nothing: the scene memory and the link install their own.
class CSceneStoreHooks {
public:
    virtual ~CSceneStoreHooks() = default;
    // The current scene's modified mark for a write to this address.
    virtual void MarkSceneModified(prm::Address /*address*/) {}
    // One data-set message with the value.
    virtual void SendConsoleParam(prm::Address /*address*/, std::int32_t /*value*/) {}
    // One data-set message without value bytes.
    virtual void SendConsoleCommand(prm::Address /*address*/) {}
    // The whole current scene (library kind 64), now: the stores reach it
    // through the link's whole-scene gate (CWholeSceneSendGate).
    virtual void SendWholeScene(int /*target*/) {}
    // A whole rack (library kind 66 effect rack, 68 GEQ rack).
    virtual void SendRack(int /*libKind*/, int /*rack*/, int /*target*/) {}
};
[[nodiscard]] CSceneStoreHooks& GetSceneStoreHooks() noexcept;
// Null restores the hooks that do nothing.
void SetSceneStoreHooks(CSceneStoreHooks* hooks) noexcept;

class CSceneRW : public CPrmFlagRW {
public:
    static constexpr int kRackSettingsSize = 270;

    // A plain store over an image and an optional extras record: it changes no
    // live state and announces nothing.
    CSceneRW(prm::MixSceneSpan image, std::uint8_t* extras, const SceneCheckerFactory& checkers = {});
    ~CSceneRW() override;

    // Flags 15: clamp, ask the checkers, forward.
    bool SetClamped(prm::Address address, std::int32_t value) override;
    bool ResetToDefault(prm::Address address) override;
    [[nodiscard]] bool Resolve(prm::Address address, SPrmResolved& resolved) override;
    // The descriptor of (parameter, sub-index) of a block and the offset of
    // its value in the element, searched in the tables (Resolve keeps what
    // it found); the element gives the ports' kind tag and the units' type.
    [[nodiscard]] static CPrmPlaceCache::SPlace FindPlace(int block, int param, int sub,
                                                          const std::uint8_t* element) noexcept;
    void OnChanged(const SPrmResolved& resolved, std::int32_t value) override;

    [[nodiscard]] virtual CPrmSoloManager* GetSoloManager() { return nullptr; }
    virtual void PostDspCmd(int /*kind*/, int /*index*/) {}
    // Re-announce every parameter of an effect or GEQ rack (0 to 3).
    virtual void RefreshFxRack(int rack, int type);
    virtual void RefreshGeqRack(int rack, int type);
    virtual void SendValueIfForwarding(prm::Address /*address*/, std::int32_t /*value*/) {}
    // After a whole image was taken, before it is announced: the live-mix
    // stores' solo manager rebuilds its state here.
    virtual void RefreshSoloAfterImage() {}
    virtual void OnImageLoaded() {}
    // With flag 1 runs AfterWrite of the 16 checkers, first checker first.
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override;
    // A veto by the link checker ends at once; any other veto is remembered
    // while the rest are still asked.
    [[nodiscard]] bool CheckAll(prm::Address address, std::int32_t value) override;

    // BeforeImage of checkers 1 to 16 with the incoming image, then the image
    // is taken and announced (OnImageLoaded).
    void LoadImage(prm::MixSceneSpan image);
    // LoadImage, then refused gate (kind 1) and compressor (kind 2) channels
    // are posted to the scene-check notice with reason 3.
    void LoadImageAndReport(prm::MixSceneSpan image);
    // The checkers see a copy of the live image with the rack's first 270
    // bytes replaced; only those bytes of the corrected copy are taken, then
    // the rack is re-announced. False for a rack outside 0 to 3.
    bool LoadFxRackImage(int rack, std::span<const std::uint8_t, kRackSettingsSize> settings);
    bool LoadGeqRackImage(int rack, std::span<const std::uint8_t, kRackSettingsSize> settings);
    // Monitor and talkback-microphone values of an extras record: the live
    // dimmer switch (monitor 13) is kept, the checkers see the record
    // (BeforeExtras), then monitor 1-15 (one write per element) and input
    // port 104's 14-16 are written through SetClamped. Nothing without an
    // extras record.
    void LoadMonitorRecord(prm::SceneExtrasSpan record);

    [[nodiscard]] prm::MixSceneSpan GetImage() const noexcept { return prm::MixSceneSpan(m_image, prm::kMixSceneSize); }
    [[nodiscard]] std::uint8_t* GetExtras() const noexcept { return m_extras; }
    void Bind(prm::MixSceneSpan image, std::uint8_t* extras) noexcept;
    [[nodiscard]] CScenePrmChecker& GetChecker(int n) const noexcept { return *m_checkers[static_cast<std::size_t>(n)]; }
    // Element record of a block (index ignored where the block has one
    // element); null outside the block's elements.
    [[nodiscard]] std::uint8_t* GetElement(int block, int index) const noexcept;

private:
    void RefreshRack(int block, int rack, int type);
    bool LoadRackImage(int block, int rack, std::span<const std::uint8_t, kRackSettingsSize> settings);

    std::uint8_t* m_image;
    std::uint8_t* m_extras;
    std::array<std::unique_ptr<CScenePrmChecker>, kSceneCheckerCount> m_checkers;
};

// A live-mix store. The plain kind applies and announces (scene notifier)
// and never forwards: received console data go through it. Its kinds differ
// only in what they forward (SceneForwarding.h).
class CDspSceneRW : public CSceneRW, public CObjLinker<CDspSceneRW> {
public:
    CDspSceneRW(prm::MixSceneSpan image, std::uint8_t* extras, CPrmNotifier* notifier = nullptr,
                const SceneCheckerFactory& checkers = {});
    ~CDspSceneRW() override;

    void PostDspCmd(int kind, int index) override;
    void RefreshFxRack(int rack, int type) override;
    void RefreshGeqRack(int rack, int type) override;
    void SendValueIfForwarding(prm::Address address, std::int32_t value) override;
    void OnImageLoaded() override;
    void OnChangedFlags(const SPrmResolved& resolved, std::int32_t value, std::uint32_t flags) override;
    // Every live-mix store owns a solo manager.
    [[nodiscard]] CPrmSoloManager* GetSoloManager() override { return m_solo.get(); }
    void RefreshSoloAfterImage() override;

    // A data-set message of the value.
    virtual void SendValue(prm::Address address, std::int32_t value);
    // The whole current scene (library kind 64) through the link's gate;
    // never for target 1.
    virtual void SendAll(int target);
    // A data-set message of the address without value bytes.
    virtual void SendCommand(prm::Address address);
    // A whole rack after its refresh (library kind 66 or 68).
    virtual void SendRack(int libKind, int rack);

    [[nodiscard]] virtual ESceneStoreKind StoreKind() const noexcept { return ESceneStoreKind::kLiveMix; }
    // The target of whole-scene and rack transfers: all (-1) but for a remote store.
    [[nodiscard]] virtual int ForwardTarget() const noexcept { return prm::kAllTargets; }
    [[nodiscard]] SSceneForwarding Forwarding() const noexcept;

    // The store's notifier: the given one, else the process-wide scene notifier.
    [[nodiscard]] CPrmNotifier* GetNotifier() const noexcept;

    // Points every live-mix store at another live image and extras record.
    static void RebindLiveStores(prm::MixSceneSpan image, std::uint8_t* extras) noexcept;
    [[nodiscard]] static CObjAnchor<CDspSceneRW>& LiveStores() noexcept;

private:
    CPrmNotifier* m_notifier;
    std::unique_ptr<CPrmSoloManager> m_solo;
};

// The current store: what screens read; forwards its changes to the console
// and reports refused gate and compressor switches to the scene-check notice.
class CCurSceneRW : public CDspSceneRW {
public:
    using CDspSceneRW::CDspSceneRW;

    [[nodiscard]] bool CheckAll(prm::Address address, std::int32_t value) override;
    [[nodiscard]] ESceneStoreKind StoreKind() const noexcept override { return ESceneStoreKind::kCurrent; }
};

// A store of a remote party (targets 0 to 3): single values and commands
// like the current store, whole scenes and racks for its own target; target
// 1 serves the synchronisation and sends no whole-scene or rack transfer.
class CRemoteSceneRW : public CDspSceneRW {
public:
    CRemoteSceneRW(prm::MixSceneSpan image, std::uint8_t* extras, int target, CPrmNotifier* notifier = nullptr,
                   const SceneCheckerFactory& checkers = {});

    [[nodiscard]] ESceneStoreKind StoreKind() const noexcept override { return ESceneStoreKind::kRemote; }
    [[nodiscard]] int ForwardTarget() const noexcept override { return m_target; }
    [[nodiscard]] int GetTarget() const noexcept { return m_target; }

private:
    int m_target;
};

// The store of the RS-232C remote: forwards like the current store, but its
// own write neither clamps nor takes flags: a value outside the range is
// refused, and the checkers are always asked.
class CRs232cSceneRW : public CDspSceneRW {
public:
    using CDspSceneRW::CDspSceneRW;

    bool SetClamped(prm::Address address, std::int32_t value) override;
    [[nodiscard]] ESceneStoreKind StoreKind() const noexcept override { return ESceneStoreKind::kRs232c; }
};

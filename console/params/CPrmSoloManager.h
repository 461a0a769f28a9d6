#pragma once

// Solo offline: four layers of falling priority (key-in, channel, DCA,
// output). Soloing in a higher layer suspends the active one and remembers
// its solos, which come back when the higher layer empties; soloing in a
// lower layer clears the layers above for good. While the console link is
// online the console does this itself.

#include "console/params/SPrmDesc.h"
#include "console/runtime/CDataBitMap.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>

class CSceneRW;

// The console link's connection state as the solo logic reads it (0 offline,
// 1 online, ...). The link installs its query; until then the state is 0.
using OnlineStateQuery = int (*)();
void SetOnlineStateQuery(OnlineStateQuery query) noexcept;
[[nodiscard]] int GetOnlineState() noexcept;
inline constexpr int kOnlineStateOnline = 1;

// The remembered solos of every kind, shared by the managers of all stores
// for the whole run.
struct SSoloRemembered {
    CDataBitMap ch{32, nullptr};
    CDataBitMap main{3, nullptr};
    CDataBitMap aux{8, nullptr};
    CDataBitMap mtx{4, nullptr};
    CDataBitMap dca{4, nullptr};
    CDataBitMap gateKeyIn{1, nullptr};
    CDataBitMap compKeyIn{1, nullptr};
    // The channel a suspended key-in solo comes back on.
    std::int32_t gateKeyInChannel = -1;
    std::int32_t compKeyInChannel = -1;
};
[[nodiscard]] SSoloRemembered& GetSoloRemembered() noexcept;

// The solo switches of one kind of strip.
class CPrmSolo : public CObjLinker<CPrmSolo> {
public:
    CPrmSolo(CSceneRW& store, CDataBitMap& set, int elements) noexcept
        : m_store(&store), m_set(&set), m_elements(elements)
    {
    }
    CPrmSolo(const CPrmSolo&) = delete;
    CPrmSolo& operator=(const CPrmSolo&) = delete;
    virtual ~CPrmSolo() = default;

    [[nodiscard]] virtual bool IsRemembered(int element) const;
    virtual void SetSolo(int element, int on);
    [[nodiscard]] virtual int MapElement(int element) const { return element; }
    [[nodiscard]] virtual bool IsSoloOn(int element) const = 0;
    virtual void WriteSolo(int element, int on) = 0;
    // The element that a set bit of the remembered set brings back.
    [[nodiscard]] virtual int ElementOfBit(int bit) const { return bit; }
    // Remembers what is on now: the set is rebuilt from the store.
    virtual bool Rebuild();

    [[nodiscard]] int GetElementCount() const noexcept { return m_elements; }
    [[nodiscard]] CDataBitMap& GetSet() const noexcept { return *m_set; }
    [[nodiscard]] CSceneRW& GetStore() const noexcept { return *m_store; }

protected:
    // While online an unchanged value is sent again; otherwise written with
    // flags 14 (no checkers).
    void WriteSoloParam(prm::Address address, std::int32_t value) const;

private:
    CSceneRW* m_store;
    CDataBitMap* m_set;
    int m_elements;
};

// CH: a linked pair's solo lives on its even channel.
class CPrmSoloCh : public CPrmSolo {
public:
    explicit CPrmSoloCh(CSceneRW& store);
    [[nodiscard]] bool IsSoloOn(int element) const override;
    void WriteSolo(int element, int on) override;

private:
    [[nodiscard]] prm::Address SoloAddress(int element) const;
};

// MAIN L (0), MAIN R (1) and MAIN C (2); L and R share MAIN 0's solo.
class CPrmSoloMain : public CPrmSolo {
public:
    explicit CPrmSoloMain(CSceneRW& store);
    void SetSolo(int element, int on) override;
    [[nodiscard]] bool IsSoloOn(int element) const override;
    void WriteSolo(int element, int on) override;
};

// AUX and MTX: a linked pair is remembered and soloed on its even bus.
class CPrmSoloBus : public CPrmSolo {
public:
    CPrmSoloBus(CSceneRW& store, CDataBitMap& set, int block, int elements);
    [[nodiscard]] int MapElement(int element) const override;
    [[nodiscard]] bool IsSoloOn(int element) const override;
    void WriteSolo(int element, int on) override;

private:
    int m_block;
};

class CPrmSoloAux : public CPrmSoloBus {
public:
    explicit CPrmSoloAux(CSceneRW& store);
};

class CPrmSoloMtx : public CPrmSoloBus {
public:
    explicit CPrmSoloMtx(CSceneRW& store);
};

// A DCA's solo solos its members.
class CPrmSoloDcaGrp : public CPrmSolo {
public:
    explicit CPrmSoloDcaGrp(CSceneRW& store);
    [[nodiscard]] bool IsSoloOn(int element) const override;
    void WriteSolo(int g, int on) override;
};

// Key-in solo of a gate (monitor parameter 8) or compressor (9): the monitor
// parameter holds the channel, -1 for none.
class CPrmSoloKeyin : public CPrmSolo {
public:
    CPrmSoloKeyin(CSceneRW& store, int monitorParam);
    [[nodiscard]] bool IsRemembered(int element) const override;
    void SetSolo(int element, int on) override;
    [[nodiscard]] bool IsSoloOn(int element) const override;
    void WriteSolo(int element, int on) override;
    [[nodiscard]] int ElementOfBit(int bit) const override;
    bool Rebuild() override;

private:
    [[nodiscard]] std::int32_t& RememberedChannel() const;
    int m_param;
};

using CPrmSoloLayer = CObjAnchor<CPrmSolo>;

class CPrmSoloManager {
public:
    static constexpr int kLayerKeyIn = 0;
    static constexpr int kLayerCh = 1;
    static constexpr int kLayerDca = 2;
    static constexpr int kLayerOutput = 3;
    static constexpr int kLayerNone = 4;
    static constexpr int kLayerCount = 4;

    explicit CPrmSoloManager(CSceneRW& store);
    CPrmSoloManager(const CPrmSoloManager&) = delete;
    CPrmSoloManager& operator=(const CPrmSoloManager&) = delete;
    ~CPrmSoloManager();

    void SoloCh(int element, int value);
    void SoloAux(int element, int value, int exclusive);
    void SoloMtx(int element, int value, int exclusive);
    // Element 0 MAIN L, 1 MAIN R, 2 MAIN C.
    void SoloMain(int element, int value);
    void SoloDca(int element, int value);
    void SoloGateKeyIn(int channel);
    void SoloCompKeyIn(int channel);
    // The monitor's solo-layer code was written.
    void SelectLayer(int code);
    // SOLO CLEAR.
    void ClearCurrentLayer();
    // After a whole image was taken.
    void RefreshAfterImage();

    bool RebuildSets(int layer);
    void ClearLayer(int layer);
    bool RestoreLayer(int layer);
    void SuspendLayer(int layer);
    [[nodiscard]] bool IsLayerActive(int layer);

    [[nodiscard]] static int LayerOfCode(int code) noexcept;
    [[nodiscard]] int CodeOfLayer(int layer) const;

private:
    void UpdateLayerCode();
    void Activate(int layer, int exclusive);
    void OnLayerEmptied(int layer);
    void SoloSwitch(CPrmSolo& solo, int layer, int element, int value, int exclusive);
    [[nodiscard]] int CurrentLayer() const;
    template <class Fn>
    void ForEach(int layer, Fn fn);

    CSceneRW& m_store;
    CPrmSoloKeyin m_gateKeyIn;
    CPrmSoloKeyin m_compKeyIn;
    CPrmSoloCh m_ch;
    CPrmSoloDcaGrp m_dca;
    CPrmSoloMain m_main;
    CPrmSoloAux m_aux;
    CPrmSoloMtx m_mtx;
    std::array<CPrmSoloLayer, kLayerCount> m_layers;
};

#pragma once

// The fader-layer plan of a console model: how many strips a layer has,
// which layers exist and which are user layers, which layer key selects
// which layer, which channel sits on each strip of each layer, how the
// layer keys light and what a layer is called. One constant object per
// model; the current one is chosen once when the HMI task starts.

#include "console/params/CTargetCh.h"

#include <cstdint>
#include <span>
#include <string>

// What the plans need of the panel layer: its current layer and the last
// layers used of each kind.
class CUIPanelLayerState {
public:
    virtual ~CUIPanelLayerState() = default;
    [[nodiscard]] virtual int GetCurrentLayer() const = 0;
    // The last user layer used, counted among the user layers.
    [[nodiscard]] virtual int GetLastUserPosition() const = 0;
    [[nodiscard]] virtual int GetLastFixedLayer() const = 0;
};
// The panel layer installs itself; none answers layer -1 and never used.
void SetPanelLayerState(const CUIPanelLayerState* state) noexcept;
// The panel's current layer (-1 without a panel layer).
[[nodiscard]] int GetCurrentPanelLayer();

class CModelConfig {
public:
    CModelConfig() = default;
    CModelConfig(const CModelConfig&) = delete;
    CModelConfig& operator=(const CModelConfig&) = delete;
    virtual ~CModelConfig() = default;

    [[nodiscard]] virtual int GetModelConstant() const = 0;
    [[nodiscard]] virtual int GetStripsPerLayer() const = 0;
    [[nodiscard]] virtual int GetStripCount() const { return GetStripsPerLayer() + 1; }
    [[nodiscard]] virtual int GetMainStripIndex() const { return GetStripsPerLayer(); }
    [[nodiscard]] virtual int GetLayerCount() const = 0;
    [[nodiscard]] virtual bool IsValidLayer(int layer) const { return layer >= 0 && layer < GetLayerCount(); }
    [[nodiscard]] virtual bool IsBusLayer(int layer) const { return layer == 2; }
    [[nodiscard]] virtual bool IsUserLayer(int layer) const;
    // The layer a layer key selects (flags ignored), -1 for no layer key.
    [[nodiscard]] virtual int GetLayerOfKey(std::int32_t code) const = 0;
    // The layer's position among its kind; 0 for an invalid layer.
    [[nodiscard]] virtual int NormalizeLayer(int layer) const;
    [[nodiscard]] virtual int GetMeterLayerViewKind() const = 0;
    [[nodiscard]] virtual int GetLayerColor(int layer) const = 0;
    virtual void ShowLayerLeds(int layer) const;
    // Off (0), on (1) or blinking (2); an index beyond the model's table does nothing.
    virtual void SetLayerKeyLed(int ledIndex, int state) const;
    [[nodiscard]] virtual int GetLayerStripKind(int layer) const = 0;
    // Copies the layer's name; nothing for a name-less case.
    virtual void GetLayerName(int layer, int mode, std::string& out) const = 0;
    [[nodiscard]] virtual CTargetCh GetLayerTarget(int layer, int strip) const;

    // The panel LED id of each layer-key LED index (-1 none).
    [[nodiscard]] virtual std::span<const int> GetLayerLedIds() const = 0;
    // The first user layer.
    [[nodiscard]] virtual int GetFirstUserLayer() const = 0;

protected:
    // The plan of a fixed layer (none past the plan).
    [[nodiscard]] virtual CTargetCh GetFixedTarget(int layer, int strip) const = 0;
    // The user assignment slot of a strip of a user layer.
    [[nodiscard]] virtual int GetUserSlot(int layer, int strip) const;
};

class CModelConfigZKT52 : public CModelConfig {
public:
    [[nodiscard]] int GetModelConstant() const override { return 3; }
    [[nodiscard]] int GetStripsPerLayer() const override { return 16; }
    [[nodiscard]] int GetLayerCount() const override { return 5; }
    [[nodiscard]] int GetLayerOfKey(std::int32_t code) const override;
    [[nodiscard]] int NormalizeLayer(int layer) const override { return IsValidLayer(layer) ? layer : 0; }
    [[nodiscard]] int GetMeterLayerViewKind() const override { return 3; }
    [[nodiscard]] int GetLayerColor(int layer) const override;
    void ShowLayerLeds(int layer) const override;
    [[nodiscard]] int GetLayerStripKind(int layer) const override { return layer == 2 ? 5 : 4; }
    void GetLayerName(int layer, int mode, std::string& out) const override;
    [[nodiscard]] std::span<const int> GetLayerLedIds() const override;
    [[nodiscard]] int GetFirstUserLayer() const override { return 3; }

protected:
    [[nodiscard]] CTargetCh GetFixedTarget(int layer, int strip) const override;
};

class CModelConfigZKT64 : public CModelConfig {
public:
    [[nodiscard]] int GetModelConstant() const override { return 1; }
    [[nodiscard]] int GetStripsPerLayer() const override { return 24; }
    [[nodiscard]] int GetLayerCount() const override { return 6; }
    [[nodiscard]] int GetLayerOfKey(std::int32_t code) const override;
    [[nodiscard]] int GetMeterLayerViewKind() const override { return 0; }
    [[nodiscard]] int GetLayerColor(int layer) const override;
    [[nodiscard]] int GetLayerStripKind(int /*layer*/) const override { return 0; }
    void GetLayerName(int layer, int mode, std::string& out) const override;
    [[nodiscard]] std::span<const int> GetLayerLedIds() const override;
    [[nodiscard]] int GetFirstUserLayer() const override { return 3; }

protected:
    [[nodiscard]] CTargetCh GetFixedTarget(int layer, int strip) const override;
    // The name of layer 2 by mode.
    [[nodiscard]] virtual bool IsDcaNameMode(int mode) const { return mode == 2; }
};

// The KQ-58 plan of this program.
class CModelConfigZKT58JTX : public CModelConfigZKT64 {
public:
    [[nodiscard]] int GetModelConstant() const override { return 2; }
    [[nodiscard]] int GetMeterLayerViewKind() const override { return 2; }
    [[nodiscard]] int GetLayerStripKind(int layer) const override { return layer == 2 ? 2 : 1; }

protected:
    [[nodiscard]] bool IsDcaNameMode(int mode) const override { return mode == 1; }
};

class CModelConfigZKT58 : public CModelConfig {
public:
    [[nodiscard]] int GetModelConstant() const override { return 2; }
    [[nodiscard]] int GetStripsPerLayer() const override { return 12; }
    [[nodiscard]] int GetLayerCount() const override { return 12; }
    [[nodiscard]] bool IsBusLayer(int layer) const override { return layer == 4 || layer == 5; }
    [[nodiscard]] int GetLayerOfKey(std::int32_t code) const override;
    [[nodiscard]] int GetMeterLayerViewKind() const override { return 1; }
    [[nodiscard]] int GetLayerColor(int layer) const override;
    [[nodiscard]] int GetLayerStripKind(int /*layer*/) const override { return 3; }
    void GetLayerName(int layer, int mode, std::string& out) const override;
    [[nodiscard]] std::span<const int> GetLayerLedIds() const override;
    [[nodiscard]] int GetFirstUserLayer() const override { return 6; }

protected:
    [[nodiscard]] CTargetCh GetFixedTarget(int layer, int strip) const override;
};

// The four plans, one constant object each.
[[nodiscard]] const CModelConfigZKT52& ModelConfigZKT52() noexcept;
[[nodiscard]] const CModelConfigZKT58& ModelConfigZKT58() noexcept;
[[nodiscard]] const CModelConfigZKT64& ModelConfigZKT64() noexcept;
[[nodiscard]] const CModelConfigZKT58JTX& ModelConfigZKT58JTX() noexcept;

// 0: by the console model word (code 1 the KQ-58 plan, any other the
// KQ-52 plan); 2: the KQ-58 plan; any other: the KQ-52 plan.
void SelectModelConfig(int argument) noexcept;
// The current plan (the KQ-52 plan until one is selected).
[[nodiscard]] const CModelConfig& GetModelConfig() noexcept;

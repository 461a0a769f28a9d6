/*
 * Implements the per-model layer plans: four constant plan objects, one of them current, answer
 * layer queries for the panel. Fixed layers map strips through each model's GetFixedTarget, while
 * user layers read the user strip parameter from the user store. The layer-key decoding and the
 * USER key also need the panel layer state installed by SetPanelLayerState; without it, every
 * layer it reports reads -1.
 */
#include "console/surface/CModelConfig.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/params/CConsoleModel.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/surface/UserStripToTarget.h"

namespace {

// Layer key k has the key identity kLayerKey0 + k, so the USER key is key 3.
constexpr std::int32_t kLayerKey0 = 1408;
constexpr std::int32_t kUserKey = 1411;
constexpr int kUserStripParam = 0x0F;
// The console model code that picks the KQ-58 plan when SelectModelConfig is given 0.
constexpr int kModelCodeKQ58 = 1;

// Not owned; null until the panel layer installs itself.
constinit const CUIPanelLayerState* g_layerState = nullptr;

constinit const CModelConfigZKT52 g_zkt52;
constinit const CModelConfigZKT58 g_zkt58;
constinit const CModelConfigZKT64 g_zkt64;
constinit const CModelConfigZKT58JTX g_zkt58jtx;
constinit const CModelConfig* g_current = &g_zkt52;

CTargetCh None() noexcept { return CTargetCh(CTargetCh::kNone, -1); }

// The pair when the parameter model accepts it, else none.
CTargetCh Checked(int kind, int index) noexcept
{
    // The index must fall in 0 to CountOfKind - 1. For example, strip 15 of KQ-52 layer 1 asks for
    // CH index 31, which is returned only if the model counts more than 31 channels.
    return index >= 0 && index < CTargetCh::CountOfKind(kind) ? CTargetCh(kind, index) : None();
}

// Drops the flag bits, so a layer key matches whatever flags come with it.
std::int32_t StripFlags(std::int32_t code) noexcept { return CHMIKeyManager::KeyIdentity(code); }

int CurrentPanelLayer() { return g_layerState != nullptr ? g_layerState->GetCurrentLayer() : -1; }
int LastUserPosition() { return g_layerState != nullptr ? g_layerState->GetLastUserPosition() : -1; }
int LastFixedLayer() { return g_layerState != nullptr ? g_layerState->GetLastFixedLayer() : -1; }

// The USER key: from a fixed layer to the last user layer used (else the
// first one), from a user layer back to the last fixed layer (else 0).
int UserKeyLayer(const CModelConfig& plan, bool onUser)
{
    // Leaving a user layer: a last fixed layer of -1 (no layer state) is invalid, so layer 0 is
    // chosen.
    if (onUser) {
        const int fixed = LastFixedLayer();
        return plan.IsValidLayer(fixed) && !plan.IsUserLayer(fixed) ? fixed : 0;
    }
    // Example on the 12-layer KQ-58 plan (first user layer 6): last user position 2 gives layer 8.
    // A position of -1 falls back to layer 6.
    const int user = LastUserPosition() + plan.GetFirstUserLayer();
    return LastUserPosition() >= 0 && plan.IsValidLayer(user) ? user : plan.GetFirstUserLayer();
}

} // namespace

void SetPanelLayerState(const CUIPanelLayerState* state) noexcept { g_layerState = state; }

int GetCurrentPanelLayer() { return CurrentPanelLayer(); }

const CModelConfigZKT52& ModelConfigZKT52() noexcept { return g_zkt52; }
const CModelConfigZKT58& ModelConfigZKT58() noexcept { return g_zkt58; }
const CModelConfigZKT64& ModelConfigZKT64() noexcept { return g_zkt64; }
const CModelConfigZKT58JTX& ModelConfigZKT58JTX() noexcept { return g_zkt58jtx; }

void SelectModelConfig(int argument) noexcept
{
    const bool kq58 = argument == 0 ? CConsoleModel::Code() == kModelCodeKQ58 : argument == 2;
    // The KQ-58 plan here is the 24-strip ZKT58JTX object; the ZKT58 and ZKT64 objects are reached
    // only through their accessors.
    g_current = kq58 ? static_cast<const CModelConfig*>(&g_zkt58jtx) : &g_zkt52;
}

const CModelConfig& GetModelConfig() noexcept { return *g_current; }

// ---- CModelConfig ---------------------------------------------------------------------

bool CModelConfig::IsUserLayer(int layer) const { return IsValidLayer(layer) && layer >= GetFirstUserLayer(); }

int CModelConfig::NormalizeLayer(int layer) const
{
    if (!IsValidLayer(layer)) {
        return 0;
    }
    // Example on ZKT58: layer 8 gives 2, layer 4 stays 4, and layer 20 gives 0.
    return IsUserLayer(layer) ? layer - GetFirstUserLayer() : layer;
}

void CModelConfig::ShowLayerLeds(int layer) const
{
    const bool user = IsUserLayer(layer);
    const int n = NormalizeLayer(layer);
    // Position n lights LED index n + 1, blinking on a user layer; index 0 blinks to mark user
    // layers. On ZKT64 (4 table entries), indexes 4-6 fall past the table and do nothing.
    for (int i = 0; i <= 5; ++i) {
        const int state = n == i ? (user ? CHMILEDManager::kBlink : CHMILEDManager::kOn) : CHMILEDManager::kOff;
        SetLayerKeyLed(i + 1, state);
    }
    SetLayerKeyLed(0, user ? CHMILEDManager::kBlink : CHMILEDManager::kOff);
}

void CModelConfig::SetLayerKeyLed(int ledIndex, int state) const
{
    const std::span<const int> ids = GetLayerLedIds();
    // An index past the table or an entry of -1 is ignored; so is a missing LED manager.
    if (ledIndex < 0 || ledIndex >= static_cast<int>(ids.size()) || ids[static_cast<std::size_t>(ledIndex)] < 0) {
        return;
    }
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->SetState(ids[static_cast<std::size_t>(ledIndex)], state);
    }
}

int CModelConfig::GetUserSlot(int layer, int strip) const
{
    // Example on KQ-52: layer 4, strip 5 gives (4 - 3) * 16 + 5 = 21. Assumes a user layer;
    // GetLayerTarget checks that first.
    return (layer - GetFirstUserLayer()) * GetStripsPerLayer() + strip;
}

CTargetCh CModelConfig::GetLayerTarget(int layer, int strip) const
{
    if (!IsValidLayer(layer) || strip < 0 || strip >= GetStripsPerLayer()) {
        return None();
    }
    if (!IsUserLayer(layer)) {
        return GetFixedTarget(layer, strip);
    }
    // A slot beyond the parameter's elements names no strip (the store
    // would not resolve it and answer 0, which is CH 1).
    const int slot = GetUserSlot(layer, strip);
    const SPrmDesc* desc = prm::UserParamDescriptor(kUserStripParam, -1);
    if (desc == nullptr || slot < 0 || slot >= desc->count) {
        return None();
    }
    const prm::Address address = prm::MakeAddress(prm::kBlockUser, 0, slot, kUserStripParam);
    // The stored value is turned into a target, then its index is checked against the model's
    // counts.
    const CTargetCh target = UserStripToTarget(GetUsrPrmRW().Get(address));
    return target.IsValid() ? Checked(target.GetKind(), target.GetIndex()) : None();
}

// ---- KQ-52 -------------------------------------------------------------------------------

int CModelConfigZKT52::GetLayerOfKey(std::int32_t code) const
{
    // KQ-52 keys select layers directly: identity 1411 gives layer 3, a user layer, and keys past
    // 1412 give -1.
    const int layer = StripFlags(code) - kLayerKey0;
    return IsValidLayer(layer) ? layer : -1;
}

int CModelConfigZKT52::GetLayerColor(int layer) const
{
    // Layer 0 gives 48; layers 1 and 4 give 49; layer 2 gives 50; every other layer gives 51.
    switch (layer) {
    case 0:
        return 48;
    case 1:
    case 4:
        return 49;
    case 2:
        return 50;
    default:
        return 51;
    }
}

void CModelConfigZKT52::ShowLayerLeds(int layer) const
{
    // NormalizeLayer is overridden here to return the layer itself, so layer n lights LED index n
    // + 1 and user layers do not blink. LED index 0 is never touched.
    const int n = NormalizeLayer(layer);
    SetLayerKeyLed(1, n == 0 ? CHMILEDManager::kOn : CHMILEDManager::kOff);
    for (int i = 1; i <= 5; ++i) {
        SetLayerKeyLed(i + 1, n == i ? CHMILEDManager::kOn : CHMILEDManager::kOff);
    }
}

void CModelConfigZKT52::GetLayerName(int layer, int mode, std::string& out) const
{
    if (layer == 0 || layer == 1) {
        out = "CH";
    } else if (layer == 2) {
        static constexpr const char* kBusNames[] = {"AUX", "MTX", "DCA"};
        // A mode outside 0-2 leaves out unchanged.
        if (mode >= 0 && mode <= 2) {
            out = kBusNames[mode];
        }
    } else if (IsUserLayer(layer)) {
        out = "USER";
    }
}

CTargetCh CModelConfigZKT52::GetFixedTarget(int layer, int strip) const
{
    // Layer 0 holds CH 0-15 and layer 1 CH 16-31. On layer 2, strips 0-7 are AUX 0-7, 8-11 are MTX
    // 0-3 and 12-15 are DCA 0-3.
    switch (layer) {
    case 0:
        return Checked(CTargetCh::kCh, strip);
    case 1:
        return Checked(CTargetCh::kCh, strip + 16);
    case 2:
        if (strip < 8) {
            return Checked(CTargetCh::kAux, strip);
        }
        return strip < 12 ? Checked(CTargetCh::kMtx, strip - 8) : Checked(CTargetCh::kDca, strip - 12);
    default:
        return None();
    }
}

// ---- ZKT64 and the KQ-58 ---------------------------------------------------------------

int CModelConfigZKT64::GetLayerOfKey(std::int32_t code) const
{
    const int key = StripFlags(code) - kLayerKey0;
    const bool onUser = IsUserLayer(CurrentPanelLayer());
    // Keys 0-2 select layers 0-2, or the user layers 3-5 at the same position while on a user
    // layer; e.g. key 1 on layer 4 gives 4.
    if (key >= 0 && key <= 2) {
        return onUser ? key + GetFirstUserLayer() : key;
    }
    return key == kUserKey - kLayerKey0 ? UserKeyLayer(*this, onUser) : -1;
}

int CModelConfigZKT64::GetLayerColor(int layer) const
{
    return layer >= 0 && layer <= 2 ? 48 + layer : 51;
}

void CModelConfigZKT64::GetLayerName(int layer, int mode, std::string& out) const
{
    if (layer == 0 || layer == 1) {
        out = "CH";
    } else if (layer == 2) {
        // The DCA name comes with mode 2 here and with mode 1 in the ZKT58JTX override.
        out = IsDcaNameMode(mode) ? "DCA" : "AUX";
    } else if (IsUserLayer(layer)) {
        out = "USER";
    }
}

CTargetCh CModelConfigZKT64::GetFixedTarget(int layer, int strip) const
{
    switch (layer) {
    case 0:
        return Checked(CTargetCh::kCh, strip);
    case 1:
        return Checked(CTargetCh::kCh, strip + 24);
    case 2:
        // Layer 1 holds CH 24-47. On layer 2, strips 0-15 are AUX 0-15 and 16-23 are DCA 0-7.
        return strip < 16 ? Checked(CTargetCh::kAux, strip) : Checked(CTargetCh::kDca, strip - 16);
    default:
        return None();
    }
}

// ---- ZKT58 ---------------------------------------------------------------------------------

int CModelConfigZKT58::GetLayerOfKey(std::int32_t code) const
{
    const int key = StripFlags(code) - kLayerKey0;
    const bool onUser = IsUserLayer(CurrentPanelLayer());
    const int base = onUser ? GetFirstUserLayer() : 0;
    // Key 3 is the USER key, so keys 0-2 map to layers 0-2 and keys 4-6 to layers 3-5, offset by 6
    // on a user layer; e.g. key 5 on layer 7 gives 10.
    if (key >= 0 && key <= 2) {
        return base + key;
    }
    if (key >= 4 && key <= 6) {
        return base + key - 1;
    }
    return key == kUserKey - kLayerKey0 ? UserKeyLayer(*this, onUser) : -1;
}

int CModelConfigZKT58::GetLayerColor(int layer) const
{
    // Layers share colours in pairs: 0-1 give 48, 2-3 give 49, 4-5 give 50.
    return layer >= 0 && layer <= 5 ? 48 + layer / 2 : 51;
}

void CModelConfigZKT58::GetLayerName(int layer, int /*mode*/, std::string& out) const
{
    if (layer >= 0 && layer <= 3) {
        out = "CH";
    } else if (layer == 4 || layer == 5) {
        out = "AUX";
    } else if (IsUserLayer(layer)) {
        out = "USER";
    }
}

CTargetCh CModelConfigZKT58::GetFixedTarget(int layer, int strip) const
{
    if (layer >= 0 && layer <= 3) {
        // Strip s of layer L is CH 12L + s, so layers 0-3 cover CH 0-47. Layer 4 holds AUX 0-11;
        // on layer 5, strips 0-3 are AUX 12-15 and 4-11 are DCA 0-7.
        return Checked(CTargetCh::kCh, strip + 12 * layer);
    }
    if (layer == 4) {
        return Checked(CTargetCh::kAux, strip);
    }
    if (layer == 5) {
        return strip < 4 ? Checked(CTargetCh::kAux, strip + 12) : Checked(CTargetCh::kDca, strip - 4);
    }
    return None();
}

#pragma once

// The dynamics popups of the selected channel: COMPRESSOR (input channels),
// LIMITER (output buses) on the one COMP key, and GATE / EXPANDER on the
// GATE key. Each shows its meters, transfer curve and the "PARAM 1" /
// "PARAM 2" columns that the two band keys switch between; encoders 1-3 edit
// the selected column. COMPRESSOR and LIMITER hand over to each other when
// the selected channel's kind changes.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/CPrmListener.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/surface/CUIEncoder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CHMIFKeyCmdr;
class CLCDDrawObjects;

namespace dyn_popup {
inline constexpr std::int16_t kGateLed = 13;
inline constexpr std::int16_t kCompLed = 14;
inline constexpr std::uint8_t kGateGroup = 4;
inline constexpr std::uint8_t kCompGroup = 5;
enum EGateType : std::int32_t { kExpander = 0, kGate = 1, kDucking = 2 };
} // namespace dyn_popup

// The attack, release and hold steps (one table for all three): the
// toolkit's time steps, 0 to 8000 in growing steps.
[[nodiscard]] CUIValueStepperTable<short>& DynTimeStepper();

// What a dynamics popup shares: its encoder set on the two columns of the
// dynamics band handler.
class CDynWinPopup : public CLCDWinPopupChEdit, public CUIPanelEncoderHandler {
public:
    // One encoder handler of the set.
    struct SEncoderRow {
        int parameter;
        const char* label;
        const CUIValueFormatter* formatter;
        CHMIValueStepper* stepper;
    };

    explicit CDynWinPopup(CDataStream& stream);

    [[nodiscard]] CUIPanelEncoderHandler* GetEncoderHandler() override { return this; }
    [[nodiscard]] CUIEqBandHandler* GetEqBandHandler() override;
    // Encoders 1-3 while the dynamics band handler is the current one: the
    // selected column's handler takes the turn, or the turn is consumed.
    [[nodiscard]] bool OnEncoder(int encoder, std::int32_t delta) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The handler of an encoder (1-3) on a column (0-1); null: consumed.
    [[nodiscard]] virtual CUIEncoderHndlrSelChDyn* Route(int band, int encoder) = 0;

    [[nodiscard]] CUIEncoderHndlrSelChDyn& GetEncoder(int n) const { return *m_encoders[static_cast<std::size_t>(n)]; }
    [[nodiscard]] int GetEncoderCount() const noexcept { return static_cast<int>(m_encoders.size()); }

protected:
    template <class Handler>
    void AddEncoders(std::span<const SEncoderRow> rows)
    {
        for (const SEncoderRow& r : rows) {
            m_encoders.push_back(std::make_unique<Handler>(r.parameter, r.label, r.formatter, r.stepper));
        }
    }
    // Closes the popup, then opens the other popup of the same key.
    void HandOver(CHMIUniWindow* other);

private:
    std::vector<std::unique_ptr<CUIEncoderHndlrSelChDyn>> m_encoders;
};

class CLCDWinPopupCOMP : public CDynWinPopup {
public:
    explicit CLCDWinPopupCOMP(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] CUIEncoderHndlrSelChDyn* Route(int band, int encoder) override;
    // Stays for an input channel; an output bus gets the LIMITER in its place.
    void OnTargetChanged() override;
};

class CLCDWinPopupGATE : public CDynWinPopup, public CPrmListener {
public:
    explicit CLCDWinPopupGATE(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] CUIEncoderHndlrSelChDyn* Route(int band, int encoder) override;
    // A new type refreshes every encoder indicator.
    void OnValueChanged() override;
};

class CLCDWinPopupLMT : public CDynWinPopup, public CPrmListener {
public:
    explicit CLCDWinPopupLMT(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    [[nodiscard]] CUIEncoderHndlrSelChDyn* Route(int band, int encoder) override;
    // Stays for an output bus; an input channel gets the COMPRESSOR.
    void OnTargetChanged() override;
    // The dynamics type names the encoders and refreshes their indicators.
    void OnValueChanged() override;

    [[nodiscard]] bool IsCompressorType() { return GetCache() == 1; }

private:
    void NameEncoders();
};

// A block of two layouts chosen by a type parameter of the selected channel.
// Record: position, size, first layout, second layout.
class CDynPanePrmBlkType : public CLCDPanePrmBlk, public CPrmListener, public CTargetChListener {
public:
    CDynPanePrmBlkType(CDataStream& stream, CHMIPane* parent, int typeParam);

    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    void OnValueChanged() override { Refresh(); }
    void OnTargetChanged() override { Refresh(); }
    [[nodiscard]] std::int32_t ReadType();
};

// GATE and DUCKING: block 1, EXPANDER: block 2, else none.
class CLCDPanePrmBlkGatePrm : public CDynPanePrmBlkType {
public:
    CLCDPanePrmBlkGatePrm(CDataStream& stream, CHMIPane* parent)
        : CDynPanePrmBlkType(stream, parent, prm::kGateType)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkGatePrm>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
};

// Limiter: block 1, compressor: block 2, else none.
class CLCDPanePrmBlkLmtPrm : public CDynPanePrmBlkType {
public:
    CLCDPanePrmBlkLmtPrm(CDataStream& stream, CHMIPane* parent)
        : CDynPanePrmBlkType(stream, parent, prm::kDynamicsType)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPanePrmBlkLmtPrm>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
};

// Soft-key actions.
// OVERVIEW: the argument 0 the compressor's, 1 the gate's (brought to the front when open).
bool OpenDynOverview(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The library of the argument's kind (EChEditLibrary); the LIMITER's key
// asks for the compressor library while its type is the compressor.
bool OpenDynLibrary(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool ClearDynPeaks(std::intptr_t argument, CHMIFKeyCmdr* commander);

// The popups' streams, scripts and overview windows; built once by the
// console's start-up before the panel keys, whose dynamics keys open them.
class CDynamicsScreens : public common::CurrentInstance<CDynamicsScreens> {
public:
    explicit CDynamicsScreens(const CLCDDrawObjects& objects);
    ~CDynamicsScreens();
    CDynamicsScreens(const CDynamicsScreens&) = delete;
    CDynamicsScreens& operator=(const CDynamicsScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetCompLayout() const noexcept { return &m_comp; }
    [[nodiscard]] const CHMILayout* GetGateLayout() const noexcept { return &m_gate; }
    [[nodiscard]] const CHMILayout* GetLimiterLayout() const noexcept { return &m_limiter; }
    [[nodiscard]] const CHMILayout* GetCompStripLayout() const noexcept { return &m_compStrip; }
    [[nodiscard]] const CHMILayout* GetGateStripLayout() const noexcept { return &m_gateStrip; }
    // KEY-IN SELECT's pages 0-4.
    [[nodiscard]] const CHMILayout* GetKeyInPage(int page) const;
    // The single-instance overview windows.
    [[nodiscard]] CHMIUniWindow& GetCompOverview() noexcept { return m_compOverview; }
    [[nodiscard]] CHMIUniWindow& GetGateOverview() noexcept { return m_gateOverview; }

private:
    struct SParts;
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteLayouts();
    void WriteOverviews();
    void WriteKeyInPages();

    std::unique_ptr<SParts> m_parts;
    CHMILayout m_comp;
    CHMILayout m_gate;
    CHMILayout m_limiter;
    CHMILayout m_compStrip;
    CHMILayout m_gateStrip;
    std::array<CHMILayout, 5> m_keyInPages;
    CHMILayout m_compOverviewLayout;
    CHMILayout m_gateOverviewLayout;
    CHMIUniWindow m_compOverview{&m_compOverviewLayout};
    CHMIUniWindow m_gateOverview{&m_gateOverviewLayout};
};

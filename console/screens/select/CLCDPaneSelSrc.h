#pragma once

// The header of the source select popups: the source box, which names the
// chosen channel with its name box, and the signal-flow diagram, which shows
// how the unit sits in the signal path. Both follow the selected unit.

#include "console/hmi/CHMIPane.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetRack.h"

#include <cstdint>
#include <string>

class CHMIGraphPort;

// The select popups' header texts: the 14-point font, and a text at a point
// (centred on its x when asked).
void UseSelLabelFont(CHMIGraphPort& port);
void DrawSelText(CHMIGraphPort& port, int x, int y, const char* text, bool centred = false);

// The unit label of an effect unit in a diagram's unit box: "FX1" and, below
// it, the unit's name when it has one.
void DrawFxUnitLabel(CHMIGraphPort& port, const SRect16& box, int unit);

// ---- the source box ----------------------------------------------------------------------

class CLCDPaneSelSrc : public CHMIPaneRect, public CPrmListenerChName {
public:
    // Record: position and size.
    CLCDPaneSelSrc(CDataStream& stream, CHMIPane* parent);
    using CHMIPaneRect::WriteRecord;

    // The pane's fields, then Rebind and the name of the source (no redraw).
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;
    // A change of the source or of the shown channel's name.
    void OnValueChanged() override { OnSourceChanged(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    // The chosen channel; false when the source names none.
    [[nodiscard]] virtual bool GetSource(CTargetCh& target) = 0;
    // Binds the source listener to the selected unit's source.
    virtual void Rebind() = 0;
    // The name listener follows the chosen channel; then a redraw.
    virtual void OnSourceChanged();
    // The selected unit changed: Rebind, then OnSourceChanged.
    void OnTargetChanged();

    [[nodiscard]] const CPrmListener& GetSourceListener() const noexcept { return m_source; }

protected:
    void FollowSource();

    // Reports to the name listener.
    CPrmListener m_source{static_cast<CPrmListener*>(this)};
};

class CLCDPaneSelSrcFx : public CLCDPaneSelSrc, public CTargetFxListener {
public:
    using CLCDPaneSelSrc::CLCDPaneSelSrc;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelSrcFx>(stream, parent);
    }
    [[nodiscard]] bool GetSource(CTargetCh& target) override;
    void Rebind() override;
    void OnRackTargetChanged() override { OnTargetChanged(); }
};

class CLCDPaneSelSrcGeq : public CLCDPaneSelSrc, public CTargetGeqListener {
public:
    using CLCDPaneSelSrc::CLCDPaneSelSrc;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelSrcGeq>(stream, parent);
    }
    [[nodiscard]] bool GetSource(CTargetCh& target) override;
    void Rebind() override;
    void OnRackTargetChanged() override { OnTargetChanged(); }
};

class CLCDPaneSelSrcExtIns : public CLCDPaneSelSrc, public CTargetExtInsListener {
public:
    using CLCDPaneSelSrc::CLCDPaneSelSrc;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelSrcExtIns>(stream, parent);
    }
    [[nodiscard]] bool GetSource(CTargetCh& target) override;
    void Rebind() override;
    void OnRackTargetChanged() override { OnTargetChanged(); }
};

// ---- the signal-flow diagram -------------------------------------------------------------

class CLCDPaneSelSrcInfo : public CHMIPaneRect, public CPrmListener {
public:
    static constexpr SRect16 kUnitBox{97, 0, 223, 40};

    // Record: position and size.
    CLCDPaneSelSrcInfo(CDataStream& stream, CHMIPane* parent);
    using CHMIPaneRect::WriteRecord;

    // The pane's fields, then Rebind.
    void ReadProperties(CHMIPaneStream& stream) override;
    void DrawSelf(CHMIGraphPort& port) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // Where the feed arrow ends: (10, 19) for a unit with one input.
    [[nodiscard]] virtual SPoint16 GetArrowPoint() { return {10, 19}; }
    // The text under the unit; true when the unit is inserted.
    [[nodiscard]] virtual bool GetInsertText(std::string& text) = 0;
    virtual void DrawUnitLabel(CHMIGraphPort& /*port*/, const SRect16& /*box*/) {}
    virtual void Rebind() = 0;
    // The selected unit changed: Rebind, then a redraw.
    void OnTargetChanged();
};

// A unit with inputs and outputs L and R.
class CLCDPaneSelSrcInfoStereo : public CLCDPaneSelSrcInfo {
public:
    using CLCDPaneSelSrcInfo::CLCDPaneSelSrcInfo;
    // The diagram, then the L and R labels of the inputs and outputs.
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] SPoint16 GetArrowPoint() override;
    [[nodiscard]] virtual bool IsSecondInput() = 0;
};

class CLCDPaneSelSrcInfoFx : public CLCDPaneSelSrcInfoStereo, public CTargetFxListener {
public:
    CLCDPaneSelSrcInfoFx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelSrcInfoFx>(stream, parent);
    }
    // "SEND/RETURN" for an AUX output, nothing for none, else "FX INSERT".
    [[nodiscard]] bool GetInsertText(std::string& text) override;
    void DrawUnitLabel(CHMIGraphPort& port, const SRect16& box) override;
    // The listener to the selected input's source, the name to the unit's name.
    void Rebind() override;
    [[nodiscard]] bool IsSecondInput() override;
    void OnRackTargetChanged() override { OnTargetChanged(); }

private:
    CPrmListenerName m_name;
};

class CLCDPaneSelSrcInfoGeq : public CLCDPaneSelSrcInfo, public CTargetGeqListener {
public:
    using CLCDPaneSelSrcInfo::CLCDPaneSelSrcInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelSrcInfoGeq>(stream, parent);
    }
    [[nodiscard]] bool GetInsertText(std::string& text) override;
    void DrawUnitLabel(CHMIGraphPort& port, const SRect16& box) override;
    void Rebind() override;
    void OnRackTargetChanged() override { OnTargetChanged(); }
};

// Its listener watches the insert's enable switch: switched off, it asks its
// window to close.
class CLCDPaneSelSrcInfoExtIns : public CLCDPaneSelSrcInfo, public CTargetExtInsListener {
public:
    using CLCDPaneSelSrcInfo::CLCDPaneSelSrcInfo;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelSrcInfoExtIns>(stream, parent);
    }
    [[nodiscard]] bool GetInsertText(std::string& text) override;
    void DrawUnitLabel(CHMIGraphPort& port, const SRect16& box) override;
    void Rebind() override;
    void OnRackTargetChanged() override { OnTargetChanged(); }
    void OnValueChanged() override { OnEnableChanged(); }
    void OnEnableChanged();
};

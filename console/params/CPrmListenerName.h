#pragma once

// Listeners of names held in consecutive parameters: a plain name, a
// strip's six-character name and colour (following its own target), and a
// number listener whose value is a channel index shown by an embedded name.

#include "console/params/CPrmListener.h"
#include "console/params/CTargetCh.h"
#include "console/params/CUICenterBus.h"

#include <string>

class CPrmListenerName : public CPrmListener {
public:
    // length characters, step address units apart, the first at the bound address.
    CPrmListenerName(int length, prm::Address step, CHMIPane* pane = nullptr);

    // Its characters may lie on several anchors: it joins the notifier-wide one.
    void AttachToNotifier(CPrmNotifier* notifier) override;
    // Re-reads every character; a change when any differs.
    bool RefreshCache() override;

    [[nodiscard]] const std::string& GetText() const noexcept { return m_name; }
    [[nodiscard]] int GetLength() const noexcept { return m_length; }

protected:
    bool RefreshName();

private:
    int m_length;
    prm::Address m_step;
    std::string m_name;
};

// A strip's name and colour; its target starts at none.
class CPrmListenerChName : public CPrmListenerName, public CTargetCh, public CUICenterBusListener {
public:
    explicit CPrmListenerChName(CHMIPane* pane = nullptr);

    // Name and colour (the cache holds the colour's palette index, -1 at first).
    bool RefreshCache() override;
    // Binds the name of the new target with a redraw; updates the centre-bus membership.
    bool Set(int kind, int index) override;
    // The same without redraw.
    bool SetSilent(int kind, int index) override;
    bool SetTarget(int kind, int index) { return SetSilent(kind, index); }
    void OnCenterBusChanged() override { UpdateMembership(true); }

    // A fixed listener never joins the centre-bus list.
    void SetFixed(bool fixed);
    [[nodiscard]] bool IsShown() const noexcept { return m_shown; }
    [[nodiscard]] const CTargetCh& GetTarget() const noexcept { return *this; }

private:
    void BindTarget(bool redraw);
    void UpdateMembership(bool redraw);

    bool m_shown = true;
    bool m_fixed = false;
};

// Its value is a channel index; an embedded name listener shows that channel.
class CPrmListenerChNumber : public CPrmListener {
public:
    explicit CPrmListenerChNumber(CHMIPane* pane = nullptr);

    bool RefreshCache() override;
    // Shows the channel of the new value, then the base change.
    void OnValueChanged() override;
    // The kind a value stands for (CH).
    [[nodiscard]] virtual int KindOfValue(std::int32_t /*value*/) const { return CTargetCh::kCh; }

    [[nodiscard]] CPrmListenerChName& GetNameListener() noexcept { return m_name; }

private:
    CPrmListenerChName m_name;
};

#pragma once

// A parameter listener that is also a strip: set its strip and it follows
// that strip's patch. An input channel's listener watches the channel's
// input patch like any listener; a bus's listener watches every output
// patch (they share one anchor, so it joins the whole notifier) and rescans
// the 92 ports on each flush, reporting only when the bus's first port or
// the presence of further ports changed.

#include "console/params/CPrmListener.h"
#include "console/params/CTargetCh.h"

#include <cstdint>
#include <string>

struct SPBPortInfo;

class CPrmListenerChPB : public CPrmListener, public CTargetCh {
public:
    CPrmListenerChPB() noexcept = default;
    explicit CPrmListenerChPB(CPrmListener* handler) noexcept : CPrmListener(handler) {}
    explicit CPrmListenerChPB(CHMIPane* pane) noexcept : CPrmListener(pane) {}

    void AttachToNotifier(CPrmNotifier* notifier) override;
    bool UpdateIfChanged() override;
    // Rebinds only when the strip really changed; tells nobody.
    bool SetSilent(int kind, int index) override;
    // Rebinds and tells the pane and the handler at once.
    void OnChanged() override;

    // AUX, MAIN, MTX and MAIN C.
    [[nodiscard]] bool IsBusTarget() const noexcept;
    // The bus's first output port (-1 none; always -1 for other strips).
    [[nodiscard]] std::int32_t GetFirstPort() const noexcept { return m_port; }
    [[nodiscard]] bool HasFurtherPorts() const noexcept { return m_further; }

private:
    void Rebind();
    // Rescans the output patch; true when the pair changed.
    bool ScanPorts();

    std::int32_t m_port = -1;
    bool m_further = false;
};

// The port of the listener's patch: a bus's first output port, an input
// channel's input port as it is now. False for a strip without a port.
bool GetPatchPortInfo(const CPrmListenerChPB& listener, SPBPortInfo& info);
// "A: IN 1"; "C: OUT 3..." for a bus on more than one port; empty and false without a port.
bool GetPatchName(const CPrmListenerChPB& listener, std::string& text);

#pragma once

// The scene-check notice: collects refused gate and compressor switches
// between two 200 ms ticks and shows one caution message per tick.

#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>

// Where the notice is shown. The screen toolkit connects the LCD message
// box: close an open notice window (the notice's single-instance window id),
// then open a "CAUTION" box with an OK button and the two lines.
class CScenePrmCheckNoticeView {
public:
    virtual ~CScenePrmCheckNoticeView() = default;
    virtual void ShowNotice(const char* line1, const char* line2) = 0;
};

class CScenePrmCheckNotifier : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 200.0;

    // Pending kinds.
    static constexpr int kKindGate = 1;
    static constexpr int kKindComp = 2;
    // Reasons.
    static constexpr int kReasonLinkOff = 1;
    static constexpr int kReasonImage = 3;

    static constexpr const char* kSecondLine = "Maximum number of 24 exceeded.";

    // Joins the given service (the current HMI service when null).
    explicit CScenePrmCheckNotifier(CPeriodicalService* service = nullptr, CScenePrmCheckNoticeView* view = nullptr);

    void SetView(CScenePrmCheckNoticeView* view) noexcept { m_view = view; }

    // Adds the kind (1 gate, 2 compressor) and replaces the reason; nothing is
    // shown before the next tick.
    void Post(int kind, int reason) noexcept;
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] std::uint16_t GetPending() const noexcept { return m_pending; }
    // First line for pending kinds (bit 0 gate, bit 1 compressor) and a reason.
    [[nodiscard]] static const char* FirstLine(int kinds, int reason) noexcept;

private:
    std::uint16_t m_pending = 0; // bits 0-3 kinds, bits 4-15 reason
    CScenePrmCheckNoticeView* m_view;
};

// The process-wide notice that the current scene store posts to (null: none).
[[nodiscard]] CScenePrmCheckNotifier* GetScenePrmCheckNotifier() noexcept;
void SetScenePrmCheckNotifier(CScenePrmCheckNotifier* notifier) noexcept;

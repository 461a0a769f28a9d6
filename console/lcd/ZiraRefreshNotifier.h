#pragma once

// A notifier of a store above the HMI task (the merge units') that a ZIRA
// refresh flushes together with the process-wide notifiers, so that the
// stage-network panes read its latest values when they redraw.

class CPrmNotifier;

// Null: none.
void SetZiraRefreshNotifier(CPrmNotifier* notifier) noexcept;
[[nodiscard]] CPrmNotifier* GetZiraRefreshNotifier() noexcept;

#pragma once

// The LCD side of the scene-check notice: one CAUTION box with an OK key at
// a time, under the notice's own window id; a new notice replaces the box
// that is still open.

#include "console/params/CScenePrmCheckNotifier.h"

#include <cstdint>

class CLCDScenePrmCheckNoticeView : public CScenePrmCheckNoticeView {
public:
    // windowId: the notice's single-instance window id.
    explicit CLCDScenePrmCheckNoticeView(std::int16_t windowId) noexcept : m_windowId(windowId) {}

    // Closes an open notice in any window group, then opens the box.
    void ShowNotice(const char* line1, const char* line2) override;

    [[nodiscard]] std::int16_t GetWindowId() const noexcept { return m_windowId; }

private:
    std::int16_t m_windowId;
};

#pragma once

// The console model as the LCD panes see it: its name and the news that it
// changed. The start-up binds the model-information server of the run to
// it; panes listen here without knowing that server.

#include "console/runtime/CObjList.h"

class CUIModelInfo {
public:
    CUIModelInfo() = default;
    CUIModelInfo(const CUIModelInfo&) = delete;
    CUIModelInfo& operator=(const CUIModelInfo&) = delete;
    virtual ~CUIModelInfo() = default;

    [[nodiscard]] virtual const char* GetModelName() const = 0;
    // The 4-bit console model code (0 KQ-64, 1 KQ-58, 2 KQ-52).
    [[nodiscard]] virtual int GetModelCode() const = 0;
    // The program version word (four hexadecimal digits, 0x1500 for 1.500) and the build number.
    [[nodiscard]] virtual unsigned GetVersionWord() const = 0;
    [[nodiscard]] virtual unsigned GetBuildNumber() const = 0;
};

// Hears of every change of the bound model information while it lives.
class CUIModelInfoListener : public CObjLinker<CUIModelInfoListener> {
public:
    CUIModelInfoListener() noexcept;
    CUIModelInfoListener(const CUIModelInfoListener&) = delete;
    CUIModelInfoListener& operator=(const CUIModelInfoListener&) = delete;
    virtual ~CUIModelInfoListener();

    virtual void OnModelChanged() {}
};

// The model information of the run (null: unbound, no model name).
void BindUIModelInfo(const CUIModelInfo* info) noexcept;
[[nodiscard]] const CUIModelInfo* GetUIModelInfo() noexcept;
// "" while unbound.
[[nodiscard]] const char* GetUIModelName() noexcept;
// The bound information changed: every listener hears it, in joining order.
void NotifyUIModelChanged();

#pragma once

// A listener of the stage network's status: told when the status should be
// refreshed and when the units of a port changed. The base redraws its pane
// (when it has one); the stage-network screens override both.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMIPane;

class CUIZIRAStatusListener : public CObjLinker<CUIZIRAStatusListener> {
public:
    // Joins the HMI task's list of ZIRA listeners.
    explicit CUIZIRAStatusListener(CHMIPane* pane = nullptr) noexcept;
    CUIZIRAStatusListener(const CUIZIRAStatusListener&) = delete;
    CUIZIRAStatusListener& operator=(const CUIZIRAStatusListener&) = delete;
    virtual ~CUIZIRAStatusListener();

    virtual void OnZiraRefresh();
    virtual void OnZiraPortChanged(std::int32_t port);

    [[nodiscard]] CHMIPane* GetPane() const noexcept { return m_pane; }

private:
    CHMIPane* m_pane;
};

// The list the listeners join (the HMI task's).
[[nodiscard]] CObjAnchor<CUIZIRAStatusListener>& GetZiraStatusListeners() noexcept;

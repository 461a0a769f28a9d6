#pragma once

// The windows of the program update: its progress window, the popups of
// its end (completed, failed with and without a way out) and SELECT UPDATE
// SECTION (SYSTEM SHIFT+F7) with the section keys and ERASE PARAM.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDWindowPopup.h"

class CLCDDrawObjects;

// The SYSTEM UPDATE progress window: its key hook is asked before the
// progress window's own rule.
class CLCDUpdateProgressWindow : public CLCDProgressWindow {
public:
    using CLCDProgressWindow::CLCDProgressWindow;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    bool OnKeyDown(std::int32_t key) override;
};

// The popup that stays in front after an update: every key is taken, so
// that none acts until the console is restarted. It has no soft keys.
class CLCDWinPopupUpdateLock : public CLCDWindowPopupX {
public:
    using CLCDWindowPopupX::CLCDWindowPopupX;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    bool OnKeyDown(std::int32_t /*key*/) override { return true; }
};

// The streams, built once by the console's start-up after the LCD drawing
// objects; SELECT UPDATE SECTION becomes SYSTEM's SHIFT+F7 page while they live.
class CSystemUpdateScreens : public common::CurrentInstance<CSystemUpdateScreens> {
public:
    explicit CSystemUpdateScreens(const CLCDDrawObjects& objects);
    ~CSystemUpdateScreens();
    CSystemUpdateScreens(const CSystemUpdateScreens&) = delete;
    CSystemUpdateScreens& operator=(const CSystemUpdateScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetProgressLayout() const noexcept { return &m_progress; }
    [[nodiscard]] const CHMILayout* GetCompletedLayout() const noexcept { return &m_completed; }
    [[nodiscard]] const CHMILayout* GetFailedLockedLayout() const noexcept { return &m_failedLocked; }
    [[nodiscard]] const CHMILayout* GetFailedLayout() const noexcept { return &m_failed; }
    [[nodiscard]] const CHMILayout* GetSelectSectionLayout() const noexcept { return &m_selectSection; }

private:
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteWindows();

    CHMIDrawScriptData m_processing;
    CHMIDrawScriptData m_completedText;
    CHMIDrawScriptData m_completedOnFrame;
    CHMIDrawScriptData m_failedText;
    CHMIDrawScriptData m_failedOnFrame;
    CHMIDrawScriptData m_selectText;
    CHMIDrawScriptData m_selectOnFrame;
    CHMILayout m_progress;
    CHMILayout m_completed;
    CHMILayout m_failedLocked;
    CHMILayout m_failed;
    CHMILayout m_selectSection;
};

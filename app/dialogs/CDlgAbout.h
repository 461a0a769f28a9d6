#pragma once

// The about box (template 100): the template's text with the version appended.

#include "framework/LFrameWnd.h"

#include <cstdint>

class CDlgAbout : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 100;
    static constexpr int32_t kText = 1047;

    explicit CDlgAbout(LThreadMsgHandler* owner) : LFrameDialog(kTemplate, owner) {}
    void DoDataExchange(LFrameDlgDataXchg& exchange) override;

private:
    LDialogItemStatic m_text;
};

// "1.500": the major number and the three minor digits.
[[nodiscard]] const char* AppVersionText();
int32_t RunAboutDialog(LThreadMsgHandler* owner);

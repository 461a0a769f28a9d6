#pragma once

// Stand-in for the console link's synchronise dialog until the link exists:
// the dialog of template 144 run modally, with no settings read back.

#include "framework/LFrameWnd.h"

class CDlgSynchronize : public LFrameDialog {
public:
    static constexpr int32_t kTemplate = 144;

    CDlgSynchronize() : LFrameDialog(kTemplate, nullptr) {}
};

#pragma once

// The soft key of a channel screen that switches between the AUX and MTX
// sends of the selected channel. Its window draws what the key shows, so the
// commander draws only the key image; the action is the callback its record
// names. Every change of the selected channel redraws its soft key, since
// what the window shows for it depends on that channel.

#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/params/CTargetChServer.h"

class CUIFKeyCmdrSwitchAuxMtx : public CLCDFKeyCmdr, public CTargetChListener {
public:
    // Record: label, callback, argument word. Follows the selected channel.
    explicit CUIFKeyCmdrSwitchAuxMtx(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label, Callback callback, std::int32_t argument)
    {
        CHMIFKeyCmdr::WriteRecord(builder, label, callback, argument);
    }

    void DrawLabel(CHMIGraphPort& /*port*/, const SRect16& /*rect*/) override {}
    // Its kinds draw their labels their own way: always drawn again.
    [[nodiscard]] bool GetLook(SLCDFKeyLook& /*look*/) override { return false; }
    // The listeners of its key are told again while the commander sits on it.
    void OnTargetChanged() override;
};

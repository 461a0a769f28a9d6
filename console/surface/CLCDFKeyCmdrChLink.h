#pragma once

// The soft key that links the selected channel with its stereo partner (or
// MAIN C with MAIN L/R): a switch over the link parameter of whatever
// channel the selected-channel server holds, under the selected channel's
// edit lock.

#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/params/CTargetChServer.h"

#include <string>

class CLCDFKeyCmdrChLink : public CLCDFKeyCmdrCtrl, public CTargetChListener {
public:
    // The link parameter of a strip section.
    static constexpr int kLinkParam = 3;

    // Record: label. Follows the selected channel.
    explicit CLCDFKeyCmdrChLink(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label) { builder.Str(label); }

    // "LINK to" / "MAIN L/R" for MAIN C, else the stream's label.
    [[nodiscard]] const std::string& GetLabel() const override;
    // CH, AUX, MTX and MAIN C link; DCA, MUTE and MAIN do not.
    [[nodiscard]] bool IsAvailable() override;
    // The keys redraw when the channel changes.
    void OnTargetKindChanged() override { RebuildKeysIfAssigned(); }
    void OnTargetChanged() override { RebuildKeysIfAssigned(); }
};

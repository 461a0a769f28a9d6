#pragma once

// The soft key that links the selected channel with its stereo partner (or
// MAIN C with MAIN L/R): a switch over the link parameter of whatever
// channel the selected-channel server holds, under the selected channel's
// edit lock. CH, AUX and MTX link through their stereo-link parameter,
// MAIN C through its link to MAIN L/R.

#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/params/CTargetChServer.h"

#include <memory>
#include <string>

class CUICtrlPrmTargetCh;

class CLCDFKeyCmdrChLink : public CLCDFKeyCmdrCtrl, public CTargetChListener {
public:
    // Record: label. Follows the selected channel.
    explicit CLCDFKeyCmdrChLink(CDataStream& stream);
    static void WriteRecord(CHMILayoutBuilder& builder, const char* label) { builder.Str(label); }

    // The parameter the key switches for a target kind.
    [[nodiscard]] static int LinkParamOf(int kind) noexcept;

    // "LINK to" / "MAIN L/R" for MAIN C, else the stream's label.
    [[nodiscard]] const std::string& GetLabel() const override;
    // CH, AUX, MTX and MAIN C link; DCA, MUTE and MAIN do not.
    [[nodiscard]] bool IsAvailable() override;
    // The control moves to the new channel's link parameter; the keys redraw.
    void OnTargetKindChanged() override { FollowTarget(); }
    void OnTargetChanged() override { FollowTarget(); }

protected:
    // Record: label. Follows `server` instead of the selected channel; the
    // kind gives the control with AdoptLinkControl.
    CLCDFKeyCmdrChLink(CDataStream& stream, CTargetChServer* server);
    // The key's control. One that follows the server by itself is not bound
    // again by the key; the key only redraws.
    void AdoptLinkControl(std::unique_ptr<CUICtrlPrmTargetCh> control, bool followsServer);

private:
    void FollowTarget();

    CUICtrlPrmTargetCh* m_control = nullptr; // owned by the commander
    bool m_controlFollows = false;
};

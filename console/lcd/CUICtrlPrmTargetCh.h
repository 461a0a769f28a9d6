#pragma once

// Controls of a parameter of whatever strip a target-channel server holds:
// the listener is bound to the server's section reference, so it reads the
// new strip's parameter as soon as the server moves. The V kinds take the
// server from a global reference that a screen sets while it builds them;
// the VwL kind carries an edit lock of its own on the server's strip.

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICtrlLock.h"
#include "console/params/CTargetCh.h"
#include "console/params/CTargetChServer.h"

#include <cstdint>

class CHMILayoutBuilder;

// An edit lock on its own strip (none until set): the channel rule of the
// current user's rights, without a group test.
class CUICtrlLockTargetChSelf : public CHMICtrlLock, public CTargetCh {
public:
    CUICtrlLockTargetChSelf() noexcept = default;
    [[nodiscard]] bool IsLocked() override;
    // "OPERATION DENIED" on the sub display.
    void OnLocked() override;
};

class CUICtrlPrmTargetCh : public CHMICtrlPrm {
public:
    // Record: the server reference, the parameter and the sub-index (one byte each).
    CUICtrlPrmTargetCh(CDataStream& stream, CHMICtrlHolder* holder);
    CUICtrlPrmTargetCh(CHMICtrlHolder* holder, CTargetChServer* server, int param, int sub = 0);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, CTargetChServer* server, std::uint8_t param,
                            std::uint8_t sub);

    // Binds the listener to the server's reference of the parameter.
    void Rebind() override;
    // Another parameter of the strip: bound at once.
    void BindParam(int param, int sub = 0);

    [[nodiscard]] CTargetChServer* GetTargetServer() const noexcept { return m_server; }
    [[nodiscard]] int GetParam() const noexcept { return m_param; }

protected:
    // For the V kinds, which read the parameter and sub-index only.
    CUICtrlPrmTargetCh(CHMICtrlHolder* holder, CTargetChServer* server, CDataStream& stream);

private:
    CTargetChServer* m_server;
    int m_param = 0;
    int m_sub = 0;
};

// The server of the V controls being built (null: they bind nothing).
void SetTargetChVServer(CTargetChServer* server) noexcept;
[[nodiscard]] CTargetChServer* GetTargetChVServer() noexcept;

class CUICtrlPrmTargetChV : public CUICtrlPrmTargetCh {
public:
    // Record: the parameter and the sub-index; the server is the global one.
    CUICtrlPrmTargetChV(CDataStream& stream, CHMICtrlHolder* holder);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    static void WriteRecord(CHMILayoutBuilder& builder, std::uint8_t param, std::uint8_t sub);
};

// A V control whose own lock follows the server's strip.
class CUICtrlPrmTargetChVwL : public CUICtrlPrmTargetChV, public CTargetChListener {
public:
    CUICtrlPrmTargetChVwL(CDataStream& stream, CHMICtrlHolder* holder);

    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);

    void OnTargetChanged() override { FollowServer(); }
    [[nodiscard]] CUICtrlLockTargetChSelf& GetStripLock() noexcept { return *m_lock; }

private:
    void FollowServer();

    CUICtrlLockTargetChSelf* m_lock; // owned by the control
};

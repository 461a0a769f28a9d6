#pragma once

// The centre-bus setting (system parameter 73 on/off, 74 the AUX that
// feeds the centre, -1..7): a watcher keeps both in two process-wide values
// and tells every centre-bus listener when either changes.

#include "console/params/CPrmListenerSys.h"
#include "console/runtime/CObjList.h"

class CTargetCh;

// Told when the centre-bus setting changes.
class CUICenterBusListener : public CObjLinker<CUICenterBusListener> {
public:
    // link: joins the watcher's list at once.
    explicit CUICenterBusListener(bool link = true) noexcept;
    CUICenterBusListener(const CUICenterBusListener&) = delete;
    CUICenterBusListener& operator=(const CUICenterBusListener&) = delete;
    virtual ~CUICenterBusListener();

    virtual void OnCenterBusChanged() {}

    void LinkCenterBus() noexcept;
    void UnlinkCenterBus() noexcept;
    [[nodiscard]] bool IsCenterBusLinked() const noexcept { return m_linked; }

private:
    bool m_linked = false;
};

class CUICenterBusWatcher : public CPrmListenerSys {
public:
    static constexpr prm::Address kUseAddress = 0x17000049;
    static constexpr prm::Address kAuxAddress = 0x1700004A;

    CUICenterBusWatcher();
    ~CUICenterBusWatcher() override;

    // The HMI task's initialisation: binds both parameters and takes their values.
    void Start();
    void OnValueChanged() override;
    void Notify(CPrmListener& from) override;

    // The process-wide values (flag 1 and index -1 until a watcher started).
    [[nodiscard]] static bool IsCenterBusOn() noexcept;
    [[nodiscard]] static int GetCenterBusAux() noexcept;
    // Whether a strip shows under the setting: MAIN C only with the centre
    // bus on, the AUX pair that feeds the centre only with it off.
    [[nodiscard]] static bool IsShownUnderCenterBus(const CTargetCh& target) noexcept;

private:
    void Reread();

    CPrmListenerSysSub* m_aux = nullptr; // owned by this listener
};

// The centre-bus listener list (keeps members that joined early).
[[nodiscard]] CObjAnchor<CUICenterBusListener>& CenterBusListeners() noexcept;

// Keeps a target server on one AUX: set at construction, on every centre-bus
// change and when given a new index; a negative index leaves it alone.
class CUICenterBusChSwitcher : public CUICenterBusListener {
public:
    CUICenterBusChSwitcher(CTargetCh& server, int auxIndex, bool silent);

    void OnCenterBusChanged() override { Apply(); }
    void SetAuxIndex(int auxIndex, bool silent);

private:
    void Apply();

    CTargetCh& m_server;
    int m_index;
    bool m_silent;
};

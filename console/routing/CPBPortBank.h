#pragma once

// The port bank the patchbay screens show (0 ZIRA A, 1 ZIRA B, 2 CONSOLE; 3
// and 4 are accepted but no screen offers them), the mapping between a row of
// the bank and a port number, and the listeners told when the bank changes.
// One selection exists for the whole run; it starts at ZIRA A and is not saved.

#include "console/lcd/CUIZIRAStatusListener.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CPBPortBank {
public:
    enum EBank : std::int8_t {
        kZiraA = 0,
        kZiraB = 1,
        kConsole = 2,
        kTalkback = 3,
        kRecorder = 4,
    };
    static constexpr int kInputPorts = 104;
    static constexpr int kOutputPorts = 92;

    constexpr CPBPortBank() noexcept = default;
    CPBPortBank(const CPBPortBank&) = delete;
    CPBPortBank& operator=(const CPBPortBank&) = delete;
    virtual ~CPBPortBank() = default;

    [[nodiscard]] int GetBank() const noexcept { return m_bank; }
    // Stores a bank of 0-4 that differs from the current one and notifies;
    // anything else is ignored.
    void SetBank(int bank);
    // The row of the current bank that holds input port `port`; -1 when the
    // result is negative or the bank has no rows.
    [[nodiscard]] int GetBankRow(int port) const noexcept;

protected:
    virtual void NotifyBankChanged() {}

private:
    std::int8_t m_bank = kZiraA;
};

class CPBPortBankListener;

class CPBPortBankSelect : public CPBPortBank {
public:
    constexpr CPBPortBankSelect() noexcept = default;

    // The input port of a row of the current bank: on CONSOLE rows 0-11 are
    // IN 1-12, rows 12-19 FX1 OUT L to FX4 OUT R, rows 20-21 PLAY L and R;
    // -1 for a negative row and for the banks without rows.
    [[nodiscard]] int GetPortNumber(int row) const noexcept;
    // The output port of a row of the current bank; -1 likewise.
    [[nodiscard]] int GetOutputPortNumber(int row) const noexcept;

    [[nodiscard]] CObjAnchor<CPBPortBankListener>& GetListeners() noexcept { return m_listeners; }
    // Tells every listener as for a new bank while the bank stays: the
    // geometry of the bank changed under it.
    void AnnounceLayout() { NotifyBankChanged(); }

protected:
    // Every listener in list order.
    void NotifyBankChanged() override;

private:
    CObjAnchor<CPBPortBankListener> m_listeners;
};

// The selection of the whole run.
[[nodiscard]] CPBPortBankSelect& GetPortBankSelect() noexcept;

// Told when the bank changes, when the stage network's status is refreshed
// and when the units on a ZIRA port change (the bank's geometry depends on
// them). Joins both lists on construction and leaves them on destruction.
class CPBPortBankListener : public CObjLinker<CPBPortBankListener>, public CUIZIRAStatusListener {
public:
    explicit CPBPortBankListener(CPBPortBankSelect& select = GetPortBankSelect()) noexcept;
    ~CPBPortBankListener() override;

    void OnZiraRefresh() override { OnBankChanged(); }
    void OnZiraPortChanged(std::int32_t /*port*/) override { OnBankChanged(); }
    virtual void OnBankChanged() {}

    [[nodiscard]] CPBPortBankSelect& GetBankSelect() const noexcept { return m_select; }

private:
    CPBPortBankSelect& m_select;
};

/*
 * Maps between input or output port numbers and the rows of the selected bank, and tells the
 * listeners when the bank changes. The CONSOLE bank reorders its input rows so that the FX returns
 * come before PLAY, and the two mappings reverse each other.
 */
#include "console/routing/CPBPortBank.h"

namespace {

// First ports of the ZIRA B and CONSOLE banks.
constexpr int kZiraBStart = 40;
constexpr int kConsoleStart = 80;
// CONSOLE rows: IN 1-12, then the FX returns, then PLAY L and R.
constexpr int kConsoleInRows = 12;
constexpr int kFxRows = 8;
constexpr int kFxFirstPort = 94;
constexpr int kPlayFirstPort = 92;
constexpr int kPlayPorts = 2;

// Being constinit, the selection is initialised before any dynamic initialisation, so listeners
// built at static start-up can join its list.
constinit CPBPortBankSelect g_select;

} // namespace

CPBPortBankSelect& GetPortBankSelect() noexcept { return g_select; }

// === CPBPortBank ================================================================

void CPBPortBank::SetBank(int bank)
{
    // A rejected or unchanged bank returns before notifying; AnnounceLayout is the way to notify
    // without a change.
    if (bank < kZiraA || bank > kRecorder || bank == m_bank) return;
    m_bank = static_cast<std::int8_t>(bank);
    NotifyBankChanged();
}

int CPBPortBank::GetBankRow(int port) const noexcept
{
    int row = -1;
    switch (m_bank) {
    case kZiraA: row = port; break;
    case kZiraB: row = port - kZiraBStart; break;
    case kConsole:
        // Ports 80-91 become rows 0-11, ports 92 and 93 become rows 20 and 21, and ports from 94
        // become rows from 12, so port 101 is row 19.
        if (port < kPlayFirstPort) {
            row = port - kConsoleStart;
        } else if (port < kPlayFirstPort + kPlayPorts) {
            row = port - kPlayFirstPort + kConsoleInRows + kFxRows;
        } else {
            row = port - kFxFirstPort + kConsoleInRows;
        }
        break;
    default: break;
    }
    return row < 0 ? -1 : row;
}

// === CPBPortBankSelect ==========================================================

int CPBPortBankSelect::GetPortNumber(int row) const noexcept
{
    if (row < 0) return -1;
    switch (GetBank()) {
    case kZiraA: return row;
    case kZiraB: return row + kZiraBStart;
    case kConsole:
        if (row < kConsoleInRows) return row + kConsoleStart;
        // Rows 12-19 map to ports 94-101, and rows from 20 map to ports from 92.
        if (row < kConsoleInRows + kFxRows) return row - kConsoleInRows + kFxFirstPort;
        return row - kConsoleInRows - kFxRows + kPlayFirstPort;
    default: return -1;
    }
}

int CPBPortBankSelect::GetOutputPortNumber(int row) const noexcept
{
    if (row < 0) return -1;
    switch (GetBank()) {
    case kZiraA: return row;
    case kZiraB: return row + kZiraBStart;
    // Output rows on CONSOLE have no FX or PLAY reordering: row n is port 80 + n.
    case kConsole: return row + kConsoleStart;
    default: return -1;
    }
}

void CPBPortBankSelect::NotifyBankChanged()
{
    m_listeners.ForEach([](CPBPortBankListener& listener) { listener.OnBankChanged(); });
}

// === CPBPortBankListener ========================================================

CPBPortBankListener::CPBPortBankListener(CPBPortBankSelect& select) noexcept : m_select(select)
{
    // The listener joins in its constructor and leaves in its destructor, so the list never holds
    // a destroyed listener.
    m_select.GetListeners().Append(this);
}

CPBPortBankListener::~CPBPortBankListener() { (void)m_select.GetListeners().Remove(this); }

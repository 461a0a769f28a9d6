#pragma once

// Window ids from the global counter, and the launcher that keeps at most
// one instance of a window open.

#include "console/hmi/CHMIWindow.h"

#include <cstdint>

// The next value of the global window-id counter (0xF830 first).
[[nodiscard]] std::int16_t NextGlobalWindowId() noexcept;
void ResetGlobalWindowIdCounter() noexcept;

// A window id taken from the global counter when built.
class CSysGlobalWinID {
public:
    CSysGlobalWinID() noexcept : m_id(NextGlobalWindowId()) {}
    [[nodiscard]] std::int16_t GetId() const noexcept { return m_id; }

private:
    std::int16_t m_id;
};

// Opens a window at most once.
class CHMIUniWindow {
public:
    explicit CHMIUniWindow(const CHMILayout* stream) noexcept : m_stream(stream) {}
    CHMIUniWindow(const CHMIUniWindow&) = delete;
    CHMIUniWindow& operator=(const CHMIUniWindow&) = delete;
    virtual ~CHMIUniWindow() = default;

    [[nodiscard]] virtual const CHMILayout* GetStream() const { return m_stream; }
    // Brings an open instance to front, else opens one; false when refused
    // or nothing was built.
    virtual bool Open(CHMIWindow* opener, std::uint8_t flag);
    // Closes the open instance; true when one was open.
    virtual bool Close();
    [[nodiscard]] virtual bool MayOpen(std::uint8_t /*flag*/) { return true; }
    void Toggle();

    [[nodiscard]] std::int16_t GetUniqueId() const noexcept { return m_uniqueId; }
    // The open instance in any group, or null.
    [[nodiscard]] CHMIWindow* FindOpen() const;

private:
    const CHMILayout* m_stream;
    std::int16_t m_uniqueId = -1;
};

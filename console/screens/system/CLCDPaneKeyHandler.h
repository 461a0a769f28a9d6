#pragma once

// A key of its own for the cursor built just before it: while that cursor
// has the focus, a press of exactly its key code runs its action.

#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIPane.h"

#include <cstdint>

class CHMICursor;

class CLCDPaneKeyHandler : public CHMIPane, public CHMIKeyHandler {
public:
    // Answers whether the key was handled.
    using Action = bool (*)();

    // Record: position, 16-bit key code, action. The cursor is the build's last one.
    CLCDPaneKeyHandler(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneKeyHandler>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t key,
                            Action action);

    bool OnKeyDown(std::int32_t key) override;

    [[nodiscard]] CHMICursor* GetCursor() const noexcept { return m_cursor; }

private:
    CHMICursor* m_cursor;
    std::int16_t m_key;
    Action m_action;
};

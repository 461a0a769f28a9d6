#pragma once

// Receivers of toolkit messages (an event with its argument). Every handler
// joins one global list while it exists; windows are message handlers.

#include "console/runtime/CObjList.h"

#include <cstdint>

struct SHMIMessage {
    std::int32_t event = 0;
    std::intptr_t argument = 0;
};

class CHMIMsgHandler : public CObjLinker<CHMIMsgHandler> {
public:
    CHMIMsgHandler() noexcept;
    CHMIMsgHandler(const CHMIMsgHandler&) = delete;
    CHMIMsgHandler& operator=(const CHMIMsgHandler&) = delete;
    virtual ~CHMIMsgHandler();

    virtual void Notify(const SHMIMessage& message) = 0;
};

// Every message handler that exists, in joining order.
[[nodiscard]] CObjAnchor<CHMIMsgHandler>& GetHMIMsgHandlers() noexcept;

/*
 * Finds the first window template with a given number by a linear scan, or returns null.
 */
#include "platform/WindowTemplate.h"

namespace platform {

const WindowTemplate* FindWindowTemplate(int number)
{
    for (const auto& entry : WindowTemplates()) {
        if (entry.number == number) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace platform

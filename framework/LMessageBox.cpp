#include "framework/LMessageBox.h"

#include "platform/WindowSystem.h"

// A null text or title becomes an empty string before the platform builds the box; the platform's
// answer is returned unchanged.
int32_t ShowMessageBox(const char* text, uint32_t flags, const char* title)
{
    const platform::MessageBoxSpec box =
        platform::DescribeMessageBox(text != nullptr ? text : "", flags, title != nullptr ? title : "");
    return platform::Windows().RunMessageBox(box);
}

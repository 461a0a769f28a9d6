#pragma once

// The result codes of reading and writing a project file, and the messages
// the error box and the progress dialog show for them.

#include <cstdint>

enum : int32_t {
    kDocOk = 0,
    kDocNotEnoughMemory = 8,
    kDocInvalidData = 13,
    kDocOpenFailed = 110,
    kDocCancelled = 1223,
};

// "Not enough memory.\t", "Invalid data.\t", "File open failed.\t"; empty for
// any other code.
[[nodiscard]] const char* DocResultMessage(int32_t code);

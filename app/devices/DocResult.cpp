/*
 * Maps a document result code to its message; success, cancel and unknown codes give an empty
 * string.
 */
#include "app/devices/DocResult.h"

const char* DocResultMessage(int32_t code)
{
    switch (code) {
    case kDocNotEnoughMemory: return "Not enough memory.\t";
    case kDocInvalidData: return "Invalid data.\t";
    case kDocOpenFailed: return "File open failed.\t";
    default: return "";
    }
}

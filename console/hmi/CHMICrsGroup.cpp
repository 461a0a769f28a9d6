#include "console/hmi/CHMICrsGroup.h"

void ResetCursorMemory(SHMICrsMemory& memory) noexcept
{
    memory.index = -1;
}

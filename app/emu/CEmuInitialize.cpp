/*
 * Starts a new initialise command at each call; the sections are narrowed to their low 8 bits.
 */
#include "app/emu/CEmuInitialize.h"

void CEmuInitialize::RunInitialize(std::int32_t sections, bool includeLocked)
{
    auto* command = CCmdHandler::New<CCmdInitialize>(static_cast<std::uint8_t>(sections), false, m_stores);
    command->Start(includeLocked ? 1 : 0);
}

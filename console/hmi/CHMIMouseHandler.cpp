/*
 * Keeps a window's mouse commanders in joining order and hit-tests them, so the first match in the
 * list wins where commanders overlap.
 */
#include "console/hmi/CHMIMouseHandler.h"

#include "console/hmi/CHMIMouseCommander.h"

CHMIMouseHandler::~CHMIMouseHandler()
{
    // Each commander is unlinked and detached, so its later destructor does not touch a list that
    // no longer exists.
    m_commanders.ForEach([this](CHMIMouseCommander& commander) {
        (void)m_commanders.Remove(&commander);
        commander.DetachFromHandler();
    });
}

CHMIMouseCommander* CHMIMouseHandler::FindCommanderAt(int x, int y, bool inactiveOnly)
{
    const SPoint16 point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    for (CHMIMouseCommander* it = m_commanders.Head(); it != nullptr; it = it->GetNextLinked()) {
        // With inactiveOnly set, a commander must accept input while inactive to be considered.
        if (inactiveOnly && !it->AcceptsWhileInactive()) {
            continue;
        }
        if (it->HitTest(point)) {
            return it;
        }
    }
    return nullptr;
}

/*
 * Keeps a handler's F-key commanders in an owning vector sorted by position, and copies them into
 * a key buffer slot by slot. Constructing a handler makes it the build context's current handler,
 * so later AddFKeyCmdr calls in that build add to it. Destruction clears that pointer only if it
 * still points here, then deletes the commanders from the back.
 */
#include "console/hmi/CHMIFKeyHandler.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIStream.h"

CHMIFKeyHandler::CHMIFKeyHandler() noexcept
{
    HMIBuildContext().fkeyHandler = this;
}

CHMIFKeyHandler::~CHMIFKeyHandler()
{
    if (HMIBuildContext().fkeyHandler == this) {
        HMIBuildContext().fkeyHandler = nullptr;
    }
    // Last first, as they were added; each leaves the live keys it holds.
    while (!m_commanders.empty()) {
        // The commander is destroyed at the end of the loop body, after pop_back has already
        // removed its slot from the vector.
        std::unique_ptr<CHMIFKeyCmdr> last = std::move(m_commanders.back());
        m_commanders.pop_back();
    }
}

void CHMIFKeyHandler::Collect(CHMIFKeyBuffer& buffer)
{
    const int first = GetFirstPosition();
    for (int j = 0; j < buffer.Count(); ++j) {
        CHMIFKeyCmdr* found = nullptr;
        // The scan never breaks, so with several commanders at one position the last one wins. Add
        // puts equal positions after earlier ones, so that is the most recently added. Example:
        // first position 4 gives entry 2 the commander at position 6.
        for (const auto& commander : m_commanders) {
            if (commander->GetPosition() == first + j) {
                found = commander.get();
            }
        }
        // Put refuses an entry that is already filled, so the handler that collected first keeps
        // the key; the refusal is ignored.
        if (found != nullptr) {
            (void)buffer.Put(j, found);
        }
    }
}

void CHMIFKeyHandler::Add(int position, std::unique_ptr<CHMIFKeyCmdr> commander)
{
    if (commander == nullptr) {
        return;
    }
    commander->SetPosition(position);
    commander->SetHandler(this);
    auto it = m_commanders.begin();
    // Stepping past equal positions keeps insertion order among duplicates: adding at 3 to
    // positions 1, 3, 5 inserts before 5.
    while (it != m_commanders.end() && (*it)->GetPosition() <= position) {
        ++it;
    }
    m_commanders.insert(it, std::move(commander));
}

bool CHMIFKeyHandler::Delete(CHMIFKeyCmdr* commander)
{
    for (auto it = m_commanders.begin(); it != m_commanders.end(); ++it) {
        if (it->get() == commander) {
            // Moved out first, so the commander is deleted after erase, when this function
            // returns.
            std::unique_ptr<CHMIFKeyCmdr> gone = std::move(*it);
            m_commanders.erase(it);
            return true;
        }
    }
    return false;
}

CHMIFKeyCmdr* CHMIFKeyHandler::CommanderAt(int i) const noexcept
{
    return i >= 0 && i < CountCommanders() ? m_commanders[static_cast<std::size_t>(i)].get() : nullptr;
}

bool AddFKeyCmdr(int position, std::unique_ptr<CHMIFKeyCmdr> commander)
{
    CHMIFKeyHandler* handler = HMIBuildContext().fkeyHandler;
    // Without a current handler, the commander argument goes out of scope on return and is
    // deleted.
    if (handler == nullptr) {
        return false;
    }
    handler->Add(position, std::move(commander));
    return true;
}

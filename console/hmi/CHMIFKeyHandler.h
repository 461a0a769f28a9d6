#pragma once

// Contributors of soft keys: every window, and panes that add keys of their
// own. A handler holds F-key commanders ordered by position, owns them, and
// collects them into a key buffer when its window supplies the soft keys.

#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHMIFKeyBuffer;
class CHMIFKeyCmdr;
class CHMIWindow;

class CHMIFKeyHandler : public CObjLinker<CHMIFKeyHandler> {
public:
    // Becomes the build's current F-key handler.
    CHMIFKeyHandler() noexcept;
    CHMIFKeyHandler(const CHMIFKeyHandler&) = delete;
    CHMIFKeyHandler& operator=(const CHMIFKeyHandler&) = delete;
    // Deletes its commanders.
    virtual ~CHMIFKeyHandler();

    // ---- virtual operations, in their fixed order ----------------------------------
    // Puts into entry j the last commander whose position is the first
    // position + j; entries taken by an earlier handler keep theirs.
    virtual void Collect(CHMIFKeyBuffer& buffer);
    // The window the handler's keys belong to.
    [[nodiscard]] virtual CHMIWindow* GetWindow() { return nullptr; }
    // A key whose commander has no callback was pressed.
    virtual bool OnEmptyKey(int /*key*/, CHMIFKeyCmdr* /*commander*/) { return false; }
    [[nodiscard]] virtual int GetFirstPosition() { return 0; }

    // Inserts the commander after every commander of a lower or equal
    // position and becomes its owner.
    void Add(int position, std::unique_ptr<CHMIFKeyCmdr> commander);
    // Deletes one commander; false when the handler does not hold it.
    bool Delete(CHMIFKeyCmdr* commander);
    [[nodiscard]] int CountCommanders() const noexcept { return static_cast<int>(m_commanders.size()); }
    [[nodiscard]] CHMIFKeyCmdr* CommanderAt(int i) const noexcept;

private:
    std::vector<std::unique_ptr<CHMIFKeyCmdr>> m_commanders;
};

// Adds a commander to the build's current F-key handler at a position;
// without a current handler the commander is deleted and false answered.
bool AddFKeyCmdr(int position, std::unique_ptr<CHMIFKeyCmdr> commander);

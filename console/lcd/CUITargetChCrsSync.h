#pragma once

// Keeps a window's cursor on the item that shows a server's strip: when the
// server moves, the cursor nearest to the item of the new strip takes the
// focus (unless the focused cursor's item already shows it); and, the other
// way, the strip of the item under the focused cursor can be selected.

#include "console/hmi/CHMIGeometry.h"
#include "console/params/CTargetChServer.h"

class CHMICrsGroup;

class CUITargetChCrsSync : public CTargetChListener {
public:
    CUITargetChCrsSync(CTargetChServer* server, CHMICrsGroup* group) noexcept;

    [[nodiscard]] virtual int GetItemCount() const = 0;
    [[nodiscard]] virtual SRect16 GetItemRect(int item) const = 0;
    [[nodiscard]] virtual CTargetCh GetItemTarget(int item) const = 0;
    // The target of the item under a point (none when no item is there).
    [[nodiscard]] virtual CTargetCh GetTargetAt(SPoint16 point) const;

    // Moves the focus to the item of the server's strip (not re-entered).
    void OnTargetChanged() override;
    // The server takes the strip of the item under the focused cursor.
    void SelectUnderCursor();

private:
    [[nodiscard]] int FindItem(const CTargetCh& target) const;

    CHMICrsGroup* m_group;
    bool m_syncing = false;
};

#pragma once

// The channel part of the channel buttons: a name listener that follows
// the channel given in the button's record (set without callbacks) and the
// drawer that shows it in place of the caption.

#include "console/params/CPrmListenerName.h"

class CDataStream;
class CHMIGraphPort;
class CHMILayoutBuilder;
class CHMIPane;
class CLCDDrawForChBtn;

class CLCDChBtnName {
public:
    // Redraws the button when the name changes; the group-and-name drawer.
    explicit CLCDChBtnName(CHMIPane* button);

    // Reads the channel kind and index (signed bytes).
    void Load(CDataStream& stream);
    static void WriteChannel(CHMILayoutBuilder& builder, std::int8_t kind, std::int8_t index);

    // The drawer's picture of the channel at the pen.
    void Draw(CHMIGraphPort& port, CHMIPane& button) const;

    void SetDrawer(const CLCDDrawForChBtn* drawer) noexcept;
    [[nodiscard]] const CLCDDrawForChBtn& GetDrawer() const noexcept { return *m_drawer; }
    [[nodiscard]] CPrmListenerChName& GetNameListener() noexcept { return m_name; }
    [[nodiscard]] const CPrmListenerChName& GetNameListener() const noexcept { return m_name; }

private:
    CPrmListenerChName m_name;
    const CLCDDrawForChBtn* m_drawer;
};

#pragma once

class LPane;

// A coordinate space for hit testing, owned by an off-screen pane. Only the
// owner is known here; mouse routing adds the rest.
class LCoodinateBridge {
public:
    explicit LCoodinateBridge(LPane* owner) : m_ownerPane(owner) {}
    virtual ~LCoodinateBridge() = default;
    LCoodinateBridge(const LCoodinateBridge&) = delete;
    LCoodinateBridge& operator=(const LCoodinateBridge&) = delete;

    LPane* GetOwnerPane() const { return m_ownerPane; }

protected:
    LPane* m_ownerPane;
};

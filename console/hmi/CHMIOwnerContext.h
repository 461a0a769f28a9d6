#pragma once

// What a pane tells its children about the place they are drawn in: a kind
// number that widgets inside it answer with their own look (the 8-band EQ
// band holder is kind 1, the 4-band holders kind 2). Children inherit their
// parent's context.

class CHMIOwnerContext {
public:
    explicit constexpr CHMIOwnerContext(int kind) noexcept : m_kind(kind) {}
    [[nodiscard]] constexpr int GetKind() const noexcept { return m_kind; }
    void SetKind(int kind) noexcept { m_kind = kind; }

private:
    int m_kind;
};

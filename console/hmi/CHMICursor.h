#pragma once

// A cursor: the focusable part attached to a pane. The focus movement, the
// highlight and the refresh belong to the cursor machinery; here are the
// cursor's stream-tuned settings and the two calls the pane tree makes.

#include <array>
#include <cstdint>

class CHMIPane;

class CHMICursor {
public:
    static constexpr std::int16_t kDefaultRefreshFlags = 0x20;
    // Neighbour ids.
    static constexpr std::int16_t kNeighbourNearest = -1;
    static constexpr std::int16_t kNeighbourNone = -2;
    // Directions.
    enum : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

    // Becomes the build's current cursor.
    CHMICursor() noexcept;
    CHMICursor(const CHMICursor&) = delete;
    CHMICursor& operator=(const CHMICursor&) = delete;
    virtual ~CHMICursor();

    // Draws the cursor's highlight; the base draws nothing of its own.
    virtual void DrawHighlight() {}
    // The pane's effective visibility changed: a cursor that can no longer
    // take the focus gives it up, recomputes its highlight and draws it.
    virtual void OnPaneVisibilityChanged() {}

    [[nodiscard]] std::int16_t GetRefreshFlags() const noexcept { return m_refreshFlags; }
    void AddRefreshFlags(std::int16_t flags) noexcept { m_refreshFlags = static_cast<std::int16_t>(m_refreshFlags | flags); }
    [[nodiscard]] std::int16_t GetNeighbour(int direction) const noexcept
    {
        return direction >= 0 && direction < 4 ? m_neighbours[static_cast<std::size_t>(direction)] : kNeighbourNone;
    }
    void SetNeighbour(int direction, std::int16_t id) noexcept
    {
        if (direction >= 0 && direction < 4) {
            m_neighbours[static_cast<std::size_t>(direction)] = id;
        }
    }
    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }

private:
    std::int16_t m_refreshFlags = kDefaultRefreshFlags;
    std::array<std::int16_t, 4> m_neighbours{kNeighbourNearest, kNeighbourNearest, kNeighbourNearest,
                                             kNeighbourNearest};
    bool m_enabled = true;
};

#pragma once

// Intrusive singly linked lists of the console side. A member carries its own
// link (one CObjLinker base per list it can join), the broadcaster carries
// the anchor, and nothing is allocated. A walk keeps a cursor one member
// ahead, so the member being visited may unlink itself (or be unlinked)
// without ending the walk.

#include <cstdint>

// Tag lets one class sit in several lists of the same member type:
// class CFoo : public CObjLinker<CFoo, TagA>, public CObjLinker<CFoo, TagB>.
template <class T, class Tag = T>
class CObjLinker {
public:
    constexpr CObjLinker() noexcept = default;
    // A copy is a different object and is not linked anywhere.
    constexpr CObjLinker(const CObjLinker&) noexcept {}
    constexpr CObjLinker& operator=(const CObjLinker&) noexcept { return *this; }
    ~CObjLinker() = default;

    [[nodiscard]] T* GetNextLinked() const noexcept { return m_next; }

private:
    template <class, class>
    friend class CObjAnchor;
    T* m_next = nullptr;
};

// List head. Its constructor is constexpr, so an anchor with static storage is
// constant-initialised before any dynamic initialisation runs: members that
// link in early are never wiped by a later construction of the anchor.
template <class T, class Tag = T>
class CObjAnchor {
public:
    using Linker = CObjLinker<T, Tag>;

    constexpr CObjAnchor() noexcept = default;
    CObjAnchor(const CObjAnchor&) = delete;
    CObjAnchor& operator=(const CObjAnchor&) = delete;
    ~CObjAnchor() = default;

    // keep: the anchor may already hold members that joined before its owner
    // was set up; only the walk cursor is reset then.
    void Init(bool keep) noexcept
    {
        m_cursor = nullptr;
        if (!keep) {
            m_head = nullptr;
            m_tail = nullptr;
        }
    }

    void Append(T* member) noexcept
    {
        Link(member).m_next = nullptr;
        if (m_tail == nullptr) {
            m_head = member;
        } else {
            Link(m_tail).m_next = member;
        }
        m_tail = member;
        // A walk that is not yet past the old tail reaches the new member
        // through the tail's link; a walk that already returned the tail has
        // a null cursor and ends, as documented.
    }

    void InsertHead(T* member) noexcept
    {
        Link(member).m_next = m_head;
        m_head = member;
        if (m_tail == nullptr) {
            m_tail = member;
        }
    }

    // Answers whether the member was in the list. The removed member's own
    // link is left as it was.
    bool Remove(T* member) noexcept
    {
        if (member == nullptr) {
            return false;
        }
        if (m_cursor == member) {
            m_cursor = Link(member).m_next;
        }
        for (SWalk* walk = m_walks; walk != nullptr; walk = walk->outer) {
            if (walk->next == member) {
                walk->next = Link(member).m_next;
            }
        }
        bool found = false;
        T* prev = nullptr;
        for (T* it = m_head; it != nullptr; it = Link(it).m_next) {
            if (it == member) {
                if (prev == nullptr) {
                    m_head = Link(it).m_next;
                } else {
                    Link(prev).m_next = Link(it).m_next;
                }
                found = true;
                break;
            }
            prev = it;
        }
        // Only the tail's own leaving moves the tail: a removal is one walk
        // to the member, not a second one to the end (listeners leave their
        // anchors on every screen change).
        if (found && member == m_tail) {
            m_tail = prev;
        }
        return found;
    }

    [[nodiscard]] T* First() noexcept
    {
        m_cursor = m_head != nullptr ? Link(m_head).m_next : nullptr;
        return m_head;
    }

    [[nodiscard]] T* Next() noexcept
    {
        T* current = m_cursor;
        if (current != nullptr) {
            m_cursor = Link(current).m_next;
        }
        return current;
    }

    [[nodiscard]] int Count() const noexcept
    {
        int n = 0;
        for (T* it = m_head; it != nullptr; it = Link(it).m_next) {
            ++n;
        }
        return n;
    }

    [[nodiscard]] bool Contains(const T* member) const noexcept
    {
        for (T* it = m_head; it != nullptr; it = Link(it).m_next) {
            if (it == member) {
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] bool IsEmpty() const noexcept { return m_head == nullptr; }
    [[nodiscard]] T* Head() const noexcept { return m_head; }
    [[nodiscard]] T* Tail() const noexcept { return m_tail; }
    [[nodiscard]] T* Cursor() const noexcept { return m_cursor; }

    // The n-th member counted from the head, or null.
    [[nodiscard]] T* At(int n) const noexcept
    {
        if (n < 0) {
            return nullptr;
        }
        T* it = m_head;
        while (it != nullptr && n > 0) {
            it = Link(it).m_next;
            --n;
        }
        return it;
    }

    // Walks the list with a cursor of its own, registered with the anchor:
    // fn may unlink any member (the one it is given included), and such
    // walks may nest, unlike First/Next, which share the anchor's cursor.
    template <class Fn>
    void ForEach(Fn&& fn)
    {
        SWalk walk{m_head != nullptr ? Link(m_head).m_next : nullptr, m_walks};
        WalkGuard guard(*this, walk);
        for (T* it = m_head; it != nullptr;) {
            fn(*it);
            it = walk.next;
            if (it != nullptr) {
                walk.next = Link(it).m_next;
            }
        }
    }

private:
    struct SWalk {
        T* next;
        SWalk* outer;
    };
    // Registers a walk for its lifetime; walks end in reverse order. The
    // anchor holds the walk's address only while the guard lives (its
    // destructor takes it back), which the optimiser's dangling-pointer
    // check cannot see across the two calls.
    class WalkGuard {
    public:
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        WalkGuard(CObjAnchor& anchor, SWalk& walk) noexcept : m_anchor(anchor), m_walk(walk) { anchor.m_walks = &walk; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        ~WalkGuard() { m_anchor.m_walks = m_walk.outer; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        CObjAnchor& m_anchor;
        SWalk& m_walk;
    };

    static Linker& Link(T* member) noexcept { return static_cast<Linker&>(*member); }
    static const Linker& Link(const T* member) noexcept { return static_cast<const Linker&>(*member); }

    T* m_head = nullptr;
    T* m_tail = nullptr;
    T* m_cursor = nullptr;
    SWalk* m_walks = nullptr;
};

#pragma once

// Intrusive lists of the desktop framework. A member derives from one
// LObjLinker<T, Tag> per list kind it can be in; the list head is an
// LObjAnchor<T, Tag>. Walks keep a cursor one member ahead, so the visited
// member may unlink itself (or be unlinked) without the walk skipping its
// successor. One anchor has one cursor: walks of the same list must not nest.

namespace framework_detail {
struct DefaultLinkTag {};
} // namespace framework_detail

template <class T, class Tag = framework_detail::DefaultLinkTag>
class LObjAnchor;

template <class T, class Tag = framework_detail::DefaultLinkTag>
class LObjLinker {
public:
    constexpr LObjLinker() = default;
    // A link belongs to its object: copying an object never copies membership.
    constexpr LObjLinker(const LObjLinker&) noexcept {}
    constexpr LObjLinker& operator=(const LObjLinker&) noexcept { return *this; }
    // A member that joined a list (Join) leaves it when it dies.
    ~LObjLinker()
    {
        if (m_list != nullptr) {
            m_list->RemoveLink(this);
        }
    }

    [[nodiscard]] LObjAnchor<T, Tag>* LinkedList() const noexcept { return m_list; }
    [[nodiscard]] T* LinkedNext() const noexcept { return m_next; }

private:
    friend class LObjAnchor<T, Tag>;
    T* m_next = nullptr;
    T* m_self = nullptr;
    LObjAnchor<T, Tag>* m_list = nullptr;
};

template <class T, class Tag>
class LObjAnchor {
public:
    using Linker = LObjLinker<T, Tag>;

    // Anchors are constant-initialised, so a list with static storage is valid
    // before any dynamic initialisation links members into it.
    constexpr LObjAnchor() = default;
    // With keep set, members linked before this point stay (a global list whose
    // members may join before the list's own initialisation).
    constexpr explicit LObjAnchor(bool /*keep*/) {}
    LObjAnchor(const LObjAnchor&) = delete;
    LObjAnchor& operator=(const LObjAnchor&) = delete;
    // A dying list leaves its members unlinked rather than pointing at it.
    ~LObjAnchor() { UnlinkAll(); }

    // Resets the walk cursor; forgets its members unless keep is set.
    void Init(bool keep) noexcept
    {
        m_nextService = nullptr;
        if (!keep) {
            m_topObject = nullptr;
            m_endObject = nullptr;
        }
    }

    // Links the member after the last one (the member must not be in a list).
    void Append(T* member) noexcept
    {
        Linker& link = LinkOf(member);
        link.m_next = nullptr;
        if (m_endObject == nullptr) {
            m_topObject = member;
        } else {
            LinkOf(m_endObject).m_next = member;
        }
        m_endObject = member;
    }

    // Moves the member out of the list it is in (if any) and appends it here.
    void Join(T* member) noexcept
    {
        Linker& link = LinkOf(member);
        if (link.m_list != nullptr && link.m_list->Contains(member)) {
            link.m_list->Remove(member);
        }
        link.m_list = nullptr;
        Append(member);
        link.m_self = member;
        link.m_list = this;
    }

    void InsertHead(T* member) noexcept
    {
        LinkOf(member).m_next = m_topObject;
        m_topObject = member;
        if (m_endObject == nullptr) {
            m_endObject = member;
        }
    }

    // Unlinks the member; a walk whose cursor is on it moves on to its next.
    // Also clears the member's list reference when it names this list.
    void Remove(T* member) noexcept { RemoveLink(&LinkOf(member)); }

    // Leaves the list when the member is in it; true when it was.
    bool Leave(T* member) noexcept
    {
        if (!Contains(member)) {
            return false;
        }
        Remove(member);
        return true;
    }

    [[nodiscard]] T* First() noexcept
    {
        m_nextService = m_topObject == nullptr ? nullptr : LinkOf(m_topObject).m_next;
        return m_topObject;
    }

    [[nodiscard]] T* Next() noexcept
    {
        T* member = m_nextService;
        if (member != nullptr) {
            m_nextService = LinkOf(member).m_next;
        }
        return member;
    }

    // Walk without the shared cursor (for look-ups that may run during a walk).
    [[nodiscard]] bool Contains(const T* member) const noexcept
    {
        for (T* p = m_topObject; p != nullptr; p = LinkOf(p).m_next) {
            if (p == member) {
                return true;
            }
        }
        return false;
    }

    template <class Pred>
    [[nodiscard]] T* FindIf(Pred pred) const
    {
        for (T* p = m_topObject; p != nullptr; p = LinkOf(p).m_next) {
            if (pred(*p)) {
                return p;
            }
        }
        return nullptr;
    }

    [[nodiscard]] int Count() const noexcept
    {
        int n = 0;
        for (T* p = m_topObject; p != nullptr; p = LinkOf(p).m_next) {
            ++n;
        }
        return n;
    }

    [[nodiscard]] bool IsEmpty() const noexcept { return m_topObject == nullptr; }
    [[nodiscard]] T* Top() const noexcept { return m_topObject; }
    [[nodiscard]] T* End() const noexcept { return m_endObject; }

    // Takes the first member out of the list (queues).
    [[nodiscard]] T* PopFront() noexcept
    {
        T* member = m_topObject;
        if (member != nullptr) {
            Remove(member);
        }
        return member;
    }

    void UnlinkAll() noexcept
    {
        T* p = m_topObject;
        while (p != nullptr) {
            Linker& link = LinkOf(p);
            T* next = link.m_next;
            link.m_next = nullptr;
            if (link.m_list == this) {
                link.m_list = nullptr;
                link.m_self = nullptr;
            }
            p = next;
        }
        m_topObject = nullptr;
        m_endObject = nullptr;
        m_nextService = nullptr;
    }

private:
    friend class LObjLinker<T, Tag>;

    // Works on the link alone, so a member whose derived part is already gone
    // can still leave.
    void RemoveLink(Linker* link) noexcept
    {
        T* next = link->m_next;
        if (m_nextService != nullptr && &LinkOf(m_nextService) == link) {
            m_nextService = next;
        }
        bool found = false;
        T* previous = nullptr;
        if (m_topObject != nullptr && &LinkOf(m_topObject) == link) {
            m_topObject = next;
            found = true;
        } else {
            for (T* p = m_topObject; p != nullptr; p = LinkOf(p).m_next) {
                T* pn = LinkOf(p).m_next;
                if (pn != nullptr && &LinkOf(pn) == link) {
                    LinkOf(p).m_next = next;
                    previous = p;
                    found = true;
                    break;
                }
            }
        }
        // The last member changes only when it was the one removed.
        if (found && m_endObject != nullptr && &LinkOf(m_endObject) == link) {
            m_endObject = previous;
        }
        link->m_next = nullptr;
        if (link->m_list == this) {
            link->m_list = nullptr;
            link->m_self = nullptr;
        }
    }

    static Linker& LinkOf(T* member) noexcept { return static_cast<Linker&>(*member); }
    static const Linker& LinkOf(const T* member) noexcept { return static_cast<const Linker&>(*member); }

    T* m_topObject = nullptr;
    T* m_endObject = nullptr;
    T* m_nextService = nullptr;
};

// The framework's names for the list operations.
template <class T, class Tag>
void ObjAnchorInit(LObjAnchor<T, Tag>& list, bool keep) noexcept { list.Init(keep); }
template <class T, class Tag>
void ObjAnchorAppend(LObjAnchor<T, Tag>& list, T* member) noexcept { list.Append(member); }
template <class T, class Tag>
void ObjAnchorJoin(LObjAnchor<T, Tag>& list, T* member) noexcept { list.Join(member); }
template <class T, class Tag>
void ObjAnchorInsertHead(LObjAnchor<T, Tag>& list, T* member) noexcept { list.InsertHead(member); }
template <class T, class Tag>
void ObjAnchorRemove(LObjAnchor<T, Tag>& list, T* member) noexcept { list.Remove(member); }
template <class T, class Tag>
[[nodiscard]] T* ObjAnchorFirst(LObjAnchor<T, Tag>& list) noexcept { return list.First(); }
template <class T, class Tag>
[[nodiscard]] T* ObjAnchorNext(LObjAnchor<T, Tag>& list) noexcept { return list.Next(); }

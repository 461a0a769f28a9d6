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
        if (mList != nullptr) {
            mList->RemoveLink(this);
        }
    }

    [[nodiscard]] LObjAnchor<T, Tag>* LinkedList() const noexcept { return mList; }
    [[nodiscard]] T* LinkedNext() const noexcept { return mNext; }

private:
    friend class LObjAnchor<T, Tag>;
    T* mNext = nullptr;
    T* mSelf = nullptr;
    LObjAnchor<T, Tag>* mList = nullptr;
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
        mNextService = nullptr;
        if (!keep) {
            mTopObject = nullptr;
            mEndObject = nullptr;
        }
    }

    // Links the member after the last one (the member must not be in a list).
    void Append(T* member) noexcept
    {
        Linker& link = LinkOf(member);
        link.mNext = nullptr;
        if (mEndObject == nullptr) {
            mTopObject = member;
        } else {
            LinkOf(mEndObject).mNext = member;
        }
        mEndObject = member;
    }

    // Moves the member out of the list it is in (if any) and appends it here.
    void Join(T* member) noexcept
    {
        Linker& link = LinkOf(member);
        if (link.mList != nullptr && link.mList->Contains(member)) {
            link.mList->Remove(member);
        }
        link.mList = nullptr;
        Append(member);
        link.mSelf = member;
        link.mList = this;
    }

    void InsertHead(T* member) noexcept
    {
        LinkOf(member).mNext = mTopObject;
        mTopObject = member;
        if (mEndObject == nullptr) {
            mEndObject = member;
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
        mNextService = mTopObject == nullptr ? nullptr : LinkOf(mTopObject).mNext;
        return mTopObject;
    }

    [[nodiscard]] T* Next() noexcept
    {
        T* member = mNextService;
        if (member != nullptr) {
            mNextService = LinkOf(member).mNext;
        }
        return member;
    }

    // Walk without the shared cursor (for look-ups that may run during a walk).
    [[nodiscard]] bool Contains(const T* member) const noexcept
    {
        for (T* p = mTopObject; p != nullptr; p = LinkOf(p).mNext) {
            if (p == member) {
                return true;
            }
        }
        return false;
    }

    template <class Pred>
    [[nodiscard]] T* FindIf(Pred pred) const
    {
        for (T* p = mTopObject; p != nullptr; p = LinkOf(p).mNext) {
            if (pred(*p)) {
                return p;
            }
        }
        return nullptr;
    }

    [[nodiscard]] int Count() const noexcept
    {
        int n = 0;
        for (T* p = mTopObject; p != nullptr; p = LinkOf(p).mNext) {
            ++n;
        }
        return n;
    }

    [[nodiscard]] bool IsEmpty() const noexcept { return mTopObject == nullptr; }
    [[nodiscard]] T* Top() const noexcept { return mTopObject; }
    [[nodiscard]] T* End() const noexcept { return mEndObject; }

    // Takes the first member out of the list (queues).
    [[nodiscard]] T* PopFront() noexcept
    {
        T* member = mTopObject;
        if (member != nullptr) {
            Remove(member);
        }
        return member;
    }

    void UnlinkAll() noexcept
    {
        T* p = mTopObject;
        while (p != nullptr) {
            Linker& link = LinkOf(p);
            T* next = link.mNext;
            link.mNext = nullptr;
            if (link.mList == this) {
                link.mList = nullptr;
                link.mSelf = nullptr;
            }
            p = next;
        }
        mTopObject = nullptr;
        mEndObject = nullptr;
        mNextService = nullptr;
    }

private:
    friend class LObjLinker<T, Tag>;

    // Works on the link alone, so a member whose derived part is already gone
    // can still leave.
    void RemoveLink(Linker* link) noexcept
    {
        T* next = link->mNext;
        if (mNextService != nullptr && &LinkOf(mNextService) == link) {
            mNextService = next;
        }
        bool found = false;
        T* previous = nullptr;
        if (mTopObject != nullptr && &LinkOf(mTopObject) == link) {
            mTopObject = next;
            found = true;
        } else {
            for (T* p = mTopObject; p != nullptr; p = LinkOf(p).mNext) {
                T* pn = LinkOf(p).mNext;
                if (pn != nullptr && &LinkOf(pn) == link) {
                    LinkOf(p).mNext = next;
                    previous = p;
                    found = true;
                    break;
                }
            }
        }
        // The last member changes only when it was the one removed.
        if (found && mEndObject != nullptr && &LinkOf(mEndObject) == link) {
            mEndObject = previous;
        }
        link->mNext = nullptr;
        if (link->mList == this) {
            link->mList = nullptr;
            link->mSelf = nullptr;
        }
    }

    static Linker& LinkOf(T* member) noexcept { return static_cast<Linker&>(*member); }
    static const Linker& LinkOf(const T* member) noexcept { return static_cast<const Linker&>(*member); }

    T* mTopObject = nullptr;
    T* mEndObject = nullptr;
    T* mNextService = nullptr;
};

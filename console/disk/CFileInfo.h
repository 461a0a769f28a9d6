#pragma once

// One entry of a USB-memory folder as the screens show it, and the lists of
// such entries with their indexes by number and by name.

#include "console/disk/CDiskHost.h"
#include "console/disk/CPath.h"
#include "console/runtime/CRtmTask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFileInfoContainer;

class CFileInfo {
public:
    enum class EIcon : std::uint8_t { kNone, kFolder, kParentFolder };

    CFileInfo() = default;
    CFileInfo(const CFileInfo&) = delete;
    CFileInfo& operator=(const CFileInfo&) = delete;
    virtual ~CFileInfo() = default;

    virtual bool SetFromRecord(const CPath& folder, const SDiskFindRecord& record, std::int32_t number);
    // Asks the host for the entry of that name ("..": the folder itself).
    virtual bool SetFromFolder(const CPath& folder, const char* name, std::int32_t number);
    // At most 1024 characters.
    virtual void SetName(const char* text);

    [[nodiscard]] bool IsFolder() const noexcept { return (m_attributes & kDiskAttrFolder) != 0; }
    [[nodiscard]] bool IsPlainFile() const noexcept;
    [[nodiscard]] EIcon GetEntryIcon() const noexcept;

    [[nodiscard]] const std::string& GetName() const noexcept { return m_name; }
    [[nodiscard]] std::int32_t GetNumber() const noexcept { return m_number; }
    void SetNumber(std::int32_t number) noexcept { m_number = number; }
    [[nodiscard]] std::uint32_t GetSize() const noexcept { return m_size; }
    [[nodiscard]] std::uint16_t GetAttributes() const noexcept { return m_attributes; }
    [[nodiscard]] std::uint32_t GetDate() const noexcept { return m_date; }
    [[nodiscard]] CFileInfo* GetPrev() const noexcept { return m_prev; }
    [[nodiscard]] CFileInfo* GetNext() const noexcept { return m_next; }

protected:
    // The fields other than the name, from a record; for copies.
    void CopyFileFields(const CFileInfo& other);

private:
    friend class CFileInfoContainer;

    CFileInfo* m_prev = nullptr;
    CFileInfo* m_next = nullptr;
    std::string m_name;
    std::int32_t m_number = 0;
    std::uint32_t m_size = 0;
    std::uint16_t m_attributes = 0;
    std::uint32_t m_date = 0;
};

// Chains of entries by a key, in a fixed number of buckets; a key is
// inserted once.
template <class Key>
class CObjHashChain {
public:
    explicit CObjHashChain(std::int32_t buckets) : m_buckets(static_cast<std::size_t>(buckets > 0 ? buckets : 1)) {}

    bool Insert(const Key& key, CFileInfo* entry)
    {
        auto& chain = Bucket(key);
        for (const auto& node : chain) {
            if (node.first == key) {
                return false;
            }
        }
        chain.emplace_back(key, entry);
        return true;
    }
    void Erase(const Key& key)
    {
        auto& chain = Bucket(key);
        for (auto it = chain.begin(); it != chain.end(); ++it) {
            if (it->first == key) {
                chain.erase(it);
                return;
            }
        }
    }
    [[nodiscard]] CFileInfo* Find(const Key& key) const
    {
        for (const auto& node : Bucket(key)) {
            if (node.first == key) {
                return node.second;
            }
        }
        return nullptr;
    }
    void Clear()
    {
        for (auto& chain : m_buckets) {
            chain.clear();
        }
    }
    [[nodiscard]] std::size_t BucketOf(const Key& key) const;

private:
    using Chain = std::vector<std::pair<Key, CFileInfo*>>;
    [[nodiscard]] Chain& Bucket(const Key& key) { return m_buckets[BucketOf(key)]; }
    [[nodiscard]] const Chain& Bucket(const Key& key) const { return m_buckets[BucketOf(key)]; }

    std::vector<Chain> m_buckets;
};

template <>
std::size_t CObjHashChain<std::int32_t>::BucketOf(const std::int32_t& key) const;
template <>
std::size_t CObjHashChain<std::string>::BucketOf(const std::string& key) const;

// A doubly linked list of entries that owns them, with indexes.
class CFileInfoContainer {
public:
    CFileInfoContainer(std::int32_t numberBuckets, std::int32_t nameBuckets);
    CFileInfoContainer(const CFileInfoContainer&) = delete;
    CFileInfoContainer& operator=(const CFileInfoContainer&) = delete;
    virtual ~CFileInfoContainer();

    virtual void Add(std::unique_ptr<CFileInfo> entry);
    virtual bool Rename(const char* oldName, const char* newName);
    // Unlinks the entry and hands it back; null when none was given.
    virtual std::unique_ptr<CFileInfo> Remove(CFileInfo* entry);
    [[nodiscard]] virtual CFileInfo* GetAt(std::int32_t position) const;
    [[nodiscard]] virtual CFileInfo* FindByName(const char* name) const;
    // With a position: walks the list and writes the entry's position back.
    [[nodiscard]] virtual CFileInfo* FindByNumber(std::int32_t number, std::int32_t* position = nullptr) const;
    void Clear();

    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] CFileInfo* GetHead() const noexcept { return m_head; }
    [[nodiscard]] CFileInfo* GetTail() const noexcept { return m_tail; }

protected:
    // Links the entry before another (null: at the tail) and indexes it.
    void LinkBefore(CFileInfo* entry, CFileInfo* before);

private:
    CFileInfo* m_head = nullptr;
    CFileInfo* m_tail = nullptr;
    std::int32_t m_count = 0;
    CObjHashChain<std::int32_t> m_byNumber;
    CObjHashChain<std::string> m_byName;
    mutable SRtmGuard m_guard;
};

// Keeps its entries in name order, ignoring ASCII letter case; equal names
// in arrival order.
class CFileInfoContainerNameSort : public CFileInfoContainer {
public:
    using CFileInfoContainer::CFileInfoContainer;

    void Add(std::unique_ptr<CFileInfo> entry) override;
    bool Rename(const char* oldName, const char* newName) override;
};

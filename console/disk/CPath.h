#pragma once

// Paths of the console's USB memory in its own notation: the drive root
// ("D:"), a backslash, components separated by backslashes, optionally a
// file name as the last component (the leaf). At most 1023 characters.

#include "console/disk/CDiskHost.h"

#include <cstdint>
#include <string>

// The root texts of the drives (only drive 0, "D:", exists) and the current
// drive, whose root every path takes.
[[nodiscard]] const char* GetDriveRoot(std::uint8_t drive) noexcept;
[[nodiscard]] std::uint8_t GetCurrentDrive() noexcept;

class CPath {
public:
    static constexpr std::size_t kMaxLength = 1023;

    explicit CPath(std::uint8_t drive = 0);
    CPath(const char* text, bool hasLeaf, std::uint8_t drive);
    CPath(const CPath& other) = default;
    CPath& operator=(const CPath& other) = default;
    virtual ~CPath() = default;

    void Assign(const CPath& other) { *this = other; }

    virtual bool Normalize(const char* text);
    virtual bool SetLeaf(const char* name);
    virtual bool SetPath(const char* text, bool hasLeaf, std::uint8_t drive);

    void ResetToRoot(std::uint8_t drive);
    [[nodiscard]] bool Fits(const char* text, std::int32_t adjustment, bool fromRoot) const;

    // The scratch results stay valid until the next scratch call.
    [[nodiscard]] const char* GetLeaf() const;
    [[nodiscard]] const char* GetFolder() const;
    [[nodiscard]] const char* GetRelativeFolder() const;
    [[nodiscard]] bool IsRoot() const;
    [[nodiscard]] bool HasLeaf() const noexcept { return m_hasLeaf; }
    [[nodiscard]] const char* GetText() const noexcept { return m_text.c_str(); }
    [[nodiscard]] const char* GetTextBelowRoot() const noexcept { return m_text.c_str() + m_rootLength; }
    [[nodiscard]] std::uint8_t GetDrive() const noexcept { return m_drive; }

private:
    void DropLeaf();
    void DropTrailingBackslash();
    [[nodiscard]] bool IsBareRoot() const noexcept { return m_text.size() == m_rootLength + 1u; }
    [[nodiscard]] std::size_t FolderLength() const;

    std::string m_text;
    mutable std::string m_scratch;
    std::uint8_t m_rootLength = 0;
    bool m_hasLeaf = false;
    std::uint8_t m_drive = 0;
};

// A path with the file-system operations on it; results are 0 or a
// file-system code.
class CDiskPath : public CPath {
public:
    using CPath::CPath;
    CDiskPath(const CPath& other) : CPath(other) {}

    [[nodiscard]] virtual std::int32_t MakeFolder(const char* text, bool withParents);
    [[nodiscard]] virtual std::int32_t Remove();
    [[nodiscard]] virtual std::int32_t Rename(const char* newName);
    [[nodiscard]] virtual std::int32_t CopyFrom(const CPath& source);
    [[nodiscard]] virtual std::int32_t GetStatus(SDiskFindRecord& record);
    [[nodiscard]] virtual bool FileExists();
};

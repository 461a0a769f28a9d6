/*
 * Keeps a path as one string: the current drive's root, the backslash after it, then the
 * components. m_rootLength marks where the root ends, and m_hasLeaf tells whether the last
 * component is a file name. SetPath, Normalize and SetLeaf check the new length with Fits before
 * changing the text, and DropTrailingBackslash leaves only the bare root ending in a backslash.
 * CDiskPath hands the built texts to the disk host and passes its answers through DiskCode.
 */
#include "console/disk/CPath.h"

#include "console/disk/CDiskFile.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

// Indexed by drive number; drives 1 and 2 have no root, so GetDriveRoot answers null for them, as
// for any number past the table.
constexpr std::array<const char*, 3> kDriveRoots{"D:", nullptr, nullptr};

// Bounds the make-folder walk whatever the host answers.
constexpr int kMaxFolderCalls = 256;

bool SameIgnoringCase(const char* a, const char* b)
{
    const std::size_t n = std::strlen(a);
    if (n != std::strlen(b)) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

const char* GetDriveRoot(std::uint8_t drive) noexcept
{
    return drive < kDriveRoots.size() ? kDriveRoots[drive] : nullptr;
}

std::uint8_t GetCurrentDrive() noexcept
{
    return 0;
}

CPath::CPath(std::uint8_t drive)
{
    ResetToRoot(drive);
}

CPath::CPath(const char* text, bool hasLeaf, std::uint8_t drive)
{
    (void)CPath::SetPath(text, hasLeaf, drive);
}

void CPath::ResetToRoot(std::uint8_t drive)
{
    // The root text comes from the current drive; the drive argument is only recorded. With root
    // "D:" the text becomes "D:\" and m_rootLength is 2.
    const char* root = GetDriveRoot(GetCurrentDrive());
    m_drive = drive;
    m_hasLeaf = false;
    m_text = root != nullptr ? root : "";
    m_rootLength = static_cast<std::uint8_t>(m_text.size());
    m_text += '\\';
}

bool CPath::Fits(const char* text, std::int32_t adjustment, bool fromRoot) const
{
    // Example: SetPath("\A\B") counts 5 + 0 + 2 = 7 against 1023; a negative total, possible with
    // a negative adjustment, is rejected too.
    const std::int64_t total = static_cast<std::int64_t>(text != nullptr ? std::strlen(text) : 0) + adjustment +
                               static_cast<std::int64_t>(fromRoot ? m_rootLength : m_text.size());
    return total >= 0 && total <= static_cast<std::int64_t>(kMaxLength);
}

void CPath::DropTrailingBackslash()
{
    if (m_text.size() > m_rootLength + 1u && m_text.back() == '\\') {
        m_text.pop_back();
    }
}

std::size_t CPath::FolderLength() const
{
    if (!m_hasLeaf) {
        return m_text.size();
    }
    const std::size_t at = m_text.rfind('\\');
    // A leaf directly under the root, as in "D:\F.WAV", keeps the root's backslash (length 3);
    // "D:\A\F.WAV" gives 4, i.e. "D:\A".
    return at <= m_rootLength ? m_rootLength + 1u : at;
}

void CPath::DropLeaf()
{
    m_text.resize(FolderLength());
    m_hasLeaf = false;
}

bool CPath::SetPath(const char* text, bool hasLeaf, std::uint8_t drive)
{
    ResetToRoot(drive);
    if (!Fits(text, 0, true)) {
        return false;
    }
    const char* from = text != nullptr ? text : "";
    if (*from == '\\') {
        ++from;
    }
    m_text += from;
    m_hasLeaf = hasLeaf;
    DropTrailingBackslash();
    return true;
}

bool CPath::Normalize(const char* text)
{
    const std::string t = text != nullptr ? text : "";
    if (text == nullptr || t == "\\") {
        ResetToRoot(m_drive);
        return true;
    }
    if (t == "." || t == ".\\") {
        DropLeaf();
        return true;
    }
    if (t == ".." || t == "..\\") {
        DropLeaf();
        if (!IsBareRoot()) {
            // Cuts at the last backslash but never below the bare root: "D:\A\B" becomes "D:\A",
            // and "D:\A" becomes "D:\" because max(2, 3) is 3.
            m_text.resize(std::max<std::size_t>(m_text.rfind('\\'), m_rootLength + 1u));
        }
        return true;
    }
    if (t.front() == '\\') {
        if (!Fits(text, -1, true)) {
            return false;
        }
        m_hasLeaf = false;
        // An absolute text replaces everything after the root; its own leading backslash takes the
        // place of the root's.
        m_text.resize(m_rootLength);
        m_text += t;
    } else {
        if (!Fits(text, m_hasLeaf ? -1 : 1, false)) {
            return false;
        }
        DropLeaf();
        if (!IsBareRoot()) {
            m_text += '\\';
        }
        m_text += t;
    }
    DropTrailingBackslash();
    return true;
}

bool CPath::SetLeaf(const char* name)
{
    if (name == nullptr) {
        DropLeaf();
        return true;
    }
    if (m_hasLeaf) {
        // Example: "D:\A\F.WAV" has a 5-character leaf, which the new name replaces after the
        // length check.
        const std::size_t leafLength = m_text.size() - m_text.rfind('\\') - 1;
        if (!Fits(name, -static_cast<std::int32_t>(leafLength), false)) {
            return false;
        }
        m_text.resize(m_text.size() - leafLength);
    } else {
        if (!Fits(name, 1, false)) {
            return false;
        }
        if (!IsBareRoot()) {
            m_text += '\\';
        }
    }
    m_text += name;
    m_hasLeaf = true;
    DropTrailingBackslash();
    return true;
}

const char* CPath::GetLeaf() const
{
    if (!m_hasLeaf) {
        return nullptr;
    }
    // Overwrites m_scratch, so a pointer from an earlier GetLeaf, GetFolder or GetRelativeFolder
    // on this path no longer holds its old text.
    m_scratch = m_text.substr(m_text.rfind('\\') + 1);
    return m_scratch.c_str();
}

const char* CPath::GetFolder() const
{
    m_scratch = m_text.substr(0, FolderLength());
    return m_scratch.c_str();
}

const char* CPath::GetRelativeFolder() const
{
    m_scratch = m_text.substr(m_rootLength, FolderLength() - m_rootLength);
    return m_scratch.c_str();
}

bool CPath::IsRoot() const
{
    return FolderLength() == m_rootLength + 1u;
}

std::int32_t CDiskPath::MakeFolder(const char* text, bool withParents)
{
    CPath target(*this);
    (void)target.Normalize(text);
    // Kept as a copy, since a scratch result only lasts until the next scratch call.
    const std::string wanted = target.GetFolder();
    const std::int32_t first = DiskHost().MakeFolder(wanted.c_str());
    if (!withParents || first == 0) {
        return DiskCode(first);
    }
    // Walk up to the highest missing folder, then make them top down.
    CPath walk(target);
    (void)walk.Normalize("..");
    std::int32_t result = DiskCode(first);
    // Example for "D:\A\B\C" with only "D:\" present: B and A fail and the walk climbs; A is made,
    // the walk restarts at C, fails, climbs to B and makes it, restarts again, and making C ends
    // the loop. A positive answer moves up without replacing the result; every call counts toward
    // kMaxFolderCalls.
    for (int calls = 0; !walk.IsRoot() && calls < kMaxFolderCalls; ++calls) {
        const std::int32_t r = DiskHost().MakeFolder(walk.GetFolder());
        if (r != 0) {
            if (r < 0) {
                result = DiskCode(r);
            }
            (void)walk.Normalize("..");
            continue;
        }
        result = 0;
        if (std::strcmp(walk.GetFolder(), wanted.c_str()) == 0) {
            break;
        }
        // Restarts from the full target, since a folder just made can let a lower one succeed.
        walk = target;
    }
    return result;
}

std::int32_t CDiskPath::Remove()
{
    return DiskCode(DiskHost().Remove(GetText()));
}

std::int32_t CDiskPath::Rename(const char* newName)
{
    if (newName == nullptr || !HasLeaf()) {
        return DiskCode(-2);
    }
    CPath source(*this);
    const std::string leaf = GetLeaf();
    if (SameIgnoringCase(leaf.c_str(), newName)) {
        // Hosts that ignore letter case see a case-only rename as no change.
        CPath temporary(*this);
        // The temporary name is the new name with "~" appended, e.g. "SONG.WAV" becomes
        // "SONG.WAV~".
        if (!temporary.SetLeaf((std::string(newName) + "~").c_str())) {
            return DiskCode(-10);
        }
        if (const std::int32_t r = DiskHost().Rename(source.GetText(), temporary.GetText()); r < 0) {
            return DiskCode(r);
        }
        source = temporary;
    }
    CPath target(*this);
    // Yields -10 when the new name does not fit the path length, just as for the temporary name.
    std::int32_t r = target.SetLeaf(newName) ? DiskHost().Rename(source.GetText(), target.GetText()) : -10;
    if (r < 0 && std::strcmp(source.GetText(), GetText()) != 0) {
        // The file goes back to its old name rather than stay under the temporary one.
        (void)DiskHost().Rename(source.GetText(), GetText());
    }
    return DiskCode(r);
}

std::int32_t CDiskPath::CopyFrom(const CPath& source)
{
    CPath target(*this);
    const char* leaf = source.GetLeaf();
    // The leaf is copied out of source's scratch string before target builds its path from it.
    if (leaf == nullptr || !target.SetLeaf(std::string(leaf).c_str())) {
        return DiskCode(-2);
    }
    return DiskCode(DiskHost().Copy(source.GetText(), target.GetText()));
}

std::int32_t CDiskPath::GetStatus(SDiskFindRecord& record)
{
    return DiskCode(DiskHost().GetStatus(GetText(), record));
}

bool CDiskPath::FileExists()
{
    CDiskFile file(*this);
    // Existence is judged by whether the file opens for reading; the file is closed at once.
    const bool opened = file.OpenRead();
    file.Close();
    return opened;
}

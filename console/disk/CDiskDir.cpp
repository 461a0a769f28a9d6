/*
 * Lists a folder's entries through the host's search handle and builds name searches on that
 * listing. CDiskDir hands out the entry FindFirst returned as index 0 and the rest from FindNext,
 * so Open must come first and SeekTo reopens to go back. CDiskScan passes each entry of its path's
 * folder to OnEntry until it declines, the listing ends or the command is cancelled.
 * CDiskScanUniqueName rescans with ever higher numbered leaves until none matches.
 */
#include "console/disk/CDiskDir.h"

#include "console/disk/CDiskFile.h"

#include <cstdio>

CDiskDir::CDiskDir(const CPath& folder) : m_folder(folder) {}

CDiskDir::~CDiskDir()
{
    CDiskDir::Close();
}

bool CDiskDir::Open()
{
    // Releases any earlier search and clears the result, so a reopen starts over at m_first.
    Close();
    (void)ClearResult();
    m_index = 0;
    CPath pattern(m_folder);
    (void)pattern.SetLeaf("*");
    m_handle = DiskHost().FindFirst(pattern.GetText(), m_first);
    if (m_handle >= 0) {
        return true;
    }
    m_handle = -1;
    // A folder without entries (the root lists no dots) is readable and empty.
    SDiskFindRecord status;
    // A failed FindFirst on an existing folder counts as empty; any other failure records -5002.
    m_empty = DiskHost().GetStatus(m_folder.GetFolder(), status) == 0 && (status.attributes & kDiskAttrFolder) != 0;
    return m_empty || SetResult(kFsInvalidParameter);
}

void CDiskDir::Close()
{
    if (m_handle >= 0) {
        DiskHost().FindClose(m_handle);
    }
    m_handle = -1;
    m_empty = false;
}

bool CDiskDir::ReadNext(SDiskFindRecord& record)
{
    if (m_handle < 0) {
        // The end of an empty folder is no failure.
        return m_empty ? false : SetResult(kFsInvalidParameter);
    }
    if (m_index == 0) {
        record = m_first;
    } else if (DiskHost().FindNext(m_handle, record) < 0) {
        return SetResult(kFsInvalidParameter);
    }
    ++m_index;
    return true;
}

bool CDiskDir::SeekTo(std::int32_t n)
{
    if (!Open()) {
        return false;
    }
    // Past the last entry FindNext fails and records -5002, so seeking beyond the end answers
    // false.
    for (std::int32_t i = 0; i < n; ++i) {
        if (!ReadNext(m_work)) {
            break;
        }
    }
    return IsSuccess();
}

bool CDiskDir::Skip(std::int32_t delta)
{
    // Example: index 3 with delta -5 gives -2, clamped to 0, which reopens at the first entry.
    const std::int32_t target = m_index + delta;
    return SeekTo(target < 0 ? 0 : target);
}

std::int32_t CDiskScan::Scan()
{
    OnScanBegin();
    CDiskDir dir(*this);
    if (!dir.Open()) {
        return dir.GetResult();
    }
    if (IsAborted()) {
        return kScanAborted;
    }
    for (std::int32_t index = 0;; ++index) {
        if (!dir.ReadNext(m_record)) {
            return IsAborted() ? kScanAborted : kScanComplete;
        }
        if (IsAborted()) {
            return kScanAborted;
        }
        if (!OnEntry(m_record, index)) {
            return kScanStopped;
        }
    }
}

bool CDiskScanName::OnEntry(const SDiskFindRecord& record, std::int32_t /*index*/)
{
    const char* leaf = GetLeaf();
    return leaf == nullptr || record.name != leaf;
}

CDiskScanUniqueName::CDiskScanUniqueName(const CPath& folder, const char* prefix, const char* extension,
                                         std::int32_t start)
    : CDiskScanName(folder),
      m_prefix(prefix != nullptr ? prefix : ""),
      m_extension(extension != nullptr ? extension : ""),
      m_hasExtension(extension != nullptr),
      m_start(start)
{
}

std::int32_t CDiskScanUniqueName::Find()
{
    {
        // Makes the folder before scanning, since Open fails on a missing one; the block ends the
        // CDiskPath before the scan.
        CDiskPath folder(*this);
        const std::string relative = folder.GetRelativeFolder();
        (void)folder.MakeFolder(relative.c_str(), true);
    }
    std::int32_t result = kScanStopped;
    for (std::int32_t number = m_start; result == kScanStopped; ++number) {
        char name[1100];
        // Numbers up to 99 get two digits: prefix TAKE, extension WAV and 7 give TAKE07.WAV, while
        // 100 gives TAKE100.WAV.
        const char* pattern = m_hasExtension ? (number <= 99 ? "%s%02d.%s" : "%s%d.%s")
                                             : (number <= 99 ? "%s%02d" : "%s%d");
        std::snprintf(name, sizeof name, pattern, m_prefix.c_str(), number, m_extension.c_str());
        if (!SetLeaf(name)) {
            return kFsTooLong;
        }
        result = Scan();
    }
    return result;
}

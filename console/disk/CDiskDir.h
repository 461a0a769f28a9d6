#pragma once

// Folder searches of the USB memory: the iterator over a folder's entries,
// a scan that hands each entry to a callback and can be cancelled by its
// command, the name test and the search for the first free numbered name.

#include "console/disk/CPath.h"
#include "console/runtime/CExceptionResult.h"
#include "console/runtime/CProgressCount.h"

#include <cstdint>
#include <string>

class CDiskDir : public CExceptionResult {
public:
    explicit CDiskDir(const CPath& folder);
    ~CDiskDir() override;
    CDiskDir(const CDiskDir&) = delete;
    CDiskDir& operator=(const CDiskDir&) = delete;

    // Starts the search of the folder's entries; -5002 when it cannot.
    virtual bool Open();
    virtual void Close();
    virtual bool ReadNext(SDiskFindRecord& record);
    // Reopens and reads n entries.
    virtual bool SeekTo(std::int32_t n);
    virtual bool Skip(std::int32_t delta);

    [[nodiscard]] std::int32_t GetIndex() const noexcept { return m_index; }

private:
    CPath m_folder;
    std::int32_t m_handle = -1;
    bool m_empty = false;
    SDiskFindRecord m_first;
    SDiskFindRecord m_work;
    std::int32_t m_index = 0;
};

// Runs through a folder (the path's folder part), entry by entry.
class CDiskScan : public CPath, public CCmdHolder {
public:
    enum : std::int32_t {
        kScanComplete = 0,
        kScanStopped = 1,
        kScanAborted = 2,
    };

    explicit CDiskScan(const CPath& path) : CPath(path) {}

    // 0 all visited, 1 an entry stopped it, 2 cancelled, negative unreadable.
    [[nodiscard]] std::int32_t Scan();
    [[nodiscard]] virtual bool IsAborted() const { return IsCancelled(); }

protected:
    virtual void OnScanBegin() {}
    // False stops the scan.
    virtual bool OnEntry(const SDiskFindRecord& record, std::int32_t index) = 0;

private:
    SDiskFindRecord m_record;
};

// Stops at the entry named like the path's leaf (exact comparison).
class CDiskScanName : public CDiskScan {
public:
    using CDiskScan::CDiskScan;

protected:
    bool OnEntry(const SDiskFindRecord& record, std::int32_t index) override;
};

// Finds the first free name prefix + number + "." + extension.
class CDiskScanUniqueName : public CDiskScanName {
public:
    CDiskScanUniqueName(const CPath& folder, const char* prefix, const char* extension, std::int32_t start);

    // 0 when the path's leaf holds a free name; else the scan's failure.
    [[nodiscard]] std::int32_t Find();

private:
    std::string m_prefix;
    std::string m_extension;
    bool m_hasExtension;
    std::int32_t m_start;
};

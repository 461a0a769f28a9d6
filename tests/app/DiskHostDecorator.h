/*
 * Wraps another CDiskHost and forwards each call it overrides to it unchanged, with the same
 * arguments, returning its result. A subclass overrides only the call whose answer it alters and
 * inherits the rest.
 */
#pragma once

// A USB memory that answers as the drive beneath it answers; the tests'
// kinds change one answer.

#include "console/disk/CDiskHost.h"

namespace test {

// The drive as it is; kinds change one answer.
class CDriveDecorator : public CDiskHost {
public:
    // Holds a reference, not a copy, so the inner host must outlive the decorator.
    explicit CDriveDecorator(CDiskHost& inner) : m_inner(inner) {}
    // Handles come straight from the inner host, so later Read, Write, Seek, Close and FindNext
    // calls act on the inner host's own handles.
    std::int32_t Open(const char* path, EDiskOpenMode mode) override { return m_inner.Open(path, mode); }
    std::int32_t Read(std::int32_t h, void* b, std::int32_t n) override { return m_inner.Read(h, b, n); }
    std::int32_t Write(std::int32_t h, const void* b, std::int32_t n) override { return m_inner.Write(h, b, n); }
    std::int64_t Seek(std::int32_t h, std::int64_t o, bool r) override { return m_inner.Seek(h, o, r); }
    std::int64_t GetSize(std::int32_t h) override { return m_inner.GetSize(h); }
    std::int32_t Close(std::int32_t h) override { return m_inner.Close(h); }
    std::int32_t Remove(const char* p) override { return m_inner.Remove(p); }
    std::int32_t Rename(const char* f, const char* t) override { return m_inner.Rename(f, t); }
    std::int32_t MakeFolder(const char* p) override { return m_inner.MakeFolder(p); }
    std::int32_t WriteAtomically(const char* p, const void* b, std::int64_t n, bool r) override
    {
        return m_inner.WriteAtomically(p, b, n, r);
    }
    std::int32_t GetStatus(const char* p, SDiskFindRecord& r) override { return m_inner.GetStatus(p, r); }
    std::int32_t Copy(const char* f, const char* t) override { return m_inner.Copy(f, t); }
    std::int32_t FindFirst(const char* p, SDiskFindRecord& r) override { return m_inner.FindFirst(p, r); }
    std::int32_t FindNext(std::int32_t h, SDiskFindRecord& r) override { return m_inner.FindNext(h, r); }
    void FindClose(std::int32_t h) override { m_inner.FindClose(h); }
    std::int32_t Format(std::span<const char* const> e) override { return m_inner.Format(e); }
    std::int32_t QueryMedia(SMediaInfo& info) override { return m_inner.QueryMedia(info); }

protected:
    // Protected so a subclass can call the inner drive itself, to forward or alter its answer.
    CDiskHost& m_inner;
};

} // namespace test

/*
 * Reads and writes name records: a count byte, then as many characters as this record keeps, with
 * any further stored characters skipped. The optional extension byte is read where all the stored
 * characters end. Also copies between text and the space-padded character buffer, which is never
 * NUL-terminated.
 */
#include "console/files/CXNPJNamePrm.h"

#include <algorithm>

// ---- CXNPJNameExtPrm ------------------------------------------------------

std::int32_t CXNPJNameExtPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    // A byte that is not there leaves the default.
    std::uint8_t value = 0;
    // A failed read returns the chunk's result and leaves m_value untouched.
    if (!chunk.ReadU8(value)) {
        return chunk.GetResult();
    }
    m_value = value;
    return kReadDone;
}

bool CXNPJNameExtPrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    return chunk.WriteU8(m_value);
}

// ---- CXNPJNamePrm ---------------------------------------------------------

CXNPJNamePrm::CXNPJNamePrm(CXNPJPrm* parent, std::uint8_t count, CXNPJNameExtPrm* extension)
    : CXNPJPrm(parent, kTag),
      m_count(count),
      m_data(count > 0 ? std::make_unique<char[]>(count) : nullptr),
      m_extension(extension)
{
    // A new name is all spaces, and its extension, if any, is at its default.
    SetDefaults();
}

void CXNPJNamePrm::SetDefaults()
{
    // With a count of 0, m_data is null and fill_n touches no character.
    std::fill_n(m_data.get(), m_count, kPad);
    if (m_extension != nullptr) {
        m_extension->SetDefaults();
    }
}

std::int32_t CXNPJNamePrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    std::uint8_t stored = 0;
    if (!chunk.ReadU8(stored)) {
        return chunk.GetResult();
    }
    // Only min(stored, m_count) characters are read. For example, stored 12 with m_count 8 reads 8
    // and skips 4. Stored 5 with m_count 8 reads 5, and characters 5 to 7 keep their previous
    // contents.
    const std::uint8_t n = std::min(stored, m_count);
    if (n > 0 && chunk.ReadExact(m_data.get(), n) != n) {
        return chunk.GetResult();
    }
    // The extension stands behind all the stored characters, not behind
    // the ones this record keeps.
    if (stored > n && !chunk.Skip(stored - n)) {
        return chunk.GetResult();
    }
    if (m_extension == nullptr) {
        return kReadDone;
    }
    // Only a byte left in the chunk is the extension: a name stored without
    // one (whatever its length) keeps the extension's default.
    if (chunk.GetRemaining() <= 0) {
        m_extension->SetDefaults();
        return kReadDone;
    }
    return ReadExtension(chunk);
}

std::int32_t CXNPJNamePrm::ReadExtension(CXNPJDataStreamChunk& chunk)
{
    // The extension is reset before its read, so a read that fails or stops short leaves the
    // default rather than an older value.
    m_extension->SetDefaults();
    const std::int32_t result = m_extension->ReadPayload(chunk);
    // The parent chain judges the extension's result; only a forgiven result clears the chunk's
    // error and counts as done.
    if (!OnChildResult(result, m_extension)) {
        return result;
    }
    (void)chunk.ClearResult();
    return kReadDone;
}

bool CXNPJNamePrm::WritePayload(CXNPJDataStreamChunk& chunk)
{
    // The write always uses this record's own count and the whole buffer, whatever count was
    // stored in the file.
    if (!chunk.WriteU8(m_count) || (m_count > 0 && chunk.WriteExact(m_data.get(), m_count) != m_count)) {
        return false;
    }
    return m_extension == nullptr || m_extension->WritePayload(chunk);
}

bool CXNPJNamePrm::SetText(const char* text)
{
    if (m_data == nullptr) {
        return false;
    }
    CopyNameToText(m_data.get(), text, m_count);
    return true;
}

// ---- Text copies ----------------------------------------------------------

void CopyNameToText(char* buffer, const char* name, std::uint8_t count)
{
    bool ended = name == nullptr;
    // Once a NUL is met, ended stays true, so every later position is padded. For example, "AB"
    // with count 4 gives 'A', 'B', ' ', ' '.
    for (std::uint8_t i = 0; i < count; ++i) {
        ended = ended || name[i] == '\0';
        buffer[i] = ended ? CXNPJNamePrm::kPad : name[i];
    }
}

// SetText's false, returned for a name without characters, is dropped here.
void CopyTextToName(CXNPJNamePrm& name, const char* text)
{
    (void)name.SetText(text);
}

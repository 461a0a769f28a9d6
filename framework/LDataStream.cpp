/*
 * Gives the base stream its result bookkeeping and write defaults, plus three readers: one over a
 * memory block, one over an LVariData buffer and a null stream. ReadAll and WriteAll turn a short
 * transfer into kShortRead or kShortWrite and answer false. Skip on the memory streams goes
 * through SeekBy, which adds in 64 bits before SeekTo checks the bound.
 */
#include "framework/LDataStream.h"

#include "framework/LVariData.h"

#include <cstring>

namespace {

// Seeks delta bytes from position; never before the start or past 32 bits.
bool SeekBy(LDataStream& stream, uint32_t position, int32_t delta)
{
    // Example: position 10 with delta -20 gives -10 and fails here instead of wrapping to a huge
    // unsigned value.
    const int64_t target = static_cast<int64_t>(position) + delta;
    if (target < 0 || target > UINT32_MAX) {
        return false;
    }
    return stream.SeekTo(static_cast<uint32_t>(target));
}

} // namespace

// ---------------------------------------------------------------- LDataStream

LDataStream::~LDataStream() = default;

bool LDataStream::IsSuccess() const { return m_result == kSuccess; }
bool LDataStream::IsFailure() const { return m_result != kSuccess; }
int32_t LDataStream::GetResult() const { return m_result; }

bool LDataStream::SetResult(int32_t code)
{
    m_result = code;
    // Answers whether the new code is success, so recording a failure makes the caller answer
    // false.
    return IsSuccess();
}

bool LDataStream::ClearResult() { return SetResult(kSuccess); }
void LDataStream::Close() {}

bool LDataStream::ReadAll(void* buffer, uint32_t n)
{
    if (Read(buffer, n) == n) {
        return true;
    }
    return SetResult(kShortRead);
}

bool LDataStream::OpenWrite() { return false; }

bool LDataStream::WriteString(const char* text)
{
    // A null text writes zero bytes, which WriteAll counts as success when Write answers 0.
    return WriteAll(text, text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text)));
}

// The base writes nothing, so WriteAll of a nonempty buffer records kShortWrite unless a subclass
// overrides Write.
uint32_t LDataStream::Write(const void*, uint32_t) { return 0; }

bool LDataStream::WriteAll(const void* buffer, uint32_t n)
{
    if (Write(buffer, n) == n) {
        return true;
    }
    return SetResult(kShortWrite);
}

bool LDataStream::EndWrite() { return true; }

// ----------------------------------------------------------- LDataStreamTable

LDataStreamTable::LDataStreamTable(const void* start, uint32_t sizeLimit)
    : m_start(static_cast<const uint8_t*>(start)), m_sizeLimit(sizeLimit)
{
}

bool LDataStreamTable::OpenRead()
{
    m_position = 0;
    return true;
}

uint32_t LDataStreamTable::GetSize() const { return m_sizeLimit; }

uint32_t LDataStreamTable::Read(void* buffer, uint32_t n)
{
    if (m_start == nullptr) {
        return 0;
    }
    uint32_t count = n;
    // A size limit of 0 sets no bound, and all n bytes are copied from m_start plus the position.
    if (m_sizeLimit != 0) {
        // Example: limit 100, position 90, n 20 gives left 10, so 10 bytes are copied.
        const uint32_t left = m_position < m_sizeLimit ? m_sizeLimit - m_position : 0;
        if (count > left) {
            count = left;
        }
    }
    if (count != 0) {
        std::memcpy(buffer, m_start + m_position, count);
        m_position += count;
    }
    return count;
}

bool LDataStreamTable::SeekTo(uint32_t position)
{
    // Seeking exactly to the limit is allowed; the next read then answers 0.
    if (m_sizeLimit != 0 && position > m_sizeLimit) {
        return false;
    }
    m_position = position;
    return true;
}

bool LDataStreamTable::Skip(int32_t delta)
{
    return SeekBy(*this, m_position, delta);
}

// -------------------------------------------------------- LDataStreamVariData

bool LDataStreamVariData::OpenRead()
{
    m_position = 0;
    return true;
}

uint32_t LDataStreamVariData::GetSize() const { return m_data.GetLength(); }

uint32_t LDataStreamVariData::Read(void* buffer, uint32_t n)
{
    const uint32_t length = m_data.GetLength();
    const uint32_t left = m_position < length ? length - m_position : 0;
    const uint32_t count = n < left ? n : left;
    if (count != 0) {
        std::memcpy(buffer, m_data.GetBuffer() + m_position, count);
        m_position += count;
    }
    return count;
}

bool LDataStreamVariData::SeekTo(uint32_t position)
{
    if (position > m_data.GetLength()) {
        return false;
    }
    m_position = position;
    return true;
}

bool LDataStreamVariData::Skip(int32_t delta)
{
    return SeekBy(*this, m_position, delta);
}

// ------------------------------------------------------------ LDataStreamNull

bool LDataStreamNull::OpenRead() { return false; }
uint32_t LDataStreamNull::GetSize() const { return 0; }

uint32_t LDataStreamNull::Read(void* buffer, uint32_t n)
{
    if (buffer != nullptr && n != 0) {
        // Zero-fills the buffer yet reports 0 bytes, so ReadAll on this stream records kShortRead
        // for any n above 0.
        std::memset(buffer, 0, n);
    }
    return 0;
}

bool LDataStreamNull::SeekTo(uint32_t) { return true; }
bool LDataStreamNull::Skip(int32_t) { return true; }

LDataStreamNull& SharedNullStream()
{
    // A single function-local instance, built on the first call and shared by every caller.
    static LDataStreamNull stream;
    return stream;
}

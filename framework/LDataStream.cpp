#include "framework/LDataStream.h"

#include "framework/LVariData.h"

#include <cstring>

namespace {

// Seeks delta bytes from position; never before the start or past 32 bits.
bool SeekBy(LDataStream& stream, uint32_t position, int32_t delta)
{
    const int64_t target = static_cast<int64_t>(position) + delta;
    if (target < 0 || target > UINT32_MAX) {
        return false;
    }
    return stream.SeekTo(static_cast<uint32_t>(target));
}

} // namespace

// ---------------------------------------------------------------- LDataStream

LDataStream::~LDataStream() = default;

bool LDataStream::IsSuccess() const { return mResult == kSuccess; }
bool LDataStream::IsFailure() const { return mResult != kSuccess; }
int32_t LDataStream::GetResult() const { return mResult; }

bool LDataStream::SetResult(int32_t code)
{
    mResult = code;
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
    return WriteAll(text, text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text)));
}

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
    : mStart(static_cast<const uint8_t*>(start)), mSizeLimit(sizeLimit)
{
}

bool LDataStreamTable::OpenRead()
{
    mPosition = 0;
    return true;
}

uint32_t LDataStreamTable::GetSize() const { return mSizeLimit; }

uint32_t LDataStreamTable::Read(void* buffer, uint32_t n)
{
    if (mStart == nullptr) {
        return 0;
    }
    uint32_t count = n;
    if (mSizeLimit != 0) {
        const uint32_t left = mPosition < mSizeLimit ? mSizeLimit - mPosition : 0;
        if (count > left) {
            count = left;
        }
    }
    if (count != 0) {
        std::memcpy(buffer, mStart + mPosition, count);
        mPosition += count;
    }
    return count;
}

bool LDataStreamTable::SeekTo(uint32_t position)
{
    if (mSizeLimit != 0 && position > mSizeLimit) {
        return false;
    }
    mPosition = position;
    return true;
}

bool LDataStreamTable::Skip(int32_t delta)
{
    return SeekBy(*this, mPosition, delta);
}

// -------------------------------------------------------- LDataStreamVariData

bool LDataStreamVariData::OpenRead()
{
    mPosition = 0;
    return true;
}

uint32_t LDataStreamVariData::GetSize() const { return mData.GetLength(); }

uint32_t LDataStreamVariData::Read(void* buffer, uint32_t n)
{
    const uint32_t length = mData.GetLength();
    const uint32_t left = mPosition < length ? length - mPosition : 0;
    const uint32_t count = n < left ? n : left;
    if (count != 0) {
        std::memcpy(buffer, mData.GetBuffer() + mPosition, count);
        mPosition += count;
    }
    return count;
}

bool LDataStreamVariData::SeekTo(uint32_t position)
{
    if (position > mData.GetLength()) {
        return false;
    }
    mPosition = position;
    return true;
}

bool LDataStreamVariData::Skip(int32_t delta)
{
    return SeekBy(*this, mPosition, delta);
}

// ------------------------------------------------------------ LDataStreamNull

bool LDataStreamNull::OpenRead() { return false; }
uint32_t LDataStreamNull::GetSize() const { return 0; }

uint32_t LDataStreamNull::Read(void* buffer, uint32_t n)
{
    if (buffer != nullptr && n != 0) {
        std::memset(buffer, 0, n);
    }
    return 0;
}

bool LDataStreamNull::SeekTo(uint32_t) { return true; }
bool LDataStreamNull::Skip(int32_t) { return true; }

LDataStreamNull& SharedNullStream()
{
    static LDataStreamNull stream;
    return stream;
}

/*
 * Frames a file command's body inside one OXFF chunk. Writing begins the chunk, writes the format
 * number and packed type, runs Body, then closes the chunk so that its size is patched. Reading
 * finds the chunk and compares both numbers with the expected ones before it runs Body.
 */
#include "console/files/CDataReadWriteOxff.h"

CDataReadWriteOxff::CDataReadWriteOxff(CDataStreamRW& stream, const char* type, std::uint32_t format,
                                       CDataProgress* progress) noexcept
    : CDataReadWrite(stream, progress),
      m_outer(stream, kTag),
      m_type(CDataStreamChunk::PackTag(type)),
      m_format(format)
{
}

std::int32_t CDataReadWriteOxff::Fail(std::int32_t code)
{
    (void)SetResult(code == kResultDamaged ? kResultShortRead : code);
    return GetResult();
}

std::int32_t CDataWriteOxff::Execute()
{
    if (!m_outer.BeginWrite()) {
        return Fail(m_outer.GetResult());
    }
    if (!m_outer.WriteU32BE(m_format) || !m_outer.WriteU32BE(m_type)) {
        return Fail(m_outer.GetResult());
    }
    const std::int32_t body = Body(m_outer);
    if (body != kResultOk) {
        // The chunk still gets its size when the command goes.
        return Fail(body);
    }
    m_outer.Close();
    // Close patches the size through the stream, so the stream's own state is checked only
    // afterwards.
    if (GetStream().IsFailure()) {
        return Fail(GetStream().GetResult());
    }
    return GetResult();
}

std::int32_t CDataReadOxff::Execute()
{
    if (!m_outer.OpenRead()) {
        return Fail(m_outer.GetResult());
    }
    std::uint32_t format = 0;
    std::uint32_t type = 0;
    if (!m_outer.ReadU32BE(format) || !m_outer.ReadU32BE(type)) {
        return Fail(m_outer.GetResult());
    }
    // The check happens before Body reads anything.
    if (format != m_format || type != m_type) {
        return Fail(kResultUnknownFormat);
    }
    const std::int32_t body = Body(m_outer);
    return body != kResultOk ? Fail(body) : GetResult();
}

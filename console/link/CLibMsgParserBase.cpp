/*
 * Reassembles one library message from its frames. The offset-0 frame carries the header, whose
 * fields give the entry number, format, lock bit and packed length. Later frames are appended
 * while their offset matches the bytes received so far. At the announced length the data are
 * unpacked from 7-bit to 8-bit; any mismatch resets the state through Fail.
 */
#include "console/link/CLibMsgParserBase.h"

#include <algorithm>

namespace {

// Joins the low nibbles of count bytes, high first: 01 02 0A 03 gives 0x12A3.
std::uint32_t Nibbles(const std::uint8_t* data, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 4 | (data[i] & 0xF);
    return value;
}

} // namespace

int CLibMsgParserBase::FeedFrame(std::int32_t kind, std::int32_t offset, const std::uint8_t* data, std::int32_t length)
{
    if (data == nullptr || length < 0) return Fail();
    // A message longer than 16,384 bytes runs on into the next kind byte:
    // the offset counts on from the kind the message began with.
    const std::int64_t at = static_cast<std::int64_t>(kind - m_kind) * kOffsetSpan + offset;
    if (m_active && at > 0 && at == m_received && kind >= m_kind) {
        // A continuation frame of one byte or fewer resets the parser.
        return length > 1 ? Continue(data, length) : Fail();
    }
    if (offset == 0) return Start(kind, data, length);
    return Fail();
}

int CLibMsgParserBase::Start(std::int32_t kind, const std::uint8_t* data, std::int32_t length)
{
    (void)Fail();
    m_empty = false;
    m_locked = false;
    m_format = 0;
    if (length < libmsg::kHeaderSize) return kMismatch;
    m_kind = kind;
    m_entry = data[0] << 7 | data[1];
    m_editType = m_header == EHeader::Edit ? data[2] : -1;
    // Four 0x7F bytes where the format stands mark an empty entry, complete with no data.
    if (m_header == EHeader::Entry && data[2] == 0x7F && data[3] == 0x7F && data[4] == 0x7F && data[5] == 0x7F) {
        m_empty = true;
        return kComplete;
    }
    if (m_header == EHeader::Entry) {
        m_locked = (data[6] & 1) != 0;
        m_format = static_cast<std::uint16_t>(Nibbles(data + 2, 4));
    }
    m_packedTotal = Nibbles(data + 8, 8);
    const std::int64_t most = MaxDataFor(kind);
    if (most <= 0 || libmsg::UnpackedLength(m_packedTotal) > most) return kMismatch;
    m_packed.reserve(static_cast<std::size_t>(m_packedTotal));
    m_active = true;
    m_received = libmsg::kHeaderSize;
    return Continue(data + libmsg::kHeaderSize, length - libmsg::kHeaderSize);
}

int CLibMsgParserBase::Continue(const std::uint8_t* data, std::int32_t length)
{
    // More bytes than announced reset the parser rather than growing the buffer.
    if (static_cast<std::int64_t>(m_packed.size()) + length > m_packedTotal) return Fail();
    m_packed.insert(m_packed.end(), data, data + length);
    m_received += length;
    if (static_cast<std::int64_t>(m_packed.size()) < m_packedTotal) return kMore;
    m_data = libmsg::Unpack7to8(m_packed);
    m_packed.clear();
    m_active = false;
    return kComplete;
}

int CLibMsgParserBase::Fail()
{
    m_active = false;
    m_packed.clear();
    m_data.clear();
    m_received = 0;
    return kMismatch;
}

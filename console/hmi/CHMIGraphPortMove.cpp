// Moving pixels already drawn: a list that scrolls by fewer rows than it
// shows moves the rows it keeps instead of drawing them again.

#include "console/hmi/CHMIGraphPort.h"

#include <algorithm>
#include <cstring>

namespace {

// The rect cut to another; {} when nothing is left.
SRect16 Cut(SRect16 rect, const SRect16& by)
{
    IntersectRect16(rect, by);
    return rect.IsEmpty() ? SRect16{} : rect;
}

} // namespace

SRect16 CHMIGraphPort::MovePixels(const SRect16& rect, int dx, int dy)
{
    const int bits = m_device->BitsPerPixel();
    if (m_device->Pixels() == nullptr || bits < 8 || bits % 8 != 0) return {};
    const SRect16 limit = Cut(m_clip, m_device->Bounds());
    // Where the pixels land: their new places inside the limit whose old
    // places lie inside it too.
    SRect16 from = rect;
    OffsetRect16(from, m_origin.x, m_origin.y);
    from = Cut(from, limit);
    SRect16 to = from;
    OffsetRect16(to, dx, dy);
    to = Cut(to, limit);
    if (to.IsEmpty()) return {};
    from = to;
    OffsetRect16(from, -dx, -dy);

    if (m_maskActive) {
        // Every pixel read and written must show: a hidden one belongs to
        // whatever lies over this port.
        const auto allShown = [this](const SRect16& area) {
            if (m_maskStride == 0) return false;
            const int firstByte = area.left / 8;
            const int lastByte = (area.right - 1) / 8;
            // The bits of the first and the last byte that lie in the area.
            const unsigned firstBits = 0xFFu >> (area.left & 7);
            const unsigned lastBits = (0xFF00u >> (((area.right - 1) & 7) + 1)) & 0xFFu;
            for (int y = area.top; y < area.bottom; ++y) {
                const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * m_maskStride - m_maskBaseOffset;
                if (row + firstByte < 0 || static_cast<std::size_t>(row + lastByte) >= m_maskCapacity) return false;
                const std::uint8_t* bytes = m_mask.get() + row;
                if (firstByte == lastByte) {
                    const unsigned bits = firstBits & lastBits;
                    if ((bytes[firstByte] & bits) != bits) return false;
                    continue;
                }
                if ((bytes[firstByte] & firstBits) != firstBits || (bytes[lastByte] & lastBits) != lastBits) return false;
                unsigned all = 0xFFu;
                for (int b = firstByte + 1; b < lastByte; ++b) all &= bytes[b];
                if (all != 0xFFu) return false;
            }
            return true;
        };
        if (!allShown(from) || !allShown(to)) return {};
    }

    const std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
    const std::size_t rowBytes = static_cast<std::size_t>(to.Width()) * bytesPerPixel;
    const std::ptrdiff_t stride = m_device->Stride();
    std::uint8_t* const pixels = m_device->Pixels();
    const auto at = [&](int x, int y) {
        return pixels + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
    };
    // A move down reads the rows from the bottom, so that none is read after
    // it was written; memmove takes care of the overlap within a row.
    const int rows = to.Height();
    for (int n = 0; n < rows; ++n) {
        const int r = dy > 0 ? rows - 1 - n : n;
        std::memmove(at(to.left, to.top + r), at(from.left, from.top + r), rowBytes);
    }
    m_device->MarkDirty(to.left, to.top, to.right - 1, to.bottom - 1);
    return to;
}

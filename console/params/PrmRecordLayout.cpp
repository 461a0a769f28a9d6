/*
 * Finds the byte place of a parameter value in a record: it rejects an instance or sub-index out
 * of range, then scans the field table for the first field with that parameter and a matching or
 * absent kind tag. PortElementKind supplies the kind tag for port elements.
 */
#include "console/params/PrmRecordLayout.h"

namespace prm {

int PrmFieldOffset(const SPrmRecordLayout& layout, int param, int sub, int count, int kind, int instance,
                   int instances) noexcept
{
    if (instance < 0 || instance >= instances) {
        return -1;
    }
    if (layout.anySub) {
        sub = 0;
    } else if (sub < 0 || sub >= count) {
        return -1;
    }
    std::size_t from = 0;
    if (layout.index != nullptr && layout.index->fields == layout.fields.data() && param >= 0 &&
        param < kPrmIndexedParams) {
        const int first = layout.index->first[static_cast<std::size_t>(param)];
        if (first < 0) {
            return -1;
        }
        from = static_cast<std::size_t>(first);
    }
    for (const SPrmField& f : layout.fields.subspan(from)) {
        if (f.param != param) {
            continue;
        }
        if (f.kind >= 0 && f.kind != kind) {
            continue;
        }
        // CH EQ band 2 gain: offset 102 plus 2 × stride 8 gives 118.
        return f.offset + sub * f.stride + instance * f.instStride;
    }
    return -1;
}

int PortElementKind(const std::uint8_t* element) noexcept { return element != nullptr ? element[0] : -1; }

} // namespace prm

#pragma once

// The largest stored form of a library's entries, measured from the
// library's records: the most this program writes for that library.

class CLibData;

namespace lib {

// The stored form (what GetRaw gives) of a kind's largest entry: the header
// and the longest body of a record with a full-length name and the kind's
// extra data, over the forms its form bytes can name, padded as the store
// pads it; 0 when the kind cannot write one.
[[nodiscard]] int LargestStoredSize(CLibData& data);

// The largest stored entry of a library id (and of its factory presets, id +
// 32), measured once; 0 for an id that no library has.
[[nodiscard]] int LargestEntrySize(int libraryId);

} // namespace lib

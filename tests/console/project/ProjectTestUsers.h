/*
 * Builds, byte by byte, the USER section the reader's tests and seeds use. Table and Password make
 * the counted fields, User assembles one account from name, common record, access and preferences
 * sections, and Block wraps a common record, three accounts and an optional current user. UserWord
 * reads a 16-bit field back out of a loaded state.
 */
#pragma once

// A user block as the console writes one, for the project reader's tests
// and seeds: the common record, the guest and (when asked) the current user
// with name, scrambled password, permits and assignments.

#include "console/project/CXNPJProjUserPrm.h"
#include "tests/console/files/FilesTestSupport.h"

#include <cstring>
#include <string>

namespace test {

inline Bytes Table(const std::string& tag, const Bytes& bytes)
{
    // The payload is prefixed with its length as one byte and then a zero byte; for example, MGRP
    // {0,0,1,0} becomes {4,0,0,0,1,0}. The cast keeps only the low byte of any length over 255.
    return test::Section(tag, test::Cat({Bytes{static_cast<std::uint8_t>(bytes.size()), 0}, bytes}));
}

inline Bytes Password(std::string text, std::size_t count)
{
    // The text is padded with 'x' or cut down to count before scrambling. For example, "secret12"
    // stays as it is at count 8 but becomes "secret12xx" at count 10. The count byte precedes the
    // scrambled bytes.
    Bytes bytes(text.begin(), text.end());
    bytes.resize(count, 'x');
    project::ScramblePassword(bytes);
    return test::Cat({Bytes{static_cast<std::uint8_t>(count)}, bytes});
}

// A user as the console writes one.
inline Bytes User(std::size_t passwordCount = 8)
{
    Bytes inputPermits(15, 1);
    inputPermits[7] = 0; // record byte 81
    inputPermits[8] = 0; // record byte 78
    Bytes other(11, 1);
    other[5] = 0;
    other[6] = 1;
    const Bytes access = test::Cat({
        test::Section("PRM ", test::Cat({test::Section("CH  ", inputPermits), test::Section("OCH ", Bytes(11, 1))})),
        test::Section("CATE",
            test::Cat({Table("CH  ", Bytes(32, 1)), Table("MAIN", Bytes(3, 1)), Table("AUX ", Bytes(8, 0)),
                Table("MTX ", Bytes(4, 1)), Table("MGRP", {0, 0, 1, 0}), Table("DCA ", {0, 0, 0, 0}),
                Table("FX  ", Bytes(4, 1)), Table("GEQ ", Bytes(4, 1)), Table("XINS", Bytes(4, 1)),
                test::Section("OTH ", other)})),
        test::Section("OPE ", test::Cat({test::Section("LY16", {5, 1, 1, 1, 1, 1}), test::Section("PNL ", {1})})),
    });
    const Bytes preferences = test::Cat({
        test::Section("COM ", {0, 0, 0, 1, 0, 0, 0, 0}),
        test::Section("FDR ", test::Cat({test::U16(2), test::Section("ASGN", {3, 2}), test::Section("ASGN", {3, 8})})),
        test::Section("BTN ",
            test::Cat(
                {test::U16(2), test::Section("ASGN", {4, 3, 0, 2, 1, 0}), test::Section("ASGN", {3, 0, 0, 6, 2, 0})})),
        test::Section("CONF", {1, 1, 1}),
        test::Section("STUP", {0, 0, 0x01, 0x02, 0, 0}),
    });
    // NAME holds a length byte of 8, then "JOE" zero-padded to 8 bytes.
    return test::Section("USER",
        test::Cat({
            test::Section("NAME", Bytes{8, 'J', 'O', 'E', 0, 0, 0, 0, 0}),
            test::Section("COM ", test::Cat({Password("secret12", passwordCount), Bytes{1}, test::U32(0x01020304)})),
            test::Section("ACS ", access),
            test::Section("PREF", preferences),
        }));
}

inline Bytes Block(bool withCurrent = true, std::size_t passwordCount = 8)
{
    // The three accounts always use the default password length; only CUR takes passwordCount, so
    // a seed can vary the current user's password alone.
    Bytes payload = test::Section("COM ", {1, 2});
    for (const char* account : {"ADMN", "GST ", "LCL "}) {
        payload = test::Cat({payload, test::Section(account, User())});
    }
    if (withCurrent) {
        payload = test::Cat({payload, test::Section("CUR ", User(passwordCount))});
    }
    return test::Section("USER", payload);
}

// A 16-bit value of a loaded user record, host order.
inline std::int16_t UserWord(const project::SProjectState& state, int at)
{
    // memcpy reads the two bytes without requiring user + at to be aligned for int16_t.
    std::int16_t value = 0;
    std::memcpy(&value, state.user + at, 2);
    return value;
}

} // namespace test

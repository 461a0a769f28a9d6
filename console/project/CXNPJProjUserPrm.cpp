/*
 * Loads the project's user section into SProjUsers: a common record and four user chunks, each
 * holding a name, password, access permits and preferences. The constructor builds the whole
 * section tree once through SParts and binds each record to a converter that writes into that
 * user's byte image at fixed offsets. Every converter's Export is empty and CUserComPrm refuses to
 * write, so the tree is used for reading only. SetDefaults lays out the default users before a
 * read. Each Import then overwrites the image with what was read, bounded by parameter descriptors
 * or by the accepted byte values.
 */
#include "console/project/CXNPJProjUserPrm.h"

#include "console/files/CXNPJNamePrm.h"
#include "console/files/CXNPJTablePrm.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/SPrmDesc.h"
#include "console/project/CXNPJFieldConv.h"
#include "console/project/XNPJSectionParts.h"
#include "console/project/XNPJUserRecords.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

namespace project {

namespace {

// Offsets in one user's image: 8 password bytes at 8, the flag at 16, a 32-bit value at 20. There
// are 32 two-byte fader assignments from 126, and 126 + 32 × 2 = 190 is where the 16 four-byte key
// assignments begin.
constexpr int kPasswordSize = 8;
constexpr int kPasswordAt = 8;
constexpr int kPasswordFlagAt = 16;
constexpr int kUserValueAt = 20;
constexpr int kFaderAt = 126;
constexpr int kKeyAt = 190;
constexpr int kFaderCount = 32;
constexpr int kKeyCount = 16;

std::uint8_t* RecordOf(CXNPJPrm& section) { return static_cast<CXNPJRecordPrm&>(section).GetRecord(); }

// The value through the parameter's descriptor, clamped; bytes are signed.
void PutUserValue(std::uint8_t* user, const SXNPJUserValue& v, const std::uint8_t* record)
{
    // The value is read signed from the record: a 1-byte 0xFF gives -1. Without a descriptor the
    // value is stored raw at its width; with one it is clamped to the descriptor's range first.
    const std::int32_t value = big_endian::LoadValue(record + v.at, v.width, true);
    std::uint8_t* member = user + v.to;
    const SPrmDesc* desc = prm::UserParamDescriptor(v.param, v.element);
    if (desc == nullptr) {
        StoreHost(member, v.width, value);
        return;
    }
    SetTypedValue(desc, member, std::clamp(value, desc->minimum, desc->maximum));
}

// Defaults per record. kAllOne is 15 bytes, enough for the largest record it serves ("CH ", 15),
// and Values trims each default to its record's size.
constexpr std::uint8_t kAllOne[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr std::uint8_t kPreferenceDefaults[8] = {0, 0, 0, 1, 0, 0, 0, 0};
constexpr std::uint8_t kZero[6] = {};

using Rule = void (*)(const std::uint8_t* record, std::uint8_t* user);

// The flag at 112 is set when either byte 5 or byte 6 of the record is nonzero.
void OtherRule(const std::uint8_t* record, std::uint8_t* user) { user[112] = record[5] != 0 || record[6] != 0 ? 1 : 0; }

void PreferenceRule(const std::uint8_t* record, std::uint8_t* user)
{
    // Only exact values pass. For example, record[4] = 3 stores 0 at 261, while 1 or 2 is kept.
    user[260] = record[2] == 1 ? 1 : 0;
    user[262] = record[5] == 1 ? 1 : 0;
    user[261] = record[4] == 1 || record[4] == 2 ? record[4] : 0;
}

// A record of values, with its defaults and a rule for values that do not
// stand alone. A counted record begins with the number of values it holds.
class CUserValuesConv : public CXNPJConv {
public:
    CUserValuesConv(std::uint8_t* user, std::span<const SXNPJUserValue> values, std::span<const std::uint8_t> defaults,
        Rule rule, bool counted) noexcept
        : m_user(user), m_values(values), m_defaults(defaults), m_rule(rule), m_counted(counted)
    {}
    // The defaults span holds exactly the record's size, because Values trims it with first(size).
    void Defaults(CXNPJPrm& section) override { std::copy(m_defaults.begin(), m_defaults.end(), RecordOf(section)); }
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        // A counted record imports only as many values as its first byte says, capped at the
        // table's length. For example, a count of 3 imports the first three values and leaves the
        // rest of the image as it was.
        const std::size_t count = m_counted ? std::min<std::size_t>(record[0], m_values.size()) : m_values.size();
        for (const SXNPJUserValue& value : m_values.first(count)) {
            PutUserValue(m_user, value, record);
        }
        // The rule runs after the values, so it can overwrite bytes they set.
        if (m_rule != nullptr) {
            m_rule(record, m_user);
        }
    }

private:
    std::uint8_t* m_user;
    std::span<const SXNPJUserValue> m_values;
    std::span<const std::uint8_t> m_defaults;
    Rule m_rule;
    bool m_counted;
};

// A permit category table: one byte per element, or one for all (any set).
class CUserTableConv : public CXNPJConv {
public:
    CUserTableConv(std::uint8_t* to, bool whole) noexcept : m_to(to), m_whole(whole) {}
    void Defaults(CXNPJPrm& section) override
    {
        auto& table = static_cast<CXNPJTablePrm<char>&>(section);
        // Every element defaults to 1.
        std::fill_n(table.GetData(), table.GetLength(), char{1});
    }
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override
    {
        auto& table = static_cast<CXNPJTablePrm<char>&>(section);
        const std::span<const char> bytes(table.GetData(), table.GetLength());
        if (m_whole) {
            *m_to = std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }) ? 1 : 0;
        } else {
            std::copy(bytes.begin(), bytes.end(), m_to);
        }
    }

private:
    std::uint8_t* m_to;
    bool m_whole;
};

class CUserNameConv : public CXNPJConv {
public:
    explicit CUserNameConv(std::uint8_t* user) noexcept : m_user(user) {}
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override
    {
        auto& name = static_cast<CXNPJNamePrm&>(section);
        for (int i = 0; i < name.GetCount(); ++i) {
            const char c = name.GetData()[i];
            // NUL bytes become spaces; all GetCount bytes are written.
            m_user[i] = static_cast<std::uint8_t>(c == '\0' ? ' ' : c);
        }
    }

private:
    std::uint8_t* m_user;
};

// A fader assignment (type, number) as the console's fader number.
std::int16_t FaderAssignment(int type, int number)
{
    struct SRange {
        int type;
        int count;
        int first;
    };
    // Each range maps a type's numbers 0 to count-1 onto consecutive fader numbers. For example,
    // type 3, number 2 gives 35 + 2 = 37. Type 1, any other type, or a number out of range gives
    // -1, and so does the default record (0xFF, 0).
    constexpr SRange kRanges[] = {{0, 32, 0}, {2, 3, 32}, {3, 8, 35}, {4, 4, 43}, {5, 4, 47}};
    for (const SRange& range : kRanges) {
        if (type == range.type && number >= 0 && number < range.count) {
            return static_cast<std::int16_t>(range.first + number);
        }
    }
    return -1;
}

class CFaderAssignConv : public CXNPJConv {
public:
    explicit CFaderAssignConv(std::uint8_t* to) noexcept : m_to(to) {}
    void Defaults(CXNPJPrm& section) override
    {
        RecordOf(section)[0] = 0xFF;
        RecordOf(section)[1] = 0;
    }
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* record = RecordOf(section);
        StoreHost(m_to, 2, FaderAssignment(record[0], record[1]));
    }

private:
    std::uint8_t* m_to;
};

struct SKeyAssignment {
    int category = 0;
    int item = 0;
    int sub = 0;
};

int KeyOfGroup3(int b4, int p)
{
    switch (b4) {
    // With b4 = 2, p values 2, 3 and 6 give 13, 15 and 14. Every unlisted case falls back to 12.
    case 2: return p == 2 ? 13 : p == 3 ? 15 : p == 6 ? 14 : 12;
    case 3: return p <= 7 ? p : 12;
    case 4: return p <= 3 ? p + 8 : 12;
    case 6: return p == 0 ? 16 : 12;
    default: return 12;
    }
}

int KeyOfGroup11(int b4, int p)
{
    // The fallback here is 0, not 12. With b4 = 2, p from 0 to 2 gives 12 to 14.
    if (b4 == 3) {
        return p <= 7 ? p : 0;
    }
    if (b4 == 4 && p <= 3) {
        return p + 8;
    }
    if (b4 == 2) {
        return p >= 0 && p <= 2 ? 12 + p : 0;
    }
    return 0;
}

// The file's key assignment (group, function, p, b4, b5) as the console's
// (category, item, sub-item); every case not listed is (0, 0, 0).
SKeyAssignment KeyAssignment(int g, int f, int p, int b4, int b5)
{
    // For example, group 4, function 3, b4 = 1, p = 2 gives (4, 4, 6). Group 12, function 0, b4 =
    // 1, b5 = 1, p = 5 gives (12, 1, 5), while p = 11 drops the sub-item to 0. Group 5 keeps only
    // p's low byte as the item.
    switch (g) {
    case 1: return f <= 7 ? SKeyAssignment{1, f, f == 2 ? p : 0} : SKeyAssignment{};
    case 2: return f == 0 ? SKeyAssignment{2, 0, 0} : SKeyAssignment{};
    case 3:
        switch (f) {
        case 0: return {3, 0, KeyOfGroup3(b4, p)};
        case 1: return {3, 1, 0};
        case 2: return {3, 2, p};
        case 3: return {3, 3, 0};
        default: return {};
        }
    case 4:
        switch (f) {
        case 0: return {4, 0, p};
        case 1: return {4, 3, p};
        case 2: return {4, 1, p};
        case 3: return {4, 4, b4 == 0 ? p : b4 == 1 ? p + 4 : 0};
        case 4: return {4, 2, 0};
        default: return {};
        }
    case 5: return f == 0 ? SKeyAssignment{5, p & 0xFF, 0} : SKeyAssignment{};
    case 6: return f == 0 ? SKeyAssignment{6, 0, 0} : f == 1 ? SKeyAssignment{6, 1, p} : SKeyAssignment{};
    case 7: return f <= 1 ? SKeyAssignment{7, f, 0} : SKeyAssignment{};
    case 8: return f <= 5 ? SKeyAssignment{8, f, 0} : SKeyAssignment{};
    case 9: return f <= 3 ? SKeyAssignment{9, f, 0} : SKeyAssignment{};
    case 10: return f == 0 ? SKeyAssignment{10, b4 == 2 && p == 2 ? 1 : 0, 0} : SKeyAssignment{};
    case 11: return f == 0 ? SKeyAssignment{11, 0, KeyOfGroup11(b4, p)} : SKeyAssignment{};
    case 12:
        if (f != 0) {
            return {};
        }
        return {12, b4 == 0 ? 2 : b4 == 1 && b5 == 1 ? 1 : 0, p >= 0 && p <= 10 ? p : 0};
    case 13: return f == 0 ? SKeyAssignment{13, 0, 0} : SKeyAssignment{};
    default: return {};
    }
}

class CKeyAssignConv : public CXNPJConv {
public:
    explicit CKeyAssignConv(std::uint8_t* to) noexcept : m_to(to) {}
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* r = RecordOf(section);
        // p is a signed big-endian 16-bit value from bytes 2 and 3. Category and item are stored
        // as single bytes and the sub-item in two bytes, so each assignment fills the 4-byte
        // stride used in Preferences.
        const SKeyAssignment key = KeyAssignment(r[0], r[1], big_endian::LoadValue(r + 2, 2, true), r[4], r[5]);
        m_to[0] = static_cast<std::uint8_t>(key.category);
        m_to[1] = static_cast<std::uint8_t>(key.item);
        StoreHost(m_to + 2, 2, key.sub);
    }

private:
    std::uint8_t* m_to;
};

class CCommonConv : public CXNPJConv {
public:
    explicit CCommonConv(std::array<std::uint8_t, 2>& common) noexcept : m_common(common) {}
    void Defaults(CXNPJPrm& section) override
    {
        // These match the common bytes SetDefaults sets, {0, 0xFF}.
        RecordOf(section)[0] = 0;
        RecordOf(section)[1] = 0xFF;
    }
    void Export(CXNPJPrm& /*section*/) override {}
    void Import(CXNPJPrm& section) override
    {
        const std::uint8_t* r = RecordOf(section);
        // Byte 0 keeps only 1 or 2, and byte 1 only 1, 2 or 0xFF. Any other value becomes 0.
        m_common[0] = r[0] == 1 || r[0] == 2 ? r[0] : 0;
        m_common[1] = r[1] == 1 || r[1] == 2 || r[1] == 0xFF ? r[1] : 0;
    }

private:
    std::array<std::uint8_t, 2>& m_common;
};

// A user's "COM ": the password (count, scrambled bytes), its flag and a
// 32-bit value. At most the own 8 password bytes are taken; the rest of a
// longer one is passed over.
class CUserComPrm : public CXNPJPrm {
public:
    CUserComPrm(CXNPJPrm* parent, std::uint8_t* user) : CXNPJPrm(parent, "COM "), m_user(user) {}

    void SetDefaults() override
    {
        m_password.fill(0);
        m_taken = 0;
        m_flag = 0;
        m_value = 0;
    }
    void ImportRecord() override
    {
        // Only the bytes taken are unscrambled and copied; image bytes beyond them keep what they
        // held. The buffer is then zeroed so that no password bytes stay in the section.
        ScramblePassword(std::span<std::uint8_t>(m_password.data(), m_taken));
        std::copy_n(m_password.begin(), m_taken, m_user + kPasswordAt);
        m_user[kPasswordFlagAt] = m_flag != 0 ? 1 : 0;
        StoreHost(m_user + kUserValueAt, 4, static_cast<std::int32_t>(m_value));
        m_password.fill(0);
    }
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override
    {
        std::uint8_t count = 0;
        if (!chunk.ReadU8(count)) {
            return chunk.GetResult();
        }
        // For example, a count of 10 reads 8 bytes and skips 2, and the flag and value follow. Any
        // short read returns the chunk's result.
        m_taken = std::min<std::size_t>(count, kPasswordSize);
        const auto taken = static_cast<std::int32_t>(m_taken);
        if ((taken > 0 && chunk.ReadExact(m_password.data(), taken) != taken)
            || (count > taken && !chunk.Skip(count - taken)) || !chunk.ReadU8(m_flag) || !chunk.ReadU32BE(m_value)) {
            return chunk.GetResult();
        }
        return kReadDone;
    }
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& /*chunk*/) override { return false; }

private:
    std::uint8_t* m_user;
    std::array<std::uint8_t, kPasswordSize> m_password{};
    std::size_t m_taken = 0;
    std::uint8_t m_flag = 0;
    std::uint32_t m_value = 0;
};

// Of the user sections only "USER", "OPE ", "LY16" and "PNL " accept no
// file version: the absence of the others is judged by the file's creator.
using CRecord = CXNPJRecordPrm;
using CContainer = CXNPJContainerPrm;
using CTable = CXNPJTablePrm<char>;
using COptionalRecord = CXNPJNoVersion<CXNPJRecordPrm>;

// The kinds of the four users: plain chunk tag, default name, administrator.
struct SUserKind {
    const char* tag;
    const char* name;
    int admin;
};
// The order matches the index into users.users used by the constructor and SetDefaults.
constexpr std::array<SUserKind, kUserCount> kUserKinds = {{
    {"ADMN", "ADMIN", 1},
    {"GST ", "GUEST", 0},
    {"LCL ", "USER", -1},
    {"CUR ", "USER", -1},
}};

} // namespace

void ScramblePassword(std::span<std::uint8_t> bytes) noexcept
{
    // Each byte's bits in reverse order: a permutation that undoes itself,
    // byte by byte, so any stored length reads the bytes it holds.
    for (std::uint8_t& byte : bytes) {
        // The bits are reversed: 0x01 becomes 0x80, and 0x06 (00000110) becomes 0x60 (01100000).
        // Applying it twice gives back the byte.
        std::uint8_t reversed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            reversed = static_cast<std::uint8_t>(reversed | (((byte >> bit) & 1u) << (7 - bit)));
        }
        byte = reversed;
    }
}

struct CXNPJConvProjUserPrm::SParts : CXNPJSectionOwner {
    // One user section "USER" inside its plain chunk.
    CXNPJPrm& User(CXNPJPrm* parent, std::uint8_t* user)
    {
        // The children go in as name (8 characters), "COM ", "ACS ", then "PREF".
        auto& section = Make<CContainer>(parent, "USER");
        auto& name = Make<CXNPJNamePrm>(&section, std::uint8_t{8});
        Bind<CUserNameConv>(name, user);
        section.AddChild(name);
        section.AddChild(Make<CUserComPrm>(&section, user));
        section.AddChild(Access(&section, user));
        section.AddChild(Preferences(&section, user));
        return section;
    }

    template <typename TRecord = CRecord>
    CXNPJPrm& Values(CXNPJPrm* parent, const char* tag, std::uint32_t size, std::uint8_t* user,
        std::span<const SXNPJUserValue> values, std::span<const std::uint8_t> defaults, Rule rule = nullptr,
        bool counted = false)
    {
        auto& record = Make<TRecord>(parent, tag, size);
        // defaults must hold at least size bytes for first(size).
        Bind<CUserValuesConv>(record, user, values, defaults.first(size), rule, counted);
        return record;
    }

    CXNPJPrm& Access(CXNPJPrm* parent, std::uint8_t* user)
    {
        auto& access = Make<CContainer>(parent, "ACS ");
        auto& permits = Make<CContainer>(&access, "PRM ");
        permits.AddChild(Values(&permits, "CH  ", 15, user, UserInputPermits(), kAllOne));
        permits.AddChild(Values(&permits, "OCH ", 11, user, UserOutputPermits(), kAllOne));
        auto& categories = Make<CContainer>(&access, "CATE");
        for (const SXNPJUserCategory& category : UserCategories()) {
            // The table takes its length before its tag, unlike the records made by Values.
            auto& table = Make<CTable>(&categories, category.length, category.tag);
            Bind<CUserTableConv>(table, user + category.to, category.whole);
            categories.AddChild(table);
        }
        categories.AddChild(Values(&categories, "OTH ", 11, user, UserOtherPermits(), kAllOne, &OtherRule));
        // "OPE " and its two records accept no file version. Only "LY16" is counted.
        auto& operation = Make<CXNPJNoVersion<CContainer>>(&access, "OPE ");
        operation.AddChild(
            Values<COptionalRecord>(&operation, "LY16", 6, user, UserLayerPermits(), kAllOne, nullptr, true));
        operation.AddChild(Values<COptionalRecord>(&operation, "PNL ", 1, user, UserPanelPermit(), kAllOne));
        access.AddChild(permits);
        access.AddChild(categories);
        access.AddChild(operation);
        return access;
    }

    CXNPJPrm& Preferences(CXNPJPrm* parent, std::uint8_t* user)
    {
        auto& preferences = Make<CContainer>(parent, "PREF");
        preferences.AddChild(
            Values(&preferences, "COM ", 8, user, UserPreferences(), kPreferenceDefaults, &PreferenceRule));
        auto& faders = Make<CXNPJItemListPrm>(&preferences, "FDR ", "ASGN");
        // 32 "ASGN" items at a 2-byte stride into the fader block, then 16 at a 4-byte stride into
        // the key block.
        for (int i = 0; i < kFaderCount; ++i) {
            auto& item = Make<CRecord>(&faders, "ASGN", std::uint32_t{2});
            Bind<CFaderAssignConv>(item, user + kFaderAt + 2 * i);
            faders.AddItem(item);
        }
        auto& keys = Make<CXNPJItemListPrm>(&preferences, "BTN ", "ASGN");
        for (int i = 0; i < kKeyCount; ++i) {
            auto& item = Make<CRecord>(&keys, "ASGN", std::uint32_t{6});
            Bind<CKeyAssignConv>(item, user + kKeyAt + 4 * i);
            keys.AddItem(item);
        }
        preferences.AddChild(faders);
        preferences.AddChild(keys);
        preferences.AddChild(Values(&preferences, "CONF", 3, user, UserConfiguration(), kAllOne));
        preferences.AddChild(Values(&preferences, "STUP", 6, user, UserStartUp(), kZero));
        return preferences;
    }
};

CXNPJConvProjUserPrm::CXNPJConvProjUserPrm(CXNPJPrm* parent, SProjUsers& users)
    : CXNPJContainerPrm(parent, "USER"), m_users(users), m_parts(std::make_unique<SParts>())
{
    SParts& p = *m_parts;
    // The common record comes first, then one chunk per user kind, where the i-th kind feeds
    // users.users[i].
    auto& common = p.Make<CRecord>(this, "COM ", std::uint32_t{2});
    p.Bind<CCommonConv>(common, users.common);
    AddChild(common);
    for (std::size_t i = 0; i < kUserKinds.size(); ++i) {
        auto& chunk = p.Make<CContainer>(this, kUserKinds[i].tag);
        chunk.AddChild(p.User(&chunk, users.users[i].data()));
        AddChild(chunk);
    }
}

CXNPJConvProjUserPrm::~CXNPJConvProjUserPrm() = default;

void CXNPJConvProjUserPrm::SetDefaults()
{
    // The default users depend on the tables alone: laid out once and
    // copied for every read.
    static const auto defaults = [] {
        decltype(SProjUsers::users) laid{};
        for (std::size_t i = 0; i < kUserKinds.size(); ++i) {
            (void)ApplyUserImageMode(laid[i].data(), 0, kUserKinds[i].name, kUserKinds[i].admin);
        }
        return laid;
    }();
    m_read = false;
    m_users.users = defaults;
    m_users.common = {0, 0xFF};
}

} // namespace project

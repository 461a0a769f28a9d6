#pragma once

// The library message parsers the link's three parser slots hold: filled on
// the MIDI input thread, handed to the main thread complete, applied there.

#include "app/bridge/EmuConsoleServices.h"
#include "console/link/CLibMsgParserBase.h"

class CEmuUnitStores;
class CLinkLibraryAccess;

// A parser over one reassembly core: the frames go to the core, the kind
// and entry come from its header.
template <class TCore>
class CLibFramedParser : public CEmuMsgParser {
public:
    [[nodiscard]] int Feed(std::int32_t part, std::int32_t offset, const std::uint8_t* data, std::int32_t length) override
    {
        return m_core.FeedFrame(part & 0x7F, offset, data, length);
    }
    [[nodiscard]] std::int32_t GetLibKind() const override { return m_core.Kind(); }
    [[nodiscard]] std::int32_t GetEntry() const override { return m_core.EntryNumber(); }
    [[nodiscard]] const TCore& Core() const noexcept { return m_core; }

protected:
    TCore m_core;
};

// A library entry (area 0x20): stored in the library of its kind.
class CLibMsgParser : public CLibFramedParser<CLibEntryParserCore> {
public:
    explicit CLibMsgParser(CLinkLibraryAccess* libraries) noexcept : m_libraries(libraries) {}
    void Apply() override;

private:
    CLinkLibraryAccess* m_libraries;
};

// A library edit (area 0x23): the operation it names on the library's
// manager, with the console's origin, so that it is not echoed back. The
// edits of the current mix and the racks are not library edits and are
// ignored.
class CLibEditMsgParser : public CLibFramedParser<CLibEditParserCore> {
public:
    void Apply() override;
    [[nodiscard]] int Result() const noexcept { return m_result; }

private:
    int m_result = 0;
};

// A ZIRA unit list (area 0x30, kind = port << 6 | model code).
class CZiraUnitListMsgParser : public CLibFramedParser<CUnitListParserCore> {
public:
    explicit CZiraUnitListMsgParser(CEmuUnitStores* units) noexcept : m_units(units) {}
    void Apply() override;

private:
    CEmuUnitStores* m_units;
};

// A KP-9 library message (port, 0x10 | type) from one unit.
class CZKT09LibMsgParser : public CLibFramedParser<CUnitLibParserCore> {
public:
    CZKT09LibMsgParser(std::int32_t port, std::int32_t unit) noexcept : m_port(port), m_unit(unit) {}
    // To the personal-mixer model, as the unit's own data.
    void Apply() override;
    [[nodiscard]] std::int32_t GetLibKind() const override { return m_core.Kind() & 0x0F; }

private:
    std::int32_t m_port;
    std::int32_t m_unit;
};

// A KP-9 reply (port, 0x20 | type): one frame of entry hi, entry lo, result.
class CZKT09LibReplyMsgParser : public CEmuMsgParser {
public:
    CZKT09LibReplyMsgParser(std::int32_t port, std::int32_t unit) noexcept : m_port(port), m_unit(unit) {}
    [[nodiscard]] int Feed(std::int32_t part, std::int32_t offset, const std::uint8_t* data, std::int32_t length) override;
    // To the personal-mixer model.
    void Apply() override;
    [[nodiscard]] std::int32_t GetLibKind() const override { return m_type; }
    [[nodiscard]] std::int32_t GetEntry() const override { return m_entry; }
    [[nodiscard]] std::int32_t Result() const noexcept { return m_result; }

private:
    std::int32_t m_port;
    std::int32_t m_unit;
    std::int32_t m_type = -1;
    std::int32_t m_entry = -1;
    std::int32_t m_result = -1;
};

/*
 * Moves the two ZIRA port blocks to and from the "ZIRA" section tree. Each port gets its own INFO,
 * DEV, COM and SLOT sections, built once in the constructor. Converters copy bytes between the
 * section records and the port block on Export and Import. Reading first peeks at the payload to
 * choose between the container's normal read and the older layout, where each PORT chunk is read
 * straight into its port's device section.
 */
#include "console/project/CXNPJProjZiraPrm.h"

#include "console/files/CXNPJDataStreamChunk.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstring>

namespace project {

namespace {

// Module code i is written as kSlotFileCodes[i].
constexpr std::array<std::uint8_t, 6> kSlotFileCodes = {1, 2, 3, 0, 4, 5};
// Models 0 to 5 are the file's models; any other model code is stored and read as 255.
constexpr std::uint8_t kFileModelCount = 6;
constexpr std::uint8_t kFileModelNone = 255;
// A SLOT file code missing from kSlotFileCodes is read as this module code.
constexpr std::uint8_t kUnknownModule = 0;

// Precondition: the section is a record section, since the cast is static.
std::uint8_t* RecordOf(CXNPJPrm& section) { return static_cast<CXNPJRecordPrm&>(section).GetRecord(); }

std::uint8_t FileModel(std::uint8_t model) { return model < kFileModelCount ? model : kFileModelNone; }

} // namespace

// ---- "COM " ---------------------------------------------------------------------

void CXNPJZiraComConv::Defaults(CXNPJPrm& section) { RecordOf(section)[0] = kFileModelNone; }

void CXNPJZiraComConv::Export(CXNPJPrm& section)
{
    std::uint8_t* record = RecordOf(section);
    // The model is clamped on the way out as well as in, so a block holding model 9 writes 255.
    record[0] = FileModel(m_block.model);
    record[1] = m_block.inputs;
    record[2] = m_block.outputs;
    record[3] = m_block.named;
    // The name's bytes as the block holds them: the four words are never
    // turned, on any host.
    std::memcpy(record + 4, m_block.name.data(), m_block.name.size());
}

void CXNPJZiraComConv::Import(CXNPJPrm& section)
{
    const std::uint8_t* record = RecordOf(section);
    m_block.model = FileModel(record[0]);
    m_block.inputs = record[1];
    m_block.outputs = record[2];
    m_block.named = record[3];
    // Copies exactly the block's name size from offset 4, byte for byte, so the record holds 4
    // header bytes plus the name: 20 bytes with a 16-byte name.
    std::memcpy(m_block.name.data(), record + 4, m_block.name.size());
}

// ---- "SLOT" ---------------------------------------------------------------------

std::uint8_t CXNPJZiraSlotConv::FileCode(std::uint8_t module) noexcept
{
    // Codes without a file form are written as an empty slot's code.
    return module < kSlotFileCodes.size() ? kSlotFileCodes[module] : kSlotFileCodes[kZiraSlotEmpty];
}

// The inverse of FileCode, found by searching the table: file 0 gives module 3, file 4 gives
// module 4, and file 7 gives module 0.
std::uint8_t CXNPJZiraSlotConv::ModuleCode(std::uint8_t file) noexcept
{
    const auto found = std::find(kSlotFileCodes.begin(), kSlotFileCodes.end(), file);
    return found != kSlotFileCodes.end() ? static_cast<std::uint8_t>(found - kSlotFileCodes.begin()) : kUnknownModule;
}

void CXNPJZiraSlotConv::Export(CXNPJPrm& section)
{
    auto& table = static_cast<CXNPJTablePrm<char>&>(section);
    // Copies at most kZiraSlotCount slots, and fewer when the table is shorter.
    for (int i = 0; i < kZiraSlotCount && i < table.GetLength(); ++i) {
        table.GetData()[i] = static_cast<char>(FileCode(m_block.slots[static_cast<std::size_t>(i)]));
    }
}

void CXNPJZiraSlotConv::Import(CXNPJPrm& section)
{
    auto& table = static_cast<CXNPJTablePrm<char>&>(section);
    // A table shorter than kZiraSlotCount leaves the remaining slots of the block as they were.
    for (int i = 0; i < kZiraSlotCount && i < table.GetLength(); ++i) {
        m_block.slots[static_cast<std::size_t>(i)] = ModuleCode(static_cast<std::uint8_t>(table.GetData()[i]));
    }
}

// ---- the section ------------------------------------------------------------------

// One port: "INFO" { "DEV " { "COM ", "SLOT" } } over its port block.
struct CXNPJProjZiraPrm::SPort {
    // Members are built in declaration order, so info exists before device points at it, and
    // device exists before com and slot; the converters are attached in the body, once every
    // member is built.
    SPort(CXNPJPrm* list, SZiraPortBlock& block)
        : info(list, "INFO"), device(&info, "DEV "), com(&device, "COM ", CXNPJZiraComConv::kRecordSize),
          slot(&device, kZiraSlotCount, "SLOT"), comConv(block), slotConv(block)
    {
        info.AddChild(device);
        device.AddChild(com);
        device.AddChild(slot);
        com.SetConverter(&comConv);
        slot.SetConverter(&slotConv);
    }

    CXNPJContainerPrm info;
    CXNPJContainerPrm device;
    CXNPJRecordPrm com;
    CXNPJTablePrm<char> slot;
    CXNPJZiraComConv comConv;
    CXNPJZiraSlotConv slotConv;
};

CXNPJProjZiraPrm::CXNPJProjZiraPrm(
    CXNPJPrm* parent, SZiraPortBlock& portA, SZiraPortBlock& portB, std::uint8_t configByte)
    : CXNPJContainerPrm(parent, "ZIRA"), m_conf(this, configByte),
      m_ports(this, "PORT", "INFO", EXNPJPattern::kCountedTable)
{
    // Each port's sections live on the heap, so their addresses stay fixed once they are
    // registered with m_ports and with each other.
    m_port[0] = std::make_unique<SPort>(&m_ports, portA);
    m_port[1] = std::make_unique<SPort>(&m_ports, portB);
    for (const auto& port : m_port) {
        m_ports.AddItem(port->info);
    }
    // CONF is added before the port list.
    AddChild(m_conf);
    AddChild(m_ports);
}

// Defined here, where SPort is complete, because std::unique_ptr needs the complete type to
// destroy it.
CXNPJProjZiraPrm::~CXNPJProjZiraPrm() = default;

std::int32_t CXNPJProjZiraPrm::ReadPayload(CXNPJDataStreamChunk& chunk)
{
    // The six bytes are only peeked: the result is cleared and the stream returns to the mark, so
    // either read path starts at the payload's first byte.
    chunk.SetMark();
    std::uint8_t head[6] = {};
    const std::int32_t n = chunk.ReadExact(head, sizeof(head));
    (void)chunk.ClearResult();
    chunk.SeekToMark();
    // A payload too short for a count gets 0xFFFF, which is not 0, so it goes on to the normal
    // read.
    const std::uint16_t count = n >= 2 ? big_endian::Load16(head) : std::uint16_t{0xFFFF};
    if (count == 0) {
        return kReadDone;
    }
    // Bytes 00 02 followed by the text PORT give count 2 and the older layout; Skip(2) steps past
    // the count so that layout starts at the first PORT chunk, and if the skip fails the normal
    // read is used.
    if (n == sizeof(head) && std::memcmp(head + 2, "PORT", 4) == 0 && chunk.Skip(2)) {
        return ReadOlderLayout(chunk, count);
    }
    return CXNPJContainerPrm::ReadPayload(chunk);
}

std::int32_t CXNPJProjZiraPrm::ReadOlderLayout(CXNPJDataStreamChunk& zira, std::uint16_t count)
{
    // At most two ports are read: a count of 5 reads ports A and B.
    const int ports = std::min<int>(count, kPortCount);
    for (int i = 0; i < ports; ++i) {
        CXNPJDataStreamChunk port(zira, "PORT");
        // A PORT chunk that cannot be opened stops the read; damage is reported as damage,
        // anything else as absent, and later ports are not read.
        if (!port.OpenRead()) {
            return port.IsDamaged() ? std::int32_t{CExceptionResult::kResultDamaged} : std::int32_t{kReadAbsent};
        }
        port.SetMark();
        // The chunk is read into the port's device section, because the older layout has no INFO
        // level.
        const std::int32_t result = ReadChild(&m_port[static_cast<std::size_t>(i)]->device, port);
        if (result != kReadDone) {
            return result;
        }
    }
    return kReadDone;
}

} // namespace project

#pragma once

#include "framework/LDataStream.h"

#include <cstdint>
#include <memory>

class LVariData;
class LMidiSysExSendBuffer;

// A typed MIDI message with its time stamp (0 = now) and channel (0..15).
class LMidiPacket {
public:
    LMidiPacket(uint64_t timeStamp, int channel) noexcept;
    virtual ~LMidiPacket() = default;

    [[nodiscard]] uint64_t GetTimeStamp() const noexcept { return m_timeStamp; }
    [[nodiscard]] uint8_t GetChannel() const noexcept { return m_channel; }

private:
    uint64_t m_timeStamp;
    uint8_t m_channel;
};

// "None" of an 8-bit velocity or bank.
inline constexpr uint8_t kMidiValueNone = 255;

// Parameter parts of the channel messages; every value is clamped on entry.
class LMidiPacketPrm {
protected:
    static uint8_t Clamp7(int value) noexcept;
    static uint8_t Clamp7OrNone(int value) noexcept;  // negative: none
};

class LMidiPacketPrmNote : public LMidiPacketPrm {
public:
    LMidiPacketPrmNote(int key, int velocity) noexcept : m_key(Clamp7(key)), m_velocity(Clamp7OrNone(velocity)) {}
    [[nodiscard]] uint8_t GetKey() const noexcept { return m_key; }
    [[nodiscard]] uint8_t GetVelocity() const noexcept { return m_velocity; }

protected:
    uint8_t m_key;
    uint8_t m_velocity;
};

class LMidiPacketPrmPAF : public LMidiPacketPrm {
public:
    LMidiPacketPrmPAF(int key, int pressure) noexcept : m_key(Clamp7(key)), m_pressure(Clamp7(pressure)) {}
    [[nodiscard]] uint8_t GetKey() const noexcept { return m_key; }
    [[nodiscard]] uint8_t GetPressure() const noexcept { return m_pressure; }

private:
    uint8_t m_key;
    uint8_t m_pressure;
};

class LMidiPacketPrmCCHG : public LMidiPacketPrm {
public:
    LMidiPacketPrmCCHG(int number, int value) noexcept : m_number(Clamp7(number)), m_value(Clamp7(value)) {}
    [[nodiscard]] uint8_t GetNumber() const noexcept { return m_number; }
    [[nodiscard]] uint8_t GetValue() const noexcept { return m_value; }

private:
    uint8_t m_number;
    uint8_t m_value;
};

class LMidiPacketPrmPCHG : public LMidiPacketPrm {
public:
    LMidiPacketPrmPCHG(int program, int bankMSB, int bankLSB) noexcept
        : m_program(Clamp7(program)), m_bankMSB(Clamp7OrNone(bankMSB)), m_bankLSB(Clamp7OrNone(bankLSB))
    {
    }
    [[nodiscard]] uint8_t GetProgram() const noexcept { return m_program; }
    [[nodiscard]] uint8_t GetBankMSB() const noexcept { return m_bankMSB; }
    [[nodiscard]] uint8_t GetBankLSB() const noexcept { return m_bankLSB; }

private:
    uint8_t m_program;
    uint8_t m_bankMSB;
    uint8_t m_bankLSB;
};

class LMidiPacketPrmCAF : public LMidiPacketPrm {
public:
    explicit LMidiPacketPrmCAF(int pressure) noexcept : m_pressure(Clamp7(pressure)) {}
    [[nodiscard]] uint8_t GetPressure() const noexcept { return m_pressure; }

private:
    uint8_t m_pressure;
};

class LMidiPacketPrmBender : public LMidiPacketPrm {
public:
    explicit LMidiPacketPrmBender(int value) noexcept;
    [[nodiscard]] int16_t GetValue() const noexcept { return m_value; }

private:
    int16_t m_value;
};

class LMidiPacketNote : public LMidiPacket, public LMidiPacketPrmNote {
public:
    LMidiPacketNote(uint64_t timeStamp, int channel, int key, int velocity) noexcept
        : LMidiPacket(timeStamp, channel), LMidiPacketPrmNote(key, velocity)
    {
    }
};

class LMidiPacketNoteOff : public LMidiPacketNote {
public:
    using LMidiPacketNote::LMidiPacketNote;
};

class LMidiPacketNoteOn : public LMidiPacketNote {
public:
    // A note on always has a velocity of 1 to 127.
    LMidiPacketNoteOn(uint64_t timeStamp, int channel, int key, int velocity) noexcept;
};

class LMidiPacketPAF : public LMidiPacket, public LMidiPacketPrmPAF {
public:
    LMidiPacketPAF(uint64_t timeStamp, int channel, int key, int pressure) noexcept
        : LMidiPacket(timeStamp, channel), LMidiPacketPrmPAF(key, pressure)
    {
    }
};

class LMidiPacketCCHG : public LMidiPacket, public LMidiPacketPrmCCHG {
public:
    LMidiPacketCCHG(uint64_t timeStamp, int channel, int number, int value) noexcept
        : LMidiPacket(timeStamp, channel), LMidiPacketPrmCCHG(number, value)
    {
    }
};

class LMidiPacketPCHG : public LMidiPacket, public LMidiPacketPrmPCHG {
public:
    LMidiPacketPCHG(uint64_t timeStamp, int channel, int program, int bankMSB = -1, int bankLSB = -1) noexcept
        : LMidiPacket(timeStamp, channel), LMidiPacketPrmPCHG(program, bankMSB, bankLSB)
    {
    }
};

class LMidiPacketCAF : public LMidiPacket, public LMidiPacketPrmCAF {
public:
    LMidiPacketCAF(uint64_t timeStamp, int channel, int pressure) noexcept
        : LMidiPacket(timeStamp, channel), LMidiPacketPrmCAF(pressure)
    {
    }
};

class LMidiPacketBender : public LMidiPacket, public LMidiPacketPrmBender {
public:
    LMidiPacketBender(uint64_t timeStamp, int channel, int value) noexcept
        : LMidiPacket(timeStamp, channel), LMidiPacketPrmBender(value)
    {
    }
};

// A system-exclusive message: a reader stream over its body (the bytes
// between F0 and F7), owned by the packet; the body itself is not copied, so
// it must outlive the packet.
class LMidiPacketSysEx : public LMidiPacket {
public:
    explicit LMidiPacketSysEx(const LVariData& body, uint64_t timeStamp = 0);
    LMidiPacketSysEx(const void* bytes, uint32_t length, uint64_t timeStamp = 0);
    ~LMidiPacketSysEx() override;

    // A new send buffer holding F0, the body and F7 with this time stamp.
    [[nodiscard]] virtual std::unique_ptr<LMidiSysExSendBuffer> CreateSendBuffer();

    [[nodiscard]] LDataStream& GetStream() noexcept { return *m_stream; }
    // Appends the whole body to the buffer (a handler copies what it keeps).
    bool CopyBody(LVariData& out);

private:
    std::unique_ptr<LDataStream> m_stream;
};

// The same message sent with confirmation: the send waits until the whole
// message has left.
class LMidiPacketSysExWaitTx : public LMidiPacketSysEx {
public:
    using LMidiPacketSysEx::LMidiPacketSysEx;
    [[nodiscard]] std::unique_ptr<LMidiSysExSendBuffer> CreateSendBuffer() override;
};

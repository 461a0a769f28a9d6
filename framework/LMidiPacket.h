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

    [[nodiscard]] uint64_t GetTimeStamp() const noexcept { return mTimeStamp; }
    [[nodiscard]] uint8_t GetChannel() const noexcept { return mChannel; }

private:
    uint64_t mTimeStamp;
    uint8_t mChannel;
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
    LMidiPacketPrmNote(int key, int velocity) noexcept : mKey(Clamp7(key)), mVelocity(Clamp7OrNone(velocity)) {}
    [[nodiscard]] uint8_t GetKey() const noexcept { return mKey; }
    [[nodiscard]] uint8_t GetVelocity() const noexcept { return mVelocity; }

protected:
    uint8_t mKey;
    uint8_t mVelocity;
};

class LMidiPacketPrmPAF : public LMidiPacketPrm {
public:
    LMidiPacketPrmPAF(int key, int pressure) noexcept : mKey(Clamp7(key)), mPressure(Clamp7(pressure)) {}
    [[nodiscard]] uint8_t GetKey() const noexcept { return mKey; }
    [[nodiscard]] uint8_t GetPressure() const noexcept { return mPressure; }

private:
    uint8_t mKey;
    uint8_t mPressure;
};

class LMidiPacketPrmCCHG : public LMidiPacketPrm {
public:
    LMidiPacketPrmCCHG(int number, int value) noexcept : mNumber(Clamp7(number)), mValue(Clamp7(value)) {}
    [[nodiscard]] uint8_t GetNumber() const noexcept { return mNumber; }
    [[nodiscard]] uint8_t GetValue() const noexcept { return mValue; }

private:
    uint8_t mNumber;
    uint8_t mValue;
};

class LMidiPacketPrmPCHG : public LMidiPacketPrm {
public:
    LMidiPacketPrmPCHG(int program, int bankMSB, int bankLSB) noexcept
        : mProgram(Clamp7(program)), mBankMSB(Clamp7OrNone(bankMSB)), mBankLSB(Clamp7OrNone(bankLSB))
    {
    }
    [[nodiscard]] uint8_t GetProgram() const noexcept { return mProgram; }
    [[nodiscard]] uint8_t GetBankMSB() const noexcept { return mBankMSB; }
    [[nodiscard]] uint8_t GetBankLSB() const noexcept { return mBankLSB; }

private:
    uint8_t mProgram;
    uint8_t mBankMSB;
    uint8_t mBankLSB;
};

class LMidiPacketPrmCAF : public LMidiPacketPrm {
public:
    explicit LMidiPacketPrmCAF(int pressure) noexcept : mPressure(Clamp7(pressure)) {}
    [[nodiscard]] uint8_t GetPressure() const noexcept { return mPressure; }

private:
    uint8_t mPressure;
};

class LMidiPacketPrmBender : public LMidiPacketPrm {
public:
    explicit LMidiPacketPrmBender(int value) noexcept;
    [[nodiscard]] int16_t GetValue() const noexcept { return mValue; }

private:
    int16_t mValue;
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

    [[nodiscard]] LDataStream& GetStream() noexcept { return *mStream; }
    // Appends the whole body to the buffer (a handler copies what it keeps).
    bool CopyBody(LVariData& out);

    // True when a status byte other than F7 ended the message: the body is
    // delivered as MIDI has it, but a receiver that needs whole messages
    // (the console link) can refuse it.
    [[nodiscard]] bool IsCutOff() const noexcept { return mCutOff; }
    void SetCutOff(bool cutOff) noexcept { mCutOff = cutOff; }

private:
    std::unique_ptr<LDataStream> mStream;
    bool mCutOff = false;
};

// The same message sent with confirmation: the send waits until the whole
// message has left.
class LMidiPacketSysExWaitTx : public LMidiPacketSysEx {
public:
    using LMidiPacketSysEx::LMidiPacketSysEx;
    [[nodiscard]] std::unique_ptr<LMidiSysExSendBuffer> CreateSendBuffer() override;
};

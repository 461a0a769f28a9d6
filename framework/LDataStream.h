#pragma once

#include <cstdint>

class LVariData;

// Result word shared by the desktop streams: 0 success, -1 short read,
// -2 short write. A failure stays until cleared, so a caller may chain reads
// and test once.
class LDataStreamResult {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kShortRead = -1;
    static constexpr int32_t kShortWrite = -2;

protected:
    int32_t m_result = kSuccess;
};

// Read-only byte stream of the desktop side. No desktop stream writes: every
// write of more than 0 bytes fails with -2.
class LDataStream : public LDataStreamResult {
public:
    LDataStream() = default;
    LDataStream(const LDataStream&) = delete;
    LDataStream& operator=(const LDataStream&) = delete;
    virtual ~LDataStream();

    [[nodiscard]] virtual bool IsSuccess() const;
    [[nodiscard]] virtual bool IsFailure() const;
    [[nodiscard]] virtual int32_t GetResult() const;
    virtual bool SetResult(int32_t code);
    virtual bool ClearResult();
    [[nodiscard]] virtual bool OpenRead() = 0;
    virtual void Close();
    [[nodiscard]] virtual uint32_t GetSize() const = 0;
    [[nodiscard]] virtual uint32_t Read(void* buffer, uint32_t n) = 0;
    virtual bool ReadAll(void* buffer, uint32_t n);
    [[nodiscard]] virtual bool OpenWrite();
    virtual bool WriteString(const char* text);
    [[nodiscard]] virtual uint32_t Write(const void* buffer, uint32_t n);
    virtual bool WriteAll(const void* buffer, uint32_t n);
    virtual bool SeekTo(uint32_t position) = 0;
    virtual bool Skip(int32_t delta) = 0;
    virtual bool EndWrite();
};

// Stream over a raw table of bytes, optionally limited in size (0: no limit).
class LDataStreamTable : public LDataStream {
public:
    LDataStreamTable(const void* start, uint32_t sizeLimit);

    bool OpenRead() override;
    uint32_t GetSize() const override;
    uint32_t Read(void* buffer, uint32_t n) override;
    bool SeekTo(uint32_t position) override;
    bool Skip(int32_t delta) override;

    [[nodiscard]] uint32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] const uint8_t* GetStart() const noexcept { return m_start; }
    [[nodiscard]] const uint8_t* GetCurrent() const noexcept { return m_start == nullptr ? nullptr : m_start + m_position; }

private:
    const uint8_t* m_start;
    uint32_t m_position = 0;
    uint32_t m_sizeLimit;
};

// Stream over a compiled-in pane script: a start address and no limit.
class LDataStreamScript : public LDataStreamTable {
public:
    explicit LDataStreamScript(const void* start) : LDataStreamTable(start, 0) {}
};

// Stream over an LVariData's content (the buffer is not owned).
class LDataStreamVariData : public LDataStream {
public:
    explicit LDataStreamVariData(const LVariData& data) : m_data(data) {}

    bool OpenRead() override;
    uint32_t GetSize() const override;
    uint32_t Read(void* buffer, uint32_t n) override;
    bool SeekTo(uint32_t position) override;
    bool Skip(int32_t delta) override;

    [[nodiscard]] uint32_t GetPosition() const noexcept { return m_position; }

private:
    const LVariData& m_data;
    uint32_t m_position = 0;
};

// Stream of nothing: reads yield zeros and count 0, seeks always succeed.
class LDataStreamNull : public LDataStream {
public:
    bool OpenRead() override;
    uint32_t GetSize() const override;
    uint32_t Read(void* buffer, uint32_t n) override;
    bool SeekTo(uint32_t position) override;
    bool Skip(int32_t delta) override;
};

// The one null stream of the run.
[[nodiscard]] LDataStreamNull& SharedNullStream();

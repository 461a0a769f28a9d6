#pragma once

#include <cstdint>

// Error state carried by the console's streams and commands instead of
// exceptions: a signed result code, 0 for success, kept until cleared, so a
// chain of operations needs one check at its end.
class CExceptionResult {
public:
    // Result codes of the streams.
    enum : std::int32_t {
        kResultOk = 0,
        kResultShortRead = -1,
        kResultShortWrite = -2,
        // A data file whose framing contradicts itself (a chunk that runs
        // past its parent or the stream): the read must end, not go on.
        kResultDamaged = -3,
    };

    CExceptionResult() noexcept = default;
    CExceptionResult(const CExceptionResult&) = default;
    CExceptionResult& operator=(const CExceptionResult&) = default;
    virtual ~CExceptionResult() = default;

    [[nodiscard]] virtual bool IsSuccess() const { return GetResult() == kResultOk; }
    [[nodiscard]] virtual bool IsFailure() const { return GetResult() != kResultOk; }
    [[nodiscard]] virtual std::int32_t GetResult() const { return m_result; }
    // Stores the code and answers IsSuccess afterwards.
    virtual bool SetResult(std::int32_t code)
    {
        m_result = code;
        return IsSuccess();
    }
    virtual bool ClearResult() { return SetResult(kResultOk); }

private:
    std::int32_t m_result = kResultOk;
};

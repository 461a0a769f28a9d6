#pragma once

// File commands: one object per load or save, run once through Execute,
// with an error code as result (0 success).

#include "console/runtime/CDataStream.h"
#include "console/runtime/CExceptionResult.h"

#include <cstdint>

// The progress a file command reports to the command that runs it: counters
// of steps that nest (BeginSteps opens one inside the open one, EndSteps
// completes and closes the innermost). The running command's counter stands
// behind it; a file command run without one counts nothing.
class CDataProgress {
public:
    CDataProgress() noexcept = default;
    CDataProgress(const CDataProgress&) = delete;
    CDataProgress& operator=(const CDataProgress&) = delete;
    virtual ~CDataProgress() = default;

    virtual void BeginSteps(std::int32_t count) = 0;
    virtual void Step() = 0;
    virtual void EndSteps() = 0;
};

class CDataReadWrite : public CExceptionResult {
public:
    explicit CDataReadWrite(CDataStreamRW& stream, CDataProgress* progress = nullptr) noexcept
        : m_stream(stream), m_progress(progress)
    {
    }
    CDataReadWrite(const CDataReadWrite&) = delete;
    CDataReadWrite& operator=(const CDataReadWrite&) = delete;
    ~CDataReadWrite() override = default;

    [[nodiscard]] virtual std::int32_t Execute() = 0;

protected:
    [[nodiscard]] CDataStreamRW& GetStream() const noexcept { return m_stream; }

    // Runs count steps of one counter: step(i) answers 0 or an error code,
    // the first error ends the run; the counter is closed in either case.
    template <typename Work>
    std::int32_t RunSteps(std::int32_t count, Work&& step) const
    {
        BeginSteps(count);
        std::int32_t result = kResultOk;
        for (std::int32_t i = 0; i < count && result == kResultOk; ++i) {
            result = step(i);
            if (result == kResultOk) {
                Step();
            }
        }
        EndSteps();
        return result;
    }

    void BeginSteps(std::int32_t count) const
    {
        if (m_progress != nullptr) {
            m_progress->BeginSteps(count);
        }
    }
    void Step() const
    {
        if (m_progress != nullptr) {
            m_progress->Step();
        }
    }
    void EndSteps() const
    {
        if (m_progress != nullptr) {
            m_progress->EndSteps();
        }
    }

private:
    CDataStreamRW& m_stream;
    CDataProgress* m_progress;
};

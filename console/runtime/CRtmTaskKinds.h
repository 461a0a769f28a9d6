#pragma once

// The console's worker tasks that have no behaviour of their own here: they
// exist so that packets can name them. The HMI task, which has, derives
// from CRtmTask with its own rows.

#include "console/runtime/CRtmTask.h"

#include <cstdint>

enum : std::int32_t {
    kRtmTaskHMI = 0,
    kRtmTaskTempo = 6,
    kRtmTaskDisk = 19,
    kRtmTaskCommand = 20,
    kRtmTaskFileList = 21,
    kRtmTaskPlayList = 22,
};

enum : std::int32_t {
    kRtmRingHMI = 96,
    kRtmRingWorker = 32,
};

// A task whose event bits other than the mail bit call OnEvent (mask).
class CRtmWorkerTask : public CRtmTask {
public:
    using CRtmTask::CRtmTask;
    virtual void OnEvent(std::uint32_t /*mask*/) {}
    // Row handler: calls the owner's OnEvent with the row's mask (argument).
    static void EventHandler(CRtmTask* owner, std::intptr_t mask);
};

// The tap-tempo task; the first one built is the console's, whose tempo
// the sub display shows.
class CTempoTask : public CRtmWorkerTask {
public:
    static constexpr std::uint32_t kTempoTickBit = 1;
    static constexpr std::int32_t kTempoCycle = 1;
    CTempoTask();
    ~CTempoTask() override;
    CTempoTask(const CTempoTask&) = delete;
    CTempoTask& operator=(const CTempoTask&) = delete;
    [[nodiscard]] CRtmCyclicEvFlag& GetCyclic() noexcept { return m_cyclic; }

    [[nodiscard]] static CTempoTask* Get() noexcept;
    [[nodiscard]] std::int16_t GetTempo() const noexcept { return m_tempo; }
    void SetTempo(std::int16_t tempo) noexcept { m_tempo = tempo; }

private:
    CRtmCyclicEvFlag m_cyclic;
    std::int16_t m_tempo = 0;
};

// What shows the tempo (the sub display's tempo drawer).
class CTempoDisplay {
public:
    virtual ~CTempoDisplay() = default;
    virtual void ShowTempo(std::int16_t tempo) = 0;
};

// The display shows the tempo task's current tempo (0 without a tempo task).
void NotifyTempoDisplay(CTempoDisplay& display);
// The same as a packet to the tempo task.
void PostTempoDisplay(CTempoDisplay& display);

class CDiskTask : public CRtmWorkerTask {
public:
    CDiskTask();
};

class CCommandTask : public CRtmWorkerTask {
public:
    CCommandTask();
};

class CFileListTask : public CRtmWorkerTask {
public:
    CFileListTask();
};

class CPlayListTask : public CRtmWorkerTask {
public:
    static constexpr std::uint32_t kPlayListWorkBit = 4;
    CPlayListTask();
};

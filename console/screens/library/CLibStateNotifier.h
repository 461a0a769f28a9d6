#pragma once

// What a library screen hears of its library: a receiver with the two
// library events, and the notifier that listens to a manager and forwards
// them. The filter helpers of the library screens sit beside them.

#include "console/library/CLibManager.h"

class CPrmRW;

class CLibStateReceiver {
public:
    virtual ~CLibStateReceiver() = default;
    virtual void OnLibChanged(int /*entry*/) {}
    virtual void OnLibRecalled(int /*entry*/) {}
};

class CLibStateNotifier : public CLibManagerListener {
public:
    CLibStateNotifier(CLibManagerServer& server, CLibStateReceiver& receiver)
        : CLibManagerListener(server), m_receiver(receiver)
    {
    }
    void OnLibChanged(int entry) override { m_receiver.OnLibChanged(entry); }
    void OnLibRecalled(int entry) override { m_receiver.OnLibRecalled(entry); }

private:
    CLibStateReceiver& m_receiver;
};

namespace lib {

// Sets (on) or clears one section bit of a recall filter.
void SetFilterSection(CLibRecallFilter& filter, int section, bool on);
// For every external insert in use in the store (the current one when
// none is given): the section of its console input port, or of its console
// output port, is set in the filter. Nothing without a filter.
void ForAllInsertInPorts(CLibRecallFilter* filter, CPrmRW* store);
void ForAllInsertOutPorts(CLibRecallFilter* filter, CPrmRW* store);

} // namespace lib

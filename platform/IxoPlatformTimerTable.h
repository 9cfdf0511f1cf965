#pragma once
// Repeating timers of the main loop, with the idle-only behaviour: silent while input arrives or a
// button is held, a first firing one period after the last input, then every period, and once more
// when input ends the idling. Driven by the loop through RunDue and NoteInput; main thread only.
#include "platform/IxoPlatform.h"

#include <cstdint>
#include <functional>
#include <map>

class CIxoPlatformTimerTable
{
public:
    IxoPlatformTimerId Create(std::function<void()> callback, bool idleOnly);
    bool Start(IxoPlatformTimerId id, uint32_t firstDelayMs, uint32_t periodMs, uint64_t now);
    bool Stop(IxoPlatformTimerId id);
    bool Destroy(IxoPlatformTimerId id);
    bool Exists(IxoPlatformTimerId id) const { return m_mTimers.count(id) != 0; }

    // Input arrived at now: idling timers fire once more, idle timers restart their wait.
    void NoteInput(uint64_t now);
    // Fires every timer that is due at now, each at most once per call, in order of due time.
    // Returns whether any fired.
    bool RunDue(uint64_t now, bool buttonHeld);
    // Milliseconds until the next due timer (0 when one is due), UINT64_MAX when none runs.
    uint64_t MsUntilNextDue(uint64_t now, bool buttonHeld) const;

private:
    struct tagTimer
    {
        std::function<void()> callback;
        bool idleOnly = false;
        bool running = false;
        bool idling = false;  // an idle timer that has fired since the last input
        uint32_t periodMs = 0;
        uint64_t due = 0;
    };

    void Fire(IxoPlatformTimerId id);

    std::map<IxoPlatformTimerId, tagTimer> m_mTimers;
    IxoPlatformTimerId m_iNextId = 1;
};

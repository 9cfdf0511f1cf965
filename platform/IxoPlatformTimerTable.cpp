/*
 * Callers pass in the time, so nothing here reads a clock. RunDue and NoteInput both collect the
 * affected ids first and set each timer's next due time before Fire runs its callback, since a
 * callback may change the map. The idling flag links the two: RunDue sets it when an idle-only
 * timer fires, and NoteInput clears it and fires that timer once more.
 */
#include "platform/IxoPlatformTimerTable.h"

#include <limits>
#include <vector>

IxoPlatformTimerId CIxoPlatformTimerTable::Create(std::function<void()> callback, bool idleOnly)
{
    // Ids count up from 1, so 0 can report the refused empty callback.
    if (!callback)
        return 0;
    const IxoPlatformTimerId id = m_iNextId++;
    tagTimer& timer = m_mTimers[id];
    timer.callback = std::move(callback);
    timer.idleOnly = idleOnly;
    return id;
}

bool CIxoPlatformTimerTable::Start(IxoPlatformTimerId id, uint32_t firstDelayMs, uint32_t periodMs, uint64_t now)
{
    auto it = m_mTimers.find(id);
    if (it == m_mTimers.end())
        return false;
    tagTimer& timer = it->second;
    timer.running = true;
    timer.idling = false;
    // With a period of 0 the timer would be due again at the same now after each firing.
    timer.periodMs = periodMs < 1 ? 1 : periodMs;
    timer.due = now + firstDelayMs;
    return true;
}

bool CIxoPlatformTimerTable::Stop(IxoPlatformTimerId id)
{
    auto it = m_mTimers.find(id);
    if (it == m_mTimers.end())
        return false;
    it->second.running = false;
    it->second.idling = false;
    return true;
}

bool CIxoPlatformTimerTable::Destroy(IxoPlatformTimerId id)
{
    return m_mTimers.erase(id) != 0;
}

void CIxoPlatformTimerTable::Fire(IxoPlatformTimerId id)
{
    auto it = m_mTimers.find(id);
    if (it == m_mTimers.end())
        return;
    // A copy: the callback may destroy or restart its own timer.
    std::function<void()> callback = it->second.callback;
    callback();
}

void CIxoPlatformTimerTable::NoteInput(uint64_t now)
{
    // Firing waits until the loop is over, because a callback that destroys its timer would
    // invalidate the iterator.
    std::vector<IxoPlatformTimerId> ending;
    for (auto& [id, timer] : m_mTimers)
    {
        if (!timer.running || !timer.idleOnly)
            continue;
        if (timer.idling)
            ending.push_back(id);
        timer.idling = false;
        timer.due = now + timer.periodMs;
    }
    for (IxoPlatformTimerId id : ending)
        Fire(id);
}

bool CIxoPlatformTimerTable::RunDue(uint64_t now, bool buttonHeld)
{
    std::multimap<uint64_t, IxoPlatformTimerId> due;
    for (const auto& [id, timer] : m_mTimers)
    {
        if (!timer.running || timer.due > now)
            continue;
        if (timer.idleOnly && buttonHeld)
            continue;
        // The multimap sorts by due time; equal times keep the id order of m_mTimers.
        due.emplace(timer.due, id);
    }
    for (const auto& [when, id] : due)
    {
        auto it = m_mTimers.find(id);
        // An earlier callback may have stopped, restarted or destroyed this one.
        if (it == m_mTimers.end() || !it->second.running || it->second.due != when)
            continue;
        tagTimer& timer = it->second;
        // Catch up without a burst: the next firing is one period after now at the latest.
        timer.due = when + timer.periodMs;
        // With due 100 and period 50, a call at 120 leaves 150, while a call at 270 finds 150
        // already past and sets 320.
        if (timer.due <= now)
            timer.due = now + timer.periodMs;
        // Set before the callback, so that a Stop or Start made inside it has the last word.
        if (timer.idleOnly)
            timer.idling = true;
        Fire(id);
    }
    return !due.empty();
}

uint64_t CIxoPlatformTimerTable::MsUntilNextDue(uint64_t now, bool buttonHeld) const
{
    uint64_t best = std::numeric_limits<uint64_t>::max();
    for (const auto& [id, timer] : m_mTimers)
    {
        // Counting a held-back idle timer would report 0 although RunDue would not fire it.
        if (!timer.running || (timer.idleOnly && buttonHeld))
            continue;
        const uint64_t wait = timer.due > now ? timer.due - now : 0;
        if (wait < best)
            best = wait;
    }
    return best;
}

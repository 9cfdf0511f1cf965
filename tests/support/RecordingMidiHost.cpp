/*
 * Turns the calls a MIDI manager makes on its host into text lines and byte lists that a test can
 * read back, possibly from another thread. One mutex guards the lists and the counters, and
 * readers get copies. Record() takes that mutex itself, so callers change their state in an inner
 * scope and let go of the lock before they record. The counters pair stops with starts and opens
 * with closes, which lets a test check that a transfer left nothing behind.
 */
#include "tests/support/RecordingMidiHost.h"

#include <chrono>

void CRecordingMidiHost::Record(const std::string &call)
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_lCalls.push_back(call);
    }
    // Notified after the lock is released, so a woken waiter can take the mutex straight away.
    m_mChanged.notify_all();
}

void CRecordingMidiHost::StopTick()
{
    {
        // The scope ends before Record(), which locks the same non-recursive mutex; holding it
        // across that call would deadlock.
        std::lock_guard<std::mutex> lock(m_mMutex);
        ++m_nTickStops;
    }
    Record("tick stop");
}

void CRecordingMidiHost::StartTick(int periodMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        // Undoes one StopTick(), so nested stops need as many starts: after two stops and one
        // start the count is 1 and TickRunning() is still false.
        --m_nTickStops;
    }
    Record("tick start " + std::to_string(periodMs));
}

void CRecordingMidiHost::OpenProgress(const juce::String &title, bool countAsModalDialog)
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        ++m_nProgressDepth;
        // Remembered because CloseProgress() gets no argument telling it whether to take a modal
        // dialog off the count.
        m_bProgressCounted = countAsModalDialog;
        if (countAsModalDialog)
            ++m_nModalDialogs;
    }
    Record("progress open " + title.toStdString());
}

void CRecordingMidiHost::SetProgressMax(int maximum)
{
    Record("progress max " + std::to_string(maximum));
}

void CRecordingMidiHost::SetProgress(int value)
{
    Record("progress " + std::to_string(value));
    // Runs on the caller's thread with no lock held, so the hook may call back into this host or
    // throw; the value is already recorded by then.
    if (m_fnOnProgress)
        m_fnOnProgress(value);
}

void CRecordingMidiHost::SetProgressComment(const juce::String &comment)
{
    Record("comment " + comment.toStdString());
    if (m_fnOnComment)
        m_fnOnComment(comment.toStdString());
}

void CRecordingMidiHost::CloseProgress()
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        --m_nProgressDepth;
        if (m_bProgressCounted)
            --m_nModalDialogs;
        m_bProgressCounted = false;
    }
    Record("progress close");
}

void CRecordingMidiHost::ShowAlert(const juce::String &title, const juce::String &text, bool caution)
{
    Record("alert " + title.toStdString() + "|" + text.toStdString() + (caution ? "|caution" : "|note"));
}

void CRecordingMidiHost::Log(const juce::String &line)
{
    Record("log " + line.toStdString());
}

void CRecordingMidiHost::ProcessMessage()
{
    // Leaves no line in the call log, so Calls() does not show that it ran.
    CMidiManagerHost::ProcessMessage();
}

tagMidiSettings CRecordingMidiHost::GetMidiSettings() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_sSettings;
}

tagMidiCurrentProgram CRecordingMidiHost::GetCurrentProgram() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_sCurrent;
}

void CRecordingMidiHost::SetCurrentProgram(const tagMidiCurrentProgram &current)
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_sCurrent = current;
    }
    // Stored first and recorded second, so whoever sees the line also finds the new value. Serial
    // 5 with program 12 gives "current 5 12".
    Record("current " + std::to_string(current.m_sInfo.m_iSerial) + " " + std::to_string(current.m_sInfo.m_iProgram));
}

void CRecordingMidiHost::SendMessageToAllWindow(int message, int p1, int p2, int p3, int p4)
{
    Record("message " + std::to_string(message) + " " + std::to_string(p1) + " " + std::to_string(p2) + " " +
           std::to_string(p3) + " " + std::to_string(p4));
}

void CRecordingMidiHost::OnBankReceived(CBank *, int count)
{
    Record("bank received " + std::to_string(count));
}

void CRecordingMidiHost::MidiMonitorOut(const std::uint8_t *bytes, std::size_t count)
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    // Copies the bytes. Nobody is notified, as the only wait in this class looks at incoming
    // messages.
    m_lMonitorOut.emplace_back(bytes, bytes + count);
}

void CRecordingMidiHost::MidiMonitorIn(const std::uint8_t *bytes, std::size_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_lMonitorIn.emplace_back(bytes, bytes + count);
    }
    m_mChanged.notify_all();
}

std::vector<std::string> CRecordingMidiHost::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lCalls;
}

std::vector<std::string> CRecordingMidiHost::CallsStartingWith(const std::string &prefix) const
{
    std::vector<std::string> lResult;
    // Calls() returns a copy, so the loop runs without the lock. A line shorter than the prefix
    // simply does not match, and an empty prefix matches every line.
    for (const std::string &call : Calls())
        if (call.compare(0, prefix.size(), prefix) == 0)
            lResult.push_back(call);
    return lResult;
}

bool CRecordingMidiHost::Has(const std::string &call) const
{
    for (const std::string &recorded : Calls())
        if (recorded == call)
            return true;
    return false;
}

// Empties the monitor lists as well, so WaitForMonitorIn() counts from zero again. The tick,
// progress and dialog counters stay, because their closing calls may still be to come.
void CRecordingMidiHost::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    m_lCalls.clear();
    m_lMonitorOut.clear();
    m_lMonitorIn.clear();
}

std::vector<CRecordingMidiHost::Bytes> CRecordingMidiHost::MonitorOut() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lMonitorOut;
}

std::vector<CRecordingMidiHost::Bytes> CRecordingMidiHost::MonitorIn() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_lMonitorIn;
}

bool CRecordingMidiHost::WaitForMonitorIn(std::size_t count) const
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    // Counts all messages since the last clear, not just new ones, so it returns at once when
    // enough are already there and false after ten seconds without them.
    return m_mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return m_lMonitorIn.size() >= count; });
}

bool CRecordingMidiHost::TickRunning() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    // Also true before any call; a start without a stop makes the count -1 and reads as not
    // running.
    return m_nTickStops == 0;
}

bool CRecordingMidiHost::ProgressOpen() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_nProgressDepth != 0;
}

int CRecordingMidiHost::OpenModalDialogs() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_nModalDialogs;
}

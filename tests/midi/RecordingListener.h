/*
 * A listener that turns each callback of CIxoMidi into an event and appends it to a single list
 * under a mutex. Tests read copies of the list or block on a condition variable until the wanted
 * events are there. The waits also look at events recorded before the call, so Clear is needed
 * between two phases that expect the same kind. The sending port is not recorded, so events from
 * several ports would be mixed.
 */
#pragma once

#include "midi/IxoMidi.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Keeps every listener call in order, as "kind:hex bytes", and lets a test wait for a condition.
class CRecordingListener : public CIxoMidiListener
{
public:
    using Bytes = std::vector<std::uint8_t>;

    struct tagEvent
    {
        std::string m_sKind;
        Bytes m_vBytes;
        bool operator==(const tagEvent &) const = default;
    };

    // Copies the bytes, so an event stays valid after the message object is gone.
    void OnIxoMidiInShortMessage(CIxoMidi *, const CIxoMidiMessage &message) override
    {
        Add("short", Bytes(message.GetData(), message.GetData() + message.GetSize()));
    }
    void OnIxoMidiInShortMessage(CIxoMidi *, std::uint32_t count, const std::uint8_t *bytes) override
    {
        Add("short-raw", Bytes(bytes, bytes + count));
    }
    void OnIxoMidiInLongMessageReceived(CIxoMidi *, const CIxoMidiMessage &message) override
    {
        Add("long", Bytes(message.GetData(), message.GetData() + message.GetSize()));
    }
    void OnIxoMidiInLongMessageReceived(CIxoMidi *, std::uint32_t count, const std::uint8_t *bytes) override
    {
        Add("long-raw", Bytes(bytes, bytes + count));
    }
    void OnIxoMidiInLongMessageReceiving(CIxoMidi *, std::uint32_t count, const std::uint8_t *bytes) override
    {
        Add("receiving", Bytes(bytes, bytes + count));
    }
    void OnIxoMidiOutSysExSendComplete(CIxoMidi *, std::uint32_t count) override
    {
        // Stores the count in two bytes, low one first: 413 is 0x019D and becomes 0x9D 0x01.
        // Counts above 65535 lose their upper bits.
        Add("complete", Bytes{static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
    }
    void OnIxoMidiNotification(CIxoMidi *, int, int) override { Add("notify", {}); }

    std::vector<tagEvent> Events() const
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return m_lEvents;
    }

    // Only the events of one kind, in order.
    std::vector<Bytes> Of(const std::string &kind) const
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        std::vector<Bytes> lOut;
        for (const auto &event : m_lEvents)
            if (event.m_sKind == kind)
                lOut.push_back(event.m_vBytes);
        return lOut;
    }

    // Of takes the mutex itself, so this must not be called with it held; std::mutex cannot be
    // locked twice by one thread.
    std::size_t Count(const std::string &kind) const { return Of(kind).size(); }

    // Waits until at least n events of the kind arrived; the timeout only bounds a hang.
    bool WaitFor(const std::string &kind, std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        // The condition is tested under the lock before sleeping, so an event that came earlier is
        // not missed. The result is false if time runs out.
        return m_mChanged.wait_for(lock, timeout, [&] {
            std::size_t nFound = 0;
            for (const auto &event : m_lEvents)
                nFound += event.m_sKind == kind ? 1 : 0;
            return nFound >= n;
        });
    }

    // Waits until a message of the kind equal to bytes arrived.
    bool WaitForBytes(const std::string &kind, const Bytes &bytes,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        return m_mChanged.wait_for(lock, timeout, [&] {
            for (const auto &event : m_lEvents)
                if (event.m_sKind == kind && event.m_vBytes == bytes)
                    return true;
            return false;
        });
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_lEvents.clear();
    }

private:
    // The inner scope releases the lock before notify_all, so a woken test does not run straight
    // into a mutex that is still held.
    void Add(const std::string &kind, Bytes bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_lEvents.push_back({kind, std::move(bytes)});
        }
        m_mChanged.notify_all();
    }

    // Mutable so that the const readers can lock it too.
    mutable std::mutex m_mMutex;
    std::condition_variable m_mChanged;
    std::vector<tagEvent> m_lEvents;
};

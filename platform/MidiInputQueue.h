#pragma once

#include "platform/MidiPort.h"

#include <memory>
#include <thread>

// The MIDI thread of one input port: runs of bytes pushed from any thread (a realtime callback
// included) are handed to the callback one after another on this queue's own thread.
class CMidiInputQueue
{
public:
    explicit CMidiInputQueue(MidiInputCallback callback);
    ~CMidiInputQueue();

    CMidiInputQueue(const CMidiInputQueue &) = delete;
    CMidiInputQueue &operator=(const CMidiInputQueue &) = delete;

    // Copies the bytes; dropped after Stop or when the queue is full.
    void Push(const std::uint8_t *bytes, std::size_t count);

    // Once it returns the callback neither runs nor will run; called from inside the callback,
    // the current call is the last one.
    void Stop();

private:
    struct tagState;
    static void Run(std::shared_ptr<tagState> state);

    std::shared_ptr<tagState> m_pState;
    std::thread m_mThread;
};

#pragma once

#include "platform/MidiPort.h"

#include <functional>
#include <memory>
#include <thread>

// The sender thread of one output port: System Exclusive requests are sent one at a time in the
// order they came, and each gets exactly one completion on this thread.
class CMidiSenderQueue
{
public:
    using SendFunction = std::function<bool(const std::vector<std::uint8_t> &bytes)>;

    explicit CMidiSenderQueue(SendFunction send);
    ~CMidiSenderQueue();

    CMidiSenderQueue(const CMidiSenderQueue &) = delete;
    CMidiSenderQueue &operator=(const CMidiSenderQueue &) = delete;

    // False once stopped.
    bool Enqueue(std::vector<std::uint8_t> bytes, MidiSendCompletion completion);

    // Lets the request being sent finish, cancels the rest (each still gets its completion, with
    // sent false) and ends the thread. Called from inside a completion, the thread ends after it.
    void Stop();

private:
    struct tagState;
    static void Run(std::shared_ptr<tagState> state);

    std::shared_ptr<tagState> m_pState;
    std::thread m_mThread;
};

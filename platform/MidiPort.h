#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Receives one run of bytes as the system delivered it, on the port's MIDI thread.
using MidiInputCallback = std::function<void(const std::uint8_t *bytes, std::size_t count)>;

// Ends one System Exclusive request: sent is false when the request was refused or cancelled.
using MidiSendCompletion = std::function<void(std::size_t count, bool sent)>;

// An open input connected to one source. Destroying it is synchronous: once the destructor
// returns, the callback neither runs nor will run.
class CMidiInputPort
{
public:
    virtual ~CMidiInputPort() = default;
};

// An open output aimed at one destination. Destroying it completes or cancels every pending
// request first; once the destructor returns no completion runs or will run.
class CMidiOutputPort
{
public:
    virtual ~CMidiOutputPort() = default;

    // Sends at once from the calling thread; false when the system refuses the bytes.
    virtual bool SendShort(const std::uint8_t *bytes, std::size_t count) = 0;

    // Queues the bytes for the port's sender thread and returns at once. Every accepted request
    // gets exactly one completion, in the order of the requests, on the sender thread.
    // False (and no completion) when the port cannot take requests.
    virtual bool SendSysEx(std::vector<std::uint8_t> bytes, MidiSendCompletion completion) = 0;
};

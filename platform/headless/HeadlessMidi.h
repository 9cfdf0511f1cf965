#pragma once

#include "platform/MidiBackend.h"

#include <memory>
#include <string>

// Deterministic MIDI for tests: virtual sources and destinations with names, loopback from a
// destination to a source, inputs delivered on each port's own MIDI thread and System Exclusive
// completions on each output's sender thread.
class CHeadlessMidiBackend : public CMidiBackend
{
public:
    CHeadlessMidiBackend();
    ~CHeadlessMidiBackend() override;

    std::unique_ptr<CMidiClient> CreateClient(const std::string &name) override;
    std::string GetName() const override;

    // Every input port connected to the source receives what Play sends. Returns the source's id.
    int AddSource(const std::string &device, const std::string &endpoint);
    // What outputs send to the destination goes to receiver (on the sending thread, serialised)
    // and to every source looped back from it. Returns the destination's id.
    int AddDestination(const std::string &device, const std::string &endpoint, MidiInputCallback receiver = {});
    // Once these return, the endpoint's receiver is not called any more.
    bool RemoveSource(int id);
    bool RemoveDestination(int id);

    bool Play(int sourceId, const std::uint8_t *bytes, std::size_t count);
    bool Loopback(int destinationId, int sourceId);
    // A refusing destination makes every send to it fail, as a platform that rejects the bytes.
    bool SetRefusing(int destinationId, bool refusing);

    struct tagState;

private:
    std::shared_ptr<tagState> m_pState;
};

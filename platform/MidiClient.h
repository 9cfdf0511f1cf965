#pragma once

#include "platform/MidiEndpoint.h"
#include "platform/MidiPort.h"

#include <functional>
#include <memory>
#include <string>

// A MIDI client of the system. Several may exist at once; the ports they open are never listed
// among the sources and destinations. Deleting a client is synchronous for its notifications.
class CMidiClient
{
public:
    virtual ~CMidiClient() = default;

    virtual MidiEndpointList GetSources() = 0;
    virtual MidiEndpointList GetDestinations() = 0;

    // Null when the endpoint is gone or the system refuses the port.
    virtual std::unique_ptr<CMidiInputPort> OpenInput(const std::string &portName, const tagMidiEndpoint &source,
                                                      MidiInputCallback callback) = 0;
    virtual std::unique_ptr<CMidiOutputPort> OpenOutput(const std::string &portName,
                                                        const tagMidiEndpoint &destination) = 0;

    // Called on a notification thread whenever the list of sources or destinations changed.
    virtual void SetSetupChangedHandler(std::function<void()> handler) = 0;
};

#pragma once

#include <string>
#include <vector>

// One MIDI source or destination of the system as the backend names it.
struct tagMidiEndpoint
{
    std::string m_sDevice;   // the owning device (ALSA client, JACK client, virtual device)
    std::string m_sEndpoint; // the endpoint's own name
    std::string m_sId;       // the backend's identity, used to open the endpoint again

    bool operator==(const tagMidiEndpoint &) const = default;
};

using MidiEndpointList = std::vector<tagMidiEndpoint>;

#pragma once

#include "platform/MidiClient.h"

#include <memory>
#include <string>

// Makes MIDI clients on one transport (ALSA sequencer, JACK, headless virtual endpoints).
class CMidiBackend
{
public:
    virtual ~CMidiBackend() = default;

    // Null when the transport is not available.
    virtual std::unique_ptr<CMidiClient> CreateClient(const std::string &name) = 0;
    virtual std::string GetName() const = 0;
};

// The process-wide backend. Made on first use from LYRANT_MIDI_API ("alsa", "jack"), else from the
// setting given to MidiSetApiSetting, else the ALSA sequencer when available and JACK otherwise.
std::shared_ptr<CMidiBackend> MidiGetBackend();

// Replaces the process-wide backend (tests install the headless one); null returns to the default.
void MidiSetBackend(std::shared_ptr<CMidiBackend> backend);

// The saved choice of transport ("alsa", "jack", or empty for automatic); takes effect for the
// next default backend, so it drops a default already made.
void MidiSetApiSetting(const std::string &api);

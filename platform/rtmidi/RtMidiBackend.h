#pragma once

#include "platform/MidiBackend.h"

#include <memory>
#include <string>

// MIDI through RtMidi over the ALSA sequencer or a JACK server. Sources and destinations are
// named by the ALSA client and port, or the JACK client and port.
class CRtMidiBackend : public CMidiBackend
{
public:
    enum class EApi
    {
        Alsa,
        Jack
    };

    explicit CRtMidiBackend(EApi api);
    ~CRtMidiBackend() override;

    // "alsa" or "jack"; anything else chooses the ALSA sequencer when it is available, else JACK.
    static std::shared_ptr<CRtMidiBackend> CreateByName(const std::string &api);
    static bool IsAlsaAvailable();

    std::unique_ptr<CMidiClient> CreateClient(const std::string &name) override;
    std::string GetName() const override;

    struct tagShared;

private:
    std::shared_ptr<tagShared> m_pShared;
};

// Splits an RtMidi port name into device and endpoint: "client:port" for JACK, and for the ALSA
// sequencer "client:port C:P" with the trailing address dropped.
tagMidiEndpoint RtMidiSplitPortName(const std::string &name, bool alsa);

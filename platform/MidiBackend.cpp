/*
 * Holds one shared MIDI backend behind a mutex, creating it on request and remembering whether it
 * was chosen by default or installed by a caller.
 */
#include "platform/MidiBackend.h"

#include "platform/rtmidi/RtMidiBackend.h"

#include <cstdlib>
#include <mutex>

namespace
{
std::mutex s_mBackendMutex;
std::shared_ptr<CMidiBackend> s_pBackend;
bool s_bBackendIsDefault = false;
std::string s_sApiSetting;

std::string ChosenApi()
{
    // The environment variable outranks the saved setting; an empty value counts as unset.
    const char *pszEnv = std::getenv("LYRANT_MIDI_API");
    if (pszEnv != nullptr && *pszEnv != '\0')
        return pszEnv;
    return s_sApiSetting;
}
} // namespace

std::shared_ptr<CMidiBackend> MidiGetBackend()
{
    std::lock_guard<std::mutex> lock(s_mBackendMutex);
    if (!s_pBackend)
    {
        s_pBackend = CRtMidiBackend::CreateByName(ChosenApi());
        s_bBackendIsDefault = true;
    }
    return s_pBackend;
}

void MidiSetBackend(std::shared_ptr<CMidiBackend> backend)
{
    std::lock_guard<std::mutex> lock(s_mBackendMutex);
    s_pBackend = std::move(backend);
    s_bBackendIsDefault = false;
}

void MidiSetApiSetting(const std::string &api)
{
    std::lock_guard<std::mutex> lock(s_mBackendMutex);
    s_sApiSetting = api;
    // An installed backend survives a setting change, and holders of a dropped default keep it
    // alive through their shared pointers.
    if (s_bBackendIsDefault)
        s_pBackend.reset();
}

/*
 * Opens and closes the two MIDI ports by index, by display name or through a device scan.
 * MidiDeviceOpen takes the transfer lock, closes both ports and then follows the settings, either
 * scanning for the instrument or using the two stored names. Both ways go through OpenByName to
 * the index methods, which show an alert when a port cannot be opened. m_bPortsOpen is to be true
 * only while both directions are open, so opening and closing either one updates it.
 */
#include "midi/DeviceLister.h"
#include "midi/IxoMidi.h"
#include "midi/MidiManager.h"
#include "midi/MidiManagerTransferGuards.h"
#include "sounddata/DoviException.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char *kNamePortOpen = "PortOpen";
constexpr std::size_t kDisplayNameSize = 600; // two parts of 255 characters and " - "

std::string DisplayName(const CIxoMidi &midi, bool input, int index)
{
    char szName[kDisplayNameSize] = {};
    if (input)
        midi.GetMidiInDeviceName(index, szName, sizeof(szName));
    else
        midi.GetMidiOutDeviceName(index, szName, sizeof(szName));
    return szName;
}

} // namespace

// The old input is closed first, so a failed open leaves no input at all. After a success
// m_bPortsOpen depends on the output alone.
bool CMidiManager::MidiInOpenByIndex(int index)
{
    MidiInClose();
    if (m_pMidi == nullptr || !m_pMidi->MidiInOpen(index))
    {
        ShowErrorDialog(kNamePortOpen, CDoviMidiException(CDoviMidiException::kOpenMidiInFailed), false);
        return false;
    }
    m_bPortsOpen = m_pMidi->MidiOutIsOpen();
    return true;
}

bool CMidiManager::MidiOutOpenByIndex(int index)
{
    MidiOutClose();
    if (m_pMidi == nullptr || !m_pMidi->MidiOutOpen(index))
    {
        ShowErrorDialog(kNamePortOpen, CDoviMidiException(CDoviMidiException::kOpenMidiOutFailed), false);
        return false;
    }
    m_bPortsOpen = m_pMidi->MidiInIsOpen();
    return true;
}

// An empty name means that no port is wanted and succeeds with the port closed. Otherwise the
// first port with an equal display name is taken, also when several share it; an unknown name
// returns false without an alert.
bool CMidiManager::OpenByName(bool input, const char *name)
{
    if (input)
        MidiInClose();
    else
        MidiOutClose();
    if (name == nullptr || *name == '\0')
        return true;
    if (m_pMidi == nullptr)
        return false;
    const int nCount = input ? m_pMidi->GetNumMidiInDevices() : m_pMidi->GetNumMidiOutDevices();
    for (int i = 0; i < nCount; ++i)
    {
        if (DisplayName(*m_pMidi, input, i) == name)
            return input ? MidiInOpenByIndex(i) : MidiOutOpenByIndex(i);
    }
    return false;
}

bool CMidiManager::MidiInOpenByName(const char *name)
{
    return OpenByName(true, name);
}

bool CMidiManager::MidiOutOpenByName(const char *name)
{
    return OpenByName(false, name);
}

void CMidiManager::MidiInClose()
{
    if (m_pMidi != nullptr && m_pMidi->MidiInIsOpen())
        m_pMidi->MidiInClose();
    m_bPortsOpen = false;
}

void CMidiManager::MidiOutClose()
{
    if (m_pMidi != nullptr && m_pMidi->MidiOutIsOpen())
        m_pMidi->MidiOutClose();
    m_bPortsOpen = false;
}

void CMidiManager::MidiDeviceClose()
{
    MidiInClose();
    MidiOutClose();
}

void CMidiManager::LogPortOpen(bool input, bool ok, const std::string &name)
{
    const char *pText = ok ? (input ? "MIDI input port: " : "MIDI output port: ")
                           : (input ? "Failed to open MIDI input port." : "Failed to open MIDI output port.");
    char szLine[kDisplayNameSize + 64];
    std::snprintf(szLine, sizeof(szLine), ok ? "%s %s" : "%s (%s)", pText, name.c_str());
    GetHost().Log(juce::String::fromUTF8(szLine));
}

// Only the first reply with the right family, member and both port names is tried. If one of its
// ports fails to open, later replies are not used.
bool CMidiManager::ScanForInstrument()
{
    CDeviceList mList;
    {
        CDeviceLister mLister(m_nDeviceScanTimeoutMs, &GetHost());
        {
            // TerminateProcess reads this pointer to cancel the scan. The mutex is released before
            // Execute, so a cancel does not have to wait for the scan to end.
            std::lock_guard<std::mutex> lock(m_mScanMutex);
            m_pScan = &mLister;
        }
        // Declared after mLister and so destroyed before it, also on an exception; m_pScan never
        // points to a dead lister.
        struct tagForget
        {
            CMidiManager &m_rManager;
            ~tagForget()
            {
                std::lock_guard<std::mutex> lock(m_rManager.m_mScanMutex);
                m_rManager.m_pScan = nullptr;
            }
        } mForget{*this};
        mLister.Execute(mList);
    }
    for (int i = 0; i < mList.GetNumDevices(); ++i)
    {
        CDeviceList::tagDeviceInfo mInfo;
        mList.GetDeviceInfo(i, mInfo);
        // A reply that names no port of this system cannot be opened.
        if (mInfo.m_nFamily != kDeviceSearchFamily || mInfo.m_nMember != kDeviceSearchMember ||
            mInfo.m_szInputName[0] == '\0' || mInfo.m_szOutputName[0] == '\0')
            continue;
        // By name: the indexes of the scan may have shifted since.
        const bool bIn = MidiInOpenByName(mInfo.m_szInputName);
        LogPortOpen(true, bIn, mInfo.m_szInputName);
        const bool bOut = MidiOutOpenByName(mInfo.m_szOutputName);
        LogPortOpen(false, bOut, mInfo.m_szOutputName);
        return bIn && bOut;
    }
    GetHost().Log(L("MidiErrorDeviceNotFoundLog"));
    return false;
}

bool CMidiManager::MidiDeviceOpen()
{
    // Ports never change under a running transfer.
    CSemaphoreHolder mLock(m_mTransferLock, m_nTransferLockTimeoutMs);
    if (!mLock.IsTaken())
        return false;
    MidiDeviceClose();
    const tagMidiSettings mSettings = GetHost().GetMidiSettings();
    if (mSettings.m_bAutoScan)
        return ScanForInstrument();
    const bool bIn = MidiInOpenByName(mSettings.m_sInDevice.c_str());
    LogPortOpen(true, bIn, mSettings.m_sInDevice);
    const bool bOut = MidiOutOpenByName(mSettings.m_sOutDevice.c_str());
    LogPortOpen(false, bOut, mSettings.m_sOutDevice);
    // An empty name makes bIn or bOut true without opening anything, so the result comes from
    // m_bPortsOpen, which needs both ports.
    return m_bPortsOpen;
}

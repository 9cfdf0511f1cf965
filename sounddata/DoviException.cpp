/*
 * Turns the numeric code of a thrown exception into a localisation key, and that key into a debug
 * line, the user's text or the text of what(). The base class builds these outputs on the virtual
 * GetErrorString, so the file and MIDI classes add only a table lookup. A code without a key is
 * still reported: its number is printed with an empty text.
 */
#include "sounddata/DoviException.h"

#include "foundation/IxoDebug.h"
#include "foundation/MoxResource.h"

// The position is the code, so the order must follow the enum: kIllegalData is 7 and finds
// "FileErrorIllegalData". A key inserted in the middle would shift the meaning of those after it.
const char CDoviFileException::sm_asFileErrorString[kNumErrors][256] = {
	"FileErrorFileOpen", "FileErrorUnsupportedFile", "FileErrorReadData", "FileErrorWriteData",  "FileErrorUnknownId",
	"FileErrorInvalidId", "FileErrorMalloc",         "FileErrorIllegalData", "FileErrorDataSize",
};

const char CDoviMidiException::sm_asMidiErrorString[kNumErrors][256] = {
	"MidiErrorDeviceNotFound",   "MidiErrorNotTargetDevice",  "MidiErrorDeviceNotSpecified",
	"MidiErrorOpenDeviceFailed", "MidiErrorOpenMidiInFailed", "MidiErrorOpenMidiOutFailed",
	"MidiErrorDeviceInquiry",    "MidiErrorTimeout",          "MidiErrorMessageBroken",
	"MidiErrorSendMessageFailed", "MidiErrorReceiveError",    "MidiErrorInternalError",
};

namespace {

template <size_t N> const char* KeyOf(const char (&table)[N][256], int32_t iCode)
{
	// N comes from the table itself, so file codes 0 to 8 find a key, while 9 or -1 gives null.
	if (iCode < 0 || static_cast<size_t>(iCode) >= N)
		return nullptr;
	return table[iCode];
}

} // namespace

CVemoException::~CVemoException() = default;

const char* CVemoException::GetErrorString() const
{
	return nullptr;
}

void CVemoException::DisplayErrorString() const
{
	const char* pText = GetErrorString();
	IxoDebugPrintf("!! Error !! (#%d) %s", static_cast<int>(m_iErrorCode), pText != nullptr ? pText : "");
}

juce::String CVemoException::GetLocalizedErrorString() const
{
	const char* pKey = GetErrorString();
	if (pKey == nullptr)
		return juce::String();
	return GetLocalizedString(juce::String(pKey));
}

const char* CVemoException::what() const noexcept
{
	const char* pKey = GetErrorString();
	// Callers of what() expect a string, so a missing key is replaced by the class name instead of
	// null.
	return pKey != nullptr ? pKey : "CVemoException";
}

CDoviException::~CDoviException() = default;

void CDoviException::DisplayErrorString() const
{
	const char* pText = GetErrorString();
	IxoDebugPrintf("Error (%d) %s", static_cast<int>(m_iErrorCode), pText != nullptr ? pText : "");
}

CDoviFileException::~CDoviFileException() = default;

const char* CDoviFileException::GetErrorString() const
{
	return KeyOf(sm_asFileErrorString, m_iErrorCode);
}

CDoviMidiException::~CDoviMidiException() = default;

const char* CDoviMidiException::GetErrorString() const
{
	return KeyOf(sm_asMidiErrorString, m_iErrorCode);
}

#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <exception>

// Errors of file and MIDI operations: thrown by value, caught by reference. The code picks a
// localisation key (GetErrorString); the catcher shows that key's text.
class CVemoException : public std::exception
{
public:
	explicit CVemoException(int32_t iErrorCode = 0) : m_iErrorCode(iErrorCode) {}
	~CVemoException() override;

	virtual int32_t GetErrorCode() const { return m_iErrorCode; }
	// The localisation key of the code; null for the base class.
	virtual const char* GetErrorString() const;
	virtual void DisplayErrorString() const;

	// The user's text of the key, through the localisation resource; empty without a key.
	juce::String GetLocalizedErrorString() const;
	const char* what() const noexcept override;

protected:
	int32_t m_iErrorCode;
};

// The parameter engine's errors.
class CDoviException : public CVemoException
{
public:
	explicit CDoviException(int32_t iErrorCode = 0) : CVemoException(iErrorCode) {}
	~CDoviException() override;

	void DisplayErrorString() const override;
};

class CDoviFileException : public CDoviException
{
public:
	enum : int32_t
	{
		kFileOpen = 0,
		kUnsupportedFile = 1,
		kReadData = 2,
		kWriteData = 3,
		kUnknownId = 4,
		kInvalidId = 5,
		kMalloc = 6,
		kIllegalData = 7,
		kDataSize = 8,
		kNumErrors = 9,
	};

	explicit CDoviFileException(int32_t iErrorCode = 0) : CDoviException(iErrorCode) {}
	~CDoviFileException() override;

	// The key of the code; null for a code outside the table.
	const char* GetErrorString() const override;

	static const char sm_asFileErrorString[kNumErrors][256];
};

class CDoviMidiException : public CDoviException
{
public:
	enum : int32_t
	{
		kDeviceNotFound = 0,
		kNotTargetDevice = 1,
		kDeviceNotSpecified = 2,
		kOpenDeviceFailed = 3,
		kOpenMidiInFailed = 4,
		kOpenMidiOutFailed = 5,
		kDeviceInquiry = 6,
		kTimeout = 7,
		kMessageBroken = 8,
		kSendMessageFailed = 9,
		kReceiveError = 10,
		kInternalError = 11,
		kNumErrors = 12,
	};

	explicit CDoviMidiException(int32_t iErrorCode = 0) : CDoviException(iErrorCode) {}
	~CDoviMidiException() override;

	// The key of the code; null for a code outside the table.
	const char* GetErrorString() const override;

	static const char sm_asMidiErrorString[kNumErrors][256];
};

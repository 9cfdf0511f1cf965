/*
 * Checks how an error code becomes a key string and how that key becomes text for the user. The
 * derived exception classes each map their own codes to keys, and the base class carries code and
 * key through a catch by reference. The last test builds a small resource folder, because the text
 * is looked up by key in the loaded resource instance.
 */
#include "foundation/IxoResourceFile.h"
#include "foundation/MoxResource.h"
#include "sounddata/DoviException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

TEST(ErrorTypes, FileErrorKeysByCode)
{
	// The position in the array is the code, so the order matters: entry 5 must stay
	// "FileErrorInvalidId".
	const char* const apKeys[] = {"FileErrorFileOpen",  "FileErrorUnsupportedFile", "FileErrorReadData",
	                              "FileErrorWriteData", "FileErrorUnknownId",       "FileErrorInvalidId",
	                              "FileErrorMalloc",    "FileErrorIllegalData",     "FileErrorDataSize"};
	for (int32_t i = 0; i < 9; ++i) {
		const CDoviFileException error(i);
		EXPECT_EQ(error.GetErrorCode(), i);
		EXPECT_STREQ(error.GetErrorString(), apKeys[i]);
	}
	// Codes just outside either end give a null key, so callers must be ready for null.
	EXPECT_EQ(CDoviFileException(9).GetErrorString(), nullptr);
	EXPECT_EQ(CDoviFileException(-1).GetErrorString(), nullptr);
}

TEST(ErrorTypes, MidiErrorKeysByCode)
{
	// MIDI codes count from 0 on their own, so the same number means different things in the two
	// classes: 5 is "MidiErrorOpenMidiOutFailed" here.
	const char* const apKeys[] = {"MidiErrorDeviceNotFound",     "MidiErrorNotTargetDevice",   "MidiErrorDeviceNotSpecified",
	                              "MidiErrorOpenDeviceFailed",   "MidiErrorOpenMidiInFailed",  "MidiErrorOpenMidiOutFailed",
	                              "MidiErrorDeviceInquiry",      "MidiErrorTimeout",           "MidiErrorMessageBroken",
	                              "MidiErrorSendMessageFailed",  "MidiErrorReceiveError",      "MidiErrorInternalError"};
	for (int32_t i = 0; i < 12; ++i)
		EXPECT_STREQ(CDoviMidiException(i).GetErrorString(), apKeys[i]);
	EXPECT_EQ(CDoviMidiException(12).GetErrorString(), nullptr);
}

TEST(ErrorTypes, CaughtByBaseReferenceKeepsTheKey)
{
	try {
		throw CDoviFileException(CDoviFileException::kInvalidId);
	} catch (const CVemoException& error) {
		EXPECT_EQ(error.GetErrorCode(), 5);
		EXPECT_STREQ(error.GetErrorString(), "FileErrorInvalidId");
		EXPECT_STREQ(error.what(), "FileErrorInvalidId");
	}
	// Caught as std::exception, the key is still reachable through what().
	try {
		throw CDoviMidiException(CDoviMidiException::kTimeout);
	} catch (const std::exception& error) {
		EXPECT_STREQ(error.what(), "MidiErrorTimeout");
	}
	// A plain base object has code 0 but no key, unlike a file exception with code 0, whose key is
	// "FileErrorFileOpen".
	const CVemoException base;
	EXPECT_EQ(base.GetErrorCode(), 0);
	EXPECT_EQ(base.GetErrorString(), nullptr);
	EXPECT_TRUE(base.GetLocalizedErrorString().isEmpty());
}

TEST(ErrorTypes, MessageIsTheLocalisedTextOfTheKey)
{
	// mkdtemp replaces the six X characters in place, so the path has to be a writable string.
	std::string sFolder = (std::filesystem::temp_directory_path() / "lyrant-errors-XXXXXX").string();
	ASSERT_NE(::mkdtemp(sFolder.data()), nullptr);
	{
		// The inner block closes the stream, so the XML is completely on disk before the resource
		// instance is created.
		std::ofstream xml(sFolder + "/LocalizableStrings.xml");
		xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalizableStrings>\n"
		       "  <MidiErrorTimeout Text=\"The instrument did not answer.\"/>\n</LocalizableStrings>\n";
	}
	// The folder is set before the instance is created, and both are undone at the end so that
	// later tests do not see this folder.
	IxoMacSetBundle(sFolder.c_str());
	CMoxResource::CreateInstance();
	EXPECT_EQ(CDoviMidiException(CDoviMidiException::kTimeout).GetLocalizedErrorString(),
	          juce::String("The instrument did not answer."));
	// This key has no entry in the XML, and the result is an empty string, not the key itself.
	EXPECT_TRUE(CDoviMidiException(CDoviMidiException::kReceiveError).GetLocalizedErrorString().isEmpty());
	CMoxResource::DestroyInstance();
	IxoMacSetBundle(nullptr);
	std::filesystem::remove_all(sFolder);
}

/*
 * Checks that the text keys gathered here resolve to a text that is not blank, and that the XML
 * table defines no key twice. The keys come from two sets: families put together from prefixes and
 * names, and literals found by running a regular expression over the source folders. Both go
 * through ExpectTexts, which looks each one up with the resource singleton that SetUp creates and
 * TearDown destroys. The LYRANT_RESOURCES variable locates the XML table, and the parent of that
 * folder is the root of the source scan.
 */
#include "foundation/MoxResource.h"
#include "sounddata/DoviException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
// Every key that the program builds, family by family.
std::set<std::string> KeysTheProgramBuilds()
{
    // A set, because the families overlap: "TitleReceiveProgram" comes from both the transfers and
    // the confirmations, and the second insert then changes nothing.
    std::set<std::string> keys;
    // Twelve names crossed with seven prefixes make 84 keys, such as "FailedLogPortOpen". A name
    // added here therefore demands seven texts in the table.
    const char* const apTransfers[] = {"DeviceInquiry", "ReceiveCurrentProgram", "ReceiveProgram",
                                       "TransmitCurrentProgram", "WriteProgram", "ReceiveGlobal", "WriteGlobal",
                                       "ReceiveAllPrograms", "WriteAllPrograms", "ReceiveAll", "WriteAll", "PortOpen"};
    for (const char* pName : apTransfers)
        for (const char* pPrefix : {"Title", "Progress", "TitleLog", "SuccessLog", "FailedLog", "Success", "Failed"})
            keys.insert(std::string(pPrefix) + pName);
    // Walks the exception class's own table, so a file error added there is tested without a
    // change here. Each entry needs a text under its own name and another with "Log" appended.
    for (const auto& key : CDoviFileException::sm_asFileErrorString)
    {
        keys.insert(key);
        keys.insert(std::string(key) + "Log");
    }
    for (const auto& key : CDoviMidiException::sm_asMidiErrorString)
    {
        keys.insert(key);
        keys.insert(std::string(key) + "Log");
    }
    // The library importers answer this key (and the file manager logs it with "Log") when the
    // document lacks the bank the data belongs in.
    keys.insert("FileErrorInternalError");
    keys.insert("FileErrorInternalErrorLog");
    const char* const apFileModes[] = {"OpenAllData", "SaveAllData", "LoadProgram", "SaveProgram", "LoadGlobal",
                                       "SaveGlobal", "SaveReport", "ImportOxaLibrary", "ImportKevraLibrary",
                                       "ImportMarnelLibrary"};
    for (const char* pMode : apFileModes)
    {
        // "OpenAllData" gives "TitleOpenAllData", "TitleLogOpenAllData" and
        // "DialogOpenAllDataMessage"; the last form has the mode in the middle.
        keys.insert(std::string("Title") + pMode);
        keys.insert(std::string("TitleLog") + pMode);
        keys.insert(std::string("Dialog") + pMode + "Message");
    }
    const char* const apConfirms[] = {"WriteProgram", "WriteAllPrograms", "ReceiveProgram", "ReceiveAllPrograms",
                                      "RestoreProgram", "InitializeProgram", "ReceiveAll", "WriteAll",
                                      "ReceiveGlobal", "WriteGlobal", "RestoreGlobal"};
    for (const char* pOperation : apConfirms)
    {
        keys.insert(std::string("Title") + pOperation);
        keys.insert(std::string("Confirm") + pOperation);
    }
    const char* const apRenames[] = {"ReceiveAllPrograms", "WriteAllPrograms", "ReceiveProgram", "TransmitProgram",
                                     "ReceiveGlobal", "WriteGlobal", "ReceiveCurrent", "TransmitCurrent",
                                     "ReceiveAllItems", "TransmitAllItems"};
    for (const char* pRename : apRenames)
        keys.insert(std::string("MenuItem") + pRename);
    for (int i = 0; i <= 8; ++i)
    {
        char acNumber[8];
        // The padding is part of the key: the suffixes run from "00" to "08", so an unpadded
        // "ProgListPopupMenu0" would be a different key.
        std::snprintf(acNumber, sizeof(acNumber), "%02d", i);
        keys.insert(std::string("ProgListPopupMenu") + acNumber);
        keys.insert(std::string("ProgListViewMenu") + acNumber);
    }
    // Keys that are listed whole. The four import titles repeat what apFileModes already yields,
    // which the set absorbs.
    for (const char* pKey : {"ButtonOk", "ButtonCancel", "ButtonYes", "ButtonNo", "ConfirmSaveChangesBefore",
                             "ConfirmSaveChangesAfter", "TitleSaveChanges", "MenuItemPrevItem", "MenuItemNextItem",
                             "MenuItemPrevProgram", "MenuItemNextProgram", "TitleDeviceScan", "UntitledFileName",
                             "TitleImportKevraLibrary", "TitleLogImportKevraLibrary", "TitleImportMarnelLibrary",
                             "TitleLogImportMarnelLibrary", "ErrorDialogTitle", "ErrorCannotUseMultiByteChar",
                             "BackgroundColourTitle", "BackgroundColourMessage"})
        keys.insert(pKey);
    return keys;
}

// The literal keys the sources ask for: GetLocalizedString("Key").
std::set<std::string> KeysInTheSources(const std::filesystem::path& root)
{
    std::set<std::string> keys;
    // Matches only a call whose whole argument is one string literal, so keys joined at run time
    // escape it and have to be listed in KeysTheProgramBuilds. The "re" delimiter is needed
    // because the pattern itself contains a closing parenthesis followed by a quote, which would
    // end a plain raw string.
    const std::regex lookup(R"re(GetLocalizedString\(\s*"([A-Za-z0-9_]+)"\s*\))re");
    for (const char* pFolder : {"app", "editors", "controls", "midi", "framework", "sounddata", "foundation"})
    {
        const std::filesystem::path folder = root / pFolder;
        // The directory iterator would throw on a missing folder. If all of them are missing the
        // result is empty, which the calling test rejects.
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            // The extra parentheses keep this from being parsed as a function declaration. The
            // file is read whole, so a call broken over two lines still matches.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Group 1 is the key without its quotes; the default-constructed iterator marks the
            // end of the matches.
            for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it)
                keys.insert((*it)[1].str());
        }
    }
    return keys;
}

class LocalizableStrings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* pResources = std::getenv("LYRANT_RESOURCES");
        // Has to come before the assignment below, since a path cannot be built from a null
        // pointer.
        ASSERT_NE(pResources, nullptr) << "the tests run with LYRANT_RESOURCES set";
        m_resources = pResources;
        ASSERT_TRUE(std::filesystem::exists(m_resources / "LocalizableStrings.xml"));
        ASSERT_NE(CMoxResource::CreateInstance(), nullptr);
    }
    void TearDown() override { CMoxResource::DestroyInstance(); }
    void ExpectTexts(const std::set<std::string>& keys)
    {
        // EXPECT rather than ASSERT lets one run report every missing key. Because of the trim, a
        // text made only of blanks counts as missing.
        for (const std::string& sKey : keys)
            EXPECT_TRUE(GetLocalizedString(juce::String(sKey)).trim().isNotEmpty()) << "no text for " << sKey;
    }

    std::filesystem::path m_resources;
};

TEST_F(LocalizableStrings, EveryKeyTheProgramBuildsHasAText)
{
    const std::set<std::string> keys = KeysTheProgramBuilds();
    ExpectTexts(keys);
}

TEST_F(LocalizableStrings, EveryKeyTheSourcesNameHasAText)
{
    // "/x/resources" gives "/x". With a trailing slash parent_path would only strip the slash, so
    // the variable has to be set without one.
    const std::set<std::string> keys = KeysInTheSources(m_resources.parent_path());
    // Without this, a wrong root would give an empty set and the test would pass without checking
    // anything.
    ASSERT_FALSE(keys.empty()) << "the scan found no look-up at all";
    ExpectTexts(keys);
}

TEST_F(LocalizableStrings, EachKeyIsDefinedOnce)
{
    // The table is parsed directly because a look-up answers one text per key and would not reveal
    // a second definition. Malformed XML gives a null root.
    std::unique_ptr<juce::XmlElement> pRoot = juce::XmlDocument::parse(juce::File(juce::String((m_resources / "LocalizableStrings.xml").string())));
    ASSERT_NE(pRoot, nullptr);
    std::set<std::string> seen;
    for (const juce::XmlElement* pChild : pRoot->getChildIterator())
    {
        // The element name is the key and its "Text" attribute carries the text.
        const std::string sKey = pChild->getTagName().toStdString();
        EXPECT_TRUE(seen.insert(sKey).second) << sKey << " is defined twice";
        EXPECT_TRUE(pChild->hasAttribute("Text")) << sKey;
    }
}
}  // namespace

/*
 * Checks the text shown for parameter values of programs and global data. The fixture loads the
 * value names once for its suite and unloads them afterwards; its helpers format one value through
 * an accessor and return the text. Other tests call the formatting functions directly, check that
 * the name lists are long enough for their value ranges, or run without the names to see the
 * fallback. Tables of cases pair a stored value with its text, since many values are offset,
 * scaled or named before they are shown.
 */
#include "foundation/VemoStringTable.h"
#include "sounddata/DoviGlobalAccessor.h"
#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviValueText.h"
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358GlobalData.h"
#include "sounddata/X7358GlobalParameterTable.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"
#include "sounddata/X7358StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kSynth = kX7358GroupTimbreSynth;
constexpr uint32_t kMfx = kX7358GroupMfx;

class CInitProgram : public CX7358ProgramData
{
public:
	CInitProgram()
	{
		// The template comes first, because the call after it reads the current oscillator
		// controls from the block.
		std::memcpy(GetDataPtr(), s_aiInitProgramData, kX7358ProgramBlockSize);
		OnInitializeOscCtrlValue();
	}
};

// The engine with the value names of the resource folder.
class ValueText : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		// Outside the test driver the resources are found beside the sources.
		if (std::getenv("LYRANT_RESOURCES") == nullptr) {
			const std::string source = __FILE__;
			// Cuts the path at its last "/tests/", so /a/tests/sounddata/x.cpp gives /a. The
			// variable has to be set before ParamFuncInitialize.
			const std::string root = source.substr(0, source.rfind("/tests/"));
			setenv("LYRANT_RESOURCES", (root + "/resources").c_str(), 1);
		}
		ParamFuncInitialize();
	}
	// Unloading matters to a later test, which asserts that no string table is present.
	static void TearDownTestSuite() { ParamFuncUninitialize(); }

	std::string Program(const tagDoviCommonParamId& id, int32_t iValue, int32_t iSize = 64)
	{
		char text[64];
		// Filling with x makes a missing terminator visible as extra characters in the returned
		// text. iSize may be smaller than the buffer to test cutting.
		std::memset(text, 'x', sizeof(text));
		EXPECT_TRUE(m_mAccessor.GetParameterValueString(&m_mProgram, id, iValue, text, iSize));
		return text;
	}
	std::string Global(uint32_t uGroup, uint32_t uIndex, int32_t iValue, int32_t iSize = 64)
	{
		char text[64];
		std::memset(text, 'x', sizeof(text));
		EXPECT_TRUE(m_mGlobalAccessor.GetParameterValueString(&m_mGlobal, GlobalId(uGroup, uIndex), iValue, text, iSize));
		return text;
	}

	CX7358ProgramAccessor m_mAccessor;
	CX7358GlobalAccessor m_mGlobalAccessor;
	CInitProgram m_mProgram;
	CX7358GlobalData m_mGlobal;
};
} // namespace

TEST_F(ValueText, ProgramTextsOfEveryKind)
{
	// Without the names the list values would all show numbers, so the test stops here with one
	// clear message.
	ASSERT_NE(GetStringTable(), nullptr) << "value names not loaded";
	struct tagCase
	{
		tagDoviCommonParamId id;
		int32_t value;
		const char* text;
	};
	// Pan counts from its centre 64: 1 gives L63 and 127 gives R63. Swing is stored at half its
	// size, so -50 reads -100%. Keys are named by octave from C-1 at 0, which puts 60 at C4.
	const tagCase cases[] = {
		{ComId(kSynth, 38, 0), 0, "+0"},            // "Filter 1 EG Int", signed numeric
		{ComId(kSynth, 38, 0), -5, "-5"},
		{ComId(kSynth, 36, 0), 0, "0"},             // "Filter 1 Cutoff"
		{ComId(kSynth, 52, 0), 64, "CNT"},          // "Pan"
		{ComId(kSynth, 52, 0), 1, "L63"},
		{ComId(kSynth, 52, 0), 127, "R63"},
		{ComId(kX7358GroupArpCommon, kX7358RowBpm, 0), 120, "120"},
		{ComId(kX7358GroupArpParam, 5, 0), 100, "100%"},   // "GateTime"
		{ComId(kX7358GroupArpParam, 6, 0), -50, "-100%"},  // "Swing"
		{ComId(kX7358GroupArpParam, 6, 0), 10, "+20%"},
		{ComId(kX7358GroupArpParam, 6, 0), 0, "+0%"},
		{ComId(kX7358GroupProgCommon, kX7358RowVoiceMode, 0), 2, "Split"},
		{ComId(kX7358GroupProgCommon, kX7358RowSplitKey, 0), 60, "C4"},
		{ComId(kX7358GroupProgCommon, kX7358RowSplitKey, 0), 0, "C-1"},
		{ComId(kX7358GroupProgCommon, kX7358RowTimbre2MidiCh, 0), 0, "1"},
		{ComId(kX7358GroupProgCommon, kX7358RowTimbre2MidiCh, 0), 16, "Global"},
		{ComId(kX7358GroupProgCommon, kX7358RowLongRibbonScaleKey, 0), -12, "-12"},  // list with negative minimum
		{ComId(kX7358GroupProgCommon, 53, 0), 4, "Motion"},                           // category
		{ComId(kSynth, 18, 1), 0, "+0"},                                               // vibrato intensity
		{ComId(kMfx, 1, 0), 6, "Delay"},
		{ComId(kMfx, 25, 0), 17, "Grain Shifter"},
	};
	for (const tagCase& c : cases) {
		EXPECT_EQ(Program(c.id, c.value), c.text)
			<< c.id.group << "/" << c.id.index << "/" << c.id.sub << " value " << c.value;
	}
}

TEST_F(ValueText, RulesThatDependOnTheProgram)
{
	const tagDoviCommonParamId control2 = ComId(kSynth, kX7358RowOsc1Control2, 0);
	// The text of control 2 depends on the current mode and wave, so these are set before each
	// group of checks: stored 0 reads "1" in mode 3 and "+0" with wave 5.
	m_mAccessor.SetParameter(&m_mProgram, ComId(kSynth, kX7358RowOsc1Mod, 0), 3);
	EXPECT_EQ(Program(control2, 0), "1") << "harmonics count from 1";
	m_mAccessor.SetParameter(&m_mProgram, ComId(kSynth, kX7358RowOsc1Wave, 0), 5);
	EXPECT_EQ(Program(control2, -63), "-63");
	EXPECT_EQ(Program(control2, 0), "+0");

	m_mAccessor.SetParameter(&m_mProgram, ComId(kMfx, 1, 0), 8);  // has an LFO spread at parameter 17
	// Effect parameters start at row 4 of the group, so parameter 17 is row 21. What that row
	// means depends on the effect type set just before, and the assertion on its key confirms it.
	const tagDoviCommonParamId spread = ComId(kMfx, 4 + 17, 0);
	ASSERT_EQ(std::string(m_mAccessor.GetStringTableKey(&m_mProgram, spread)), "FxLfoSpread");
	// The spread is stored in steps of ten degrees: -18 gives -180. The tab at the end is the
	// character that stands for the degree sign.
	EXPECT_EQ(Program(spread, -18), "-180\t");
	EXPECT_EQ(Program(spread, 0), "+0\t");
	EXPECT_EQ(Program(spread, 3), "+30\t");
	EXPECT_EQ(Program(ComId(kMfx, 4, 0), 0), "Dry");
	// The dry share comes first: 30 gives 100 - 30 = 70, then 30.
	EXPECT_EQ(Program(ComId(kMfx, 4, 0), 30), "70:30");

	m_mAccessor.SetParameter(&m_mProgram, ComId(kMfx, 1, 0), kX7358FxTypeRingModulator);
	ASSERT_EQ(std::string(m_mAccessor.GetStringTableKey(&m_mProgram, ComId(kMfx, 8, 0))), "FxFineValue");
	// For this effect the value is doubled before it is shown, 10 as +20. The shared rule for the
	// same key leaves it as it is, 3 as +3.
	EXPECT_EQ(Program(ComId(kMfx, 8, 0), 10), "+20 cent");
	EXPECT_EQ(Program(ComId(kMfx, 8, 0), -3), "-6 cent");
}

TEST_F(ValueText, FixedFormatsOfTheSharedRules)
{
	struct tagCase
	{
		const char* key;
		int32_t value;
		int32_t minimum;
		const char* text;
	};
	// The minimum is passed along because some texts depend on it: a gain of -41 reads "-Inf" when
	// -41 is its minimum. Bpm counts tenths, so 1205 is 120.5, and FxdBValue counts half decibels,
	// so 3 is +1.5dB. FxRotorRatio puts the value itself first, 30:70, the other way round from
	// the dry and wet text.
	const tagCase cases[] = {
		{"Bpm", 1205, 0, "120.5"},          {"PercentValue", 50, 0, "50%"},     {"FxWetDry", 100, 0, "Wet"},
		{"FxGainAdjust", -41, -41, "-Inf"}, {"FxGainAdjust", 0, -41, "0dB"},    {"FxGainAdjust", 5, -41, "+5dB"},
		{"FxRotorBalance", 0, 0, "Stop"},   {"FxRotorBalance", 1, 0, "0.50"},   {"FxRotorRatio", 0, 0, "Rotor"},
		{"FxRotorRatio", 100, 0, "Horn"},   {"FxRotorRatio", 30, 0, "30:70"},   {"FxVoiceCtrl", -63, -63, "Bottom"},
		{"FxVoiceCtrl", 63, -63, "Top"},    {"FxVoiceCtrl", 0, -63, "Center"},  {"FxVoiceCtrl", 7, -63, "+7"},
		{"FxdBValue", 3, -36, "+1.5dB"},    {"FxdBValue", -3, -36, "-1.5dB"},   {"FxEqQ", 5, 0, "1.0"},
		{"KHzValue", 8, 0, "8KHz"},         {"FxFineValue", 3, -50, "+3 cent"}, {"Value", 5, 0, "5"},
	};
	for (const tagCase& c : cases) {
		char text[32];
		DoviFormatProgramValue(c.key, c.value, c.minimum, text, sizeof(text));
		EXPECT_STREQ(text, c.text) << c.key << " " << c.value;
	}
}

TEST_F(ValueText, GlobalTextsOfEveryKind)
{
	struct tagCase
	{
		uint32_t group, index;
		int32_t value;
		const char* text;
	};
	// Tune is 440 Hz plus a tenth of the value, so -100 gives 430.0. Control sources follow two
	// named entries: 2 is CC#00, and after CC#95 at 97 the numbers jump to CC#102 at 98. User
	// scale texts are three characters wide, with the sign in front of the padding.
	const tagCase cases[] = {
		{0, 0, -100, "430.0 Hz"}, {0, 0, 5, "440.5 Hz"},   {0, 1, 0, "+0"},         {0, 1, -3, "-3"},
		{1, 4, 0, "Pitch Bend"},  {1, 4, 1, "After Touch"}, {1, 4, 2, "CC#00"},     {1, 4, 98, "CC#102"},
		{1, 4, 116, "CC#16 +/-"}, {1, 4, 118, "CC#19 +/-"}, {5, 0, -1, "Off"},      {5, 0, 95, "CC#95"},
		{5, 0, 96, "Off"},        {3, 0, 5, "+ 5"},         {3, 0, -5, "- 5"},      {3, 0, 0, "  0"},
		{1, 0, 15, "16"},         {4, 0, 16, "Global"},     {6, 0, 0, "001"},       {6, 39, 199, "200"},
		{2, 0, 1, "Enable"},      {0, 2, 0, "Off"},
	};
	for (const tagCase& c : cases)
		EXPECT_EQ(Global(c.group, c.index, c.value), c.text) << c.group << "/" << c.index << " value " << c.value;
}

TEST_F(ValueText, TextsStayInsideTheBufferAndAreTerminated)
{
	// The size includes the terminator: 4 leaves three characters and 1 leaves an empty text.
	EXPECT_EQ(Global(1, 4, 0, 4), "Pit");
	EXPECT_EQ(Global(1, 4, 0, 1), "");
	EXPECT_EQ(Program(ComId(kMfx, 1, 0), 9, 5), "Modu");
	char untouched[4] = {'a', 'b', 'c', 'd'};
	// With size 0 there is no room even for a terminator, so the call fails and writes nothing.
	EXPECT_FALSE(m_mAccessor.GetParameterValueString(&m_mProgram, ComId(kMfx, 1, 0), 1, untouched, 0));
	EXPECT_EQ(untouched[0], 'a');

	m_mAccessor.SetParameter(&m_mProgram, ComId(kMfx, 1, 0), 8);
	const tagDoviCommonParamId spread = ComId(kMfx, 4 + 17, 0);
	// The full text needs six bytes. With five the degree character is dropped and the number
	// stays whole; with three the number itself is cut.
	EXPECT_EQ(Program(spread, -18, 5), "-180") << "no room for the glyph";
	EXPECT_EQ(Program(spread, -18, 6), "-180\t");
	EXPECT_EQ(Program(spread, -18, 3), "-1");

	char longText[40];
	std::memset(longText, 'a', 31);
	longText[31] = 0;
	// The limit is 31 characters even though this buffer has room for more; after shortening the
	// text to 30, the glyph goes in at index 30.
	DoviAppendDegree(longText, sizeof(longText));
	EXPECT_EQ(std::strlen(longText), 31u) << "no glyph after 31 characters";
	longText[30] = 0;
	DoviAppendDegree(longText, sizeof(longText));
	EXPECT_EQ(longText[30], kDoviDegreeGlyph);
}

TEST_F(ValueText, MissingNamesShowTheIndex)
{
	char text[32];
	DoviFormatListValue("NoSuchKey", 7, text, sizeof(text));
	EXPECT_STREQ(text, "7");
	DoviFormatProgramValue("ArpLastStep", 12, 0, text, sizeof(text));  // list of 8
	EXPECT_STREQ(text, "12");
	// Lists with a negative minimum are indexed from that minimum, so 40 becomes 40 + 30 = 70.
	// That index is what appears when the list has no such entry.
	DoviFormatProgramValue("EqLowGain", 40, -30, text, sizeof(text));
	EXPECT_STREQ(text, "70") << "past the list: the offset index";
}

TEST_F(ValueText, EveryListKeyHasANameForEveryValueOfItsRange)
{
	CVemoStringTable* pTable = GetStringTable();
	ASSERT_NE(pTable, nullptr);
	struct tagUse
	{
		std::string key;
		int32_t minimum, maximum;
	};
	// Keys chosen by the program's state, besides the rows' own.
	std::vector<tagUse> uses = {{"NoiseFltBalance", -63, 63}, {"KnobAssignLfoSync", 0, 1}};
	// Keys that the program accessor formats itself.
	const std::set<std::string> formatted = {"ArpSwing", "VpmHarmonics"};
	CX7358ParameterTable programTable;
	for (uint32_t group = 0; group < kX7358NumProgramGroups; ++group) {
		for (uint32_t index = 0; index < programTable.GetNumDescriptorsInGroup(group); ++index) {
			const tagDoviParameterDescriptor* pRow = programTable.GetDescriptor(ComId(group, index, 0));
			// Unsupported rows are left out, so they need no names.
			if (pRow->supported != 0)
				uses.push_back({pRow->key, pRow->minimum, pRow->maximum});
		}
	}
	CX7358GlobalParameterTable globalTable;
	for (uint32_t group = 0; group < kX7358NumGlobalGroups; ++group) {
		for (uint32_t index = 0; index < globalTable.GetNumDescriptorsInGroup(group); ++index) {
			const tagDoviParameterDescriptor* pRow = globalTable.GetDescriptor(ComId(group, index, 0));
			if (pRow->supported != 0)
				uses.push_back({pRow->key, pRow->minimum, pRow->maximum});
		}
	}
	CX7358FxParameterTable fxTable;
	for (uint32_t type = 0; type < kX7358NumFxTypes; ++type) {
		for (uint32_t p = 0; p < kX7358NumFxParams; ++p) {
			const tagDoviFxParamDescriptor* pParam = fxTable.GetFxParamDescriptor(type, p);
			if (pParam->visible != 0)
				uses.push_back({pParam->key, pParam->minimum, pParam->maximum});
		}
	}
	for (const tagUse& use : uses) {
		char probe[32];
		// Keys with a fixed format never look up a list. The two format functions tell so by
		// returning true, and the minimum serves as a sample value.
		if (formatted.count(use.key) != 0 ||
		    DoviFormatProgramFixedValue(use.key.c_str(), use.minimum, use.minimum, probe, sizeof(probe)) ||
		    DoviFormatGlobalFixedValue(use.key.c_str(), use.minimum, use.minimum, probe, sizeof(probe)))
			continue;
		// A negative minimum is shifted to index 0, so -63 to 63 needs 127 names. Otherwise the
		// value is the index itself and the list must reach the maximum, even if the range starts
		// above 0.
		const int32_t needed = use.minimum < 0 ? use.maximum - use.minimum + 1 : use.maximum + 1;
		EXPECT_GE(pTable->GetNumStrings(use.key.c_str()), needed) << use.key;
	}
}

TEST(ValueTextNames, PriorityAndCategoryListsClampTheirIndex)
{
	EXPECT_STREQ(X7358GetPriorityName(0), "Off");
	EXPECT_STREQ(X7358GetPriorityName(9), "E");
	// Indexes below the range give the first name and those above give the last, so callers need
	// no check of their own.
	EXPECT_STREQ(X7358GetCategoryName(-1), "Synth Hard");
	EXPECT_STREQ(X7358GetCategoryName(14), "Vocoder");
	EXPECT_STREQ(X7358GetCategoryName(99), "User");
}

TEST(ValueTextWithoutTable, ListValuesShowTheirIndex)
{
	// The expected texts hold only while no table is loaded; with one, mode 2 would read "Split".
	ASSERT_EQ(GetStringTable(), nullptr);
	CX7358ProgramAccessor accessor;
	CInitProgram program;
	char text[16];
	accessor.GetParameterValueString(&program, ComId(kX7358GroupProgCommon, kX7358RowVoiceMode, 0), 2, text,
	                                 sizeof(text));
	EXPECT_STREQ(text, "2");
	accessor.GetParameterValueString(&program, ComId(kX7358GroupProgCommon, kX7358RowLongRibbonScaleKey, 0), -12,
	                                 text, sizeof(text));
	// The fallback shows the list index, not the value: -12 less the minimum of -12 is 0.
	EXPECT_STREQ(text, "0");
}

TEST(ValueTextGlobalFormatters, StandaloneFormattersWriteTheirFixedTexts)
{
	using Formatter = bool (*)(int32_t, char*, int32_t);
	struct tagCase
	{
		Formatter format;
		int32_t value;
		const char* text;
	};
	const tagCase cases[] = {
		{GetGlobalValueTune, -100, "430.0 Hz"},     {GetGlobalValueTune, 25, "442.5 Hz"},
		{GetGlobalValueUserScale, 5, "+ 5"},        {GetGlobalValueUserScale, -12, "-12"},
		{GetGlobalValueUserScale, 0, "  0"},        {GetGlobalValueMidiChannel, 0, "1"},
		{GetGlobalValueMidiChannel, 15, "16"},      {GetGlobalValueDirectValue, -7, "-7"},
		{GetGlobalValueCcNumber, 5, "CC#05"},       {GetGlobalValueCcNumber, 96, "Off"},
		{GetGlobalValueControlSource, 0, "Pitch Bend"}, {GetGlobalValueControlSource, 1, "After Touch"},
		{GetGlobalValueControlSource, 97, "CC#95"}, {GetGlobalValueControlSource, 98, "CC#102"},
	};
	for (const tagCase& c : cases) {
		char text[32];
		// The x filling exposes a formatter that does not terminate its text.
		std::memset(text, 'x', sizeof(text));
		EXPECT_TRUE(c.format(c.value, text, sizeof(text)));
		EXPECT_STREQ(text, c.text) << "value " << c.value;
	}
	char small[4];
	// A text cut to fit still counts as success.
	EXPECT_TRUE(GetGlobalValueControlSource(0, small, sizeof(small)));
	EXPECT_STREQ(small, "Pit");
	// These three produce no text on their own and return false.
	EXPECT_FALSE(GetGlobalValueProgramNumber(1, small, sizeof(small)));
	EXPECT_FALSE(GetGlobalValueDrumNumber(1, small, sizeof(small)));
	EXPECT_FALSE(GetGlobalValueStringTable(1, small, sizeof(small)));
}

/*
 * Exercises the rules that the program accessor applies between a parameter id and the packed
 * bytes of one program: ranges, names, enable states, stored biases and writes that change other
 * rows. The fixture holds an accessor and a program filled with the init data. Tests write through
 * Set, or poke raw bytes where a value has to bypass the accessor, and then read back through Get,
 * Enabled, Name or Byte. Accessor queries take the program because the answer for one row can
 * depend on values stored in others. The table loops reuse one program, so each case first sets
 * the rows it relies on.
 */
#include "sounddata/X7358FxParameterTable.h"
#include "sounddata/X7358ParameterTable.h"
#include "sounddata/X7358ProgramAccessor.h"
#include "sounddata/X7358ProgramData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Program whose block holds the built-in init data, so a test starts from known values and needs
// no file.
class CInitProgram : public CX7358ProgramData
{
public:
	CInitProgram()
	{
		std::memcpy(GetDataPtr(), s_aiInitProgramData, kX7358ProgramBlockSize);
		// Runs after the copy so that the init bytes are already in place when the oscillator
		// control values are initialised.
		OnInitializeOscCtrlValue();
	}
};

// The test framework constructs a new fixture for each test, so writes to m_mProgram never leak
// from one test into another.
class AccessorRules : public ::testing::Test
{
protected:
	// For timbre rows uSub selects the timbre, 0 for the first and 1 for the second. The default
	// of 0 suits rows that exist once.
	int32_t Get(uint32_t uGroup, uint32_t uIndex, uint32_t uSub = 0)
	{
		return m_mAccessor.GetParameter(&m_mProgram, ComId(uGroup, uIndex, uSub));
	}
	void Set(uint32_t uGroup, uint32_t uIndex, int32_t iValue, uint32_t uSub = 0)
	{
		m_mAccessor.SetParameter(&m_mProgram, ComId(uGroup, uIndex, uSub), iValue);
	}
	bool Enabled(uint32_t uGroup, uint32_t uIndex, uint32_t uSub = 0)
	{
		return m_mAccessor.IsEnable(&m_mProgram, ComId(uGroup, uIndex, uSub));
	}
	// Returns the stored byte as it is, with no bias removed and no clamping. Comparing it with
	// Get shows how a value is encoded.
	uint8_t Byte(uint32_t uOffset) { return m_mProgram.GetDataPtr()[uOffset]; }
	std::string Name(uint32_t uGroup, uint32_t uIndex, uint32_t uSub = 0)
	{
		const char* pName = m_mAccessor.GetParameterName(&m_mProgram, ComId(uGroup, uIndex, uSub));
		// Building a std::string from a null pointer is undefined, so a missing name becomes a
		// text that fails the comparison normally.
		return pName != nullptr ? pName : "(null)";
	}

	CX7358ProgramAccessor m_mAccessor;
	CInitProgram m_mProgram;
};

constexpr uint32_t kSynth = kX7358GroupTimbreSynth;
constexpr uint32_t kMfx = kX7358GroupMfx;
// Timbre byte offsets in the tests count from here. The second timbre's area lies
// kX7358TimbreAreaSize bytes further on.
constexpr uint32_t kTimbre1Byte = kX7358TimbreAreaOffset;
} // namespace

TEST_F(AccessorRules, OscillatorControlsFollowWaveAndMode)
{
	struct tagCase
	{
		int32_t wave, mode;
		int32_t min1, max1, min2, max2;
		const char* name1;
		const char* name2;
	};
	// Wave and mode together decide what the two controls mean. Wave 0 shows the mode at work:
	// mode 3 narrows the second control to 0 to 31. Waves 4 and 5 make the second control signed,
	// wave 7 makes the first signed, and wave 6 leaves both with the empty range 0 to 0.
	const tagCase cases[] = {
		{0, 0, 0, 127, 0, 127, "Waveform", "LFO 1 Mod Int"},
		{1, 0, 0, 127, 0, 127, "Pulse Width", "LFO 1 Mod Int"},
		{3, 0, 0, 127, 0, 127, "Wave Shape", "Wave Shape Mod Int"},
		{2, 1, 0, 127, 0, 127, "Mod.Depth", "LFO 1 Mod Int"},
		{0, 2, 0, 127, 0, 127, "Detune", "Unison Phase"},
		{0, 3, 0, 127, 0, 31, "Mod.Depth", "Mod.Harmonics"},
		{4, 0, 0, 127, -63, 63, "Formant Width", "Formant Shift"},
		{5, 0, 0, 127, -63, 63, "Resonance", "LPF/HPF Balance"},
		{6, 0, 0, 0, 0, 0, "---", "---"},
		{7, 0, -63, 63, 0, 0, "Gain", "---"},
	};
	const tagDoviCommonParamId control1 = ComId(kSynth, kX7358RowOsc1Control1, 0);
	const tagDoviCommonParamId control2 = ComId(kSynth, kX7358RowOsc1Control2, 0);
	for (const tagCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.wave) + "/" + std::to_string(c.mode));
		// The wave goes first because it limits the mode. Under wave 4 the mode's maximum is 0, so
		// a mode set before the wave could be lost.
		Set(kSynth, kX7358RowOsc1Wave, c.wave);
		Set(kSynth, kX7358RowOsc1Mod, c.mode);
		// Confirms that the wave accepted the mode. Otherwise the ranges and names below would be
		// checked for a different pair.
		EXPECT_EQ(Get(kSynth, kX7358RowOsc1Mod), c.mode);
		EXPECT_EQ(m_mAccessor.GetParameterMin(&m_mProgram, control1), c.min1);
		EXPECT_EQ(m_mAccessor.GetParameterMax(&m_mProgram, control1), c.max1);
		EXPECT_EQ(m_mAccessor.GetParameterMin(&m_mProgram, control2), c.min2);
		EXPECT_EQ(m_mAccessor.GetParameterMax(&m_mProgram, control2), c.max2);
		EXPECT_EQ(Name(kSynth, kX7358RowOsc1Control1), c.name1);
		EXPECT_EQ(Name(kSynth, kX7358RowOsc1Control2), c.name2);
	}
}

TEST_F(AccessorRules, FormantWaveForcesModeZeroAndCentresTheSecondControl)
{
	// A mode other than zero is needed first, so that the change to wave 4 has something to reset.
	Set(kSynth, kX7358RowOsc1Mod, 2);
	Set(kSynth, kX7358RowOsc1Wave, 4);
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Mod), 0);
	EXPECT_EQ(m_mAccessor.GetParameterMax(&m_mProgram, ComId(kSynth, kX7358RowOsc1Mod, 0)), 0);
	Set(kSynth, kX7358RowOsc1Control2, -10);
	// The signed control is stored with a bias of 64: -10 + 64 = 54.
	EXPECT_EQ(Byte(kTimbre1Byte + 18), 54);
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Control2), -10);
	Set(kSynth, kX7358RowOsc1Control2, -100);
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Control2), -63);
	EXPECT_EQ(m_mAccessor.GetStringTableKey(&m_mProgram, ComId(kSynth, kX7358RowOsc1Control2, 0)), std::string("Value"));
	// Waves 4 and 5 share the range -63 to 63 for this control, but its string table key still
	// changes with the wave.
	Set(kSynth, kX7358RowOsc1Wave, 5);
	EXPECT_EQ(m_mAccessor.GetStringTableKey(&m_mProgram, ComId(kSynth, kX7358RowOsc1Control2, 0)),
	          std::string("NoiseFltBalance"));
}

TEST_F(AccessorRules, HarmonicsModeStoresFourTimesTheValue)
{
	Set(kSynth, kX7358RowOsc1Wave, 0);
	Set(kSynth, kX7358RowOsc1Mod, 3);
	// The value is scaled by four on the way in, 31 * 4 = 124, and divided again when read.
	Set(kSynth, kX7358RowOsc1Control2, 31);
	EXPECT_EQ(Byte(kTimbre1Byte + 18), 124);
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Control2), 31);
	// The limit applies before the scaling: 40 becomes 31 and the byte stays 124, where an
	// unclamped 40 would give 160.
	Set(kSynth, kX7358RowOsc1Control2, 40);
	EXPECT_EQ(Byte(kTimbre1Byte + 18), 124);
	EXPECT_EQ(m_mAccessor.GetStringTableKey(&m_mProgram, ComId(kSynth, kX7358RowOsc1Control2, 0)),
	          std::string("VpmHarmonics"));
}

TEST_F(AccessorRules, AudioInWaveCentresTheFirstControl)
{
	Set(kSynth, kX7358RowOsc1Wave, 7);
	// Here it is the first control that carries the bias of 64, so -20 is stored as 44.
	Set(kSynth, kX7358RowOsc1Control1, -20);
	EXPECT_EQ(Byte(kTimbre1Byte + 17), 44);
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Control1), -20);
	EXPECT_TRUE(Enabled(kSynth, kX7358RowOsc1Control1));
	EXPECT_FALSE(Enabled(kSynth, kX7358RowOsc1Control2));
	EXPECT_FALSE(Enabled(kSynth, kX7358RowOsc1PcmWave));
}

TEST_F(AccessorRules, PcmWaveReadsZeroForItsFirstControlWhateverItsByte)
{
	Set(kSynth, kX7358RowOsc1Wave, 6);
	// Poked directly because the control's range is 0 to 0 under this wave, so Set could not store
	// 100. The read must give 0 even though the byte does not.
	m_mProgram.GetDataPtr()[kTimbre1Byte + 17] = 100;
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Control1), 0);
	EXPECT_FALSE(Enabled(kSynth, kX7358RowOsc1Control1));
	EXPECT_TRUE(Enabled(kSynth, kX7358RowOsc1PcmWave));
}

TEST_F(AccessorRules, WaveOutsideTheInstrumentsKeepsTheRowName)
{
	m_mProgram.GetDataPtr()[kTimbre1Byte + 16] = 0x0B;  // wave 11 from a file
	// The name is chosen from the stored wave 11, not from the clamped one. Get reports wave 7,
	// and that wave would have named this control "Gain".
	EXPECT_EQ(Name(kSynth, kX7358RowOsc1Control1), "OSC 1 Control 1");
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Wave), 7);
	EXPECT_EQ(Get(kSynth, kX7358RowOsc1Control1), 0);
}

TEST_F(AccessorRules, LongRibbonFilterIntensityWritesBothTimbres)
{
	// The intensity exists once in each timbre's area, and the two copies are kept equal whichever
	// timbre the id names. The test therefore writes through timbre 1 and then through timbre 2.
	Set(kSynth, kX7358RowLongRibbonFilterInt, 10, 0);
	EXPECT_EQ(Get(kSynth, kX7358RowLongRibbonFilterInt, 0), 10);
	EXPECT_EQ(Get(kSynth, kX7358RowLongRibbonFilterInt, 1), 10);
	Set(kSynth, kX7358RowLongRibbonFilterInt, -4, 1);
	EXPECT_EQ(Get(kSynth, kX7358RowLongRibbonFilterInt, 0), -4);
	// -4 + 64 = 60, found at offset 91 of both areas.
	EXPECT_EQ(Byte(kTimbre1Byte + 91), 60);
	EXPECT_EQ(Byte(kTimbre1Byte + kX7358TimbreAreaSize + 91), 60);
}

TEST_F(AccessorRules, VoiceModeEnablesSplitChannelAndTimbreTwo)
{
	struct tagCase
	{
		int32_t voiceMode;
		bool splitKey, midiChannel, timbre2;
	};
	// The split key is live in mode 2 only and the second MIDI channel in mode 3 only. Timbre 2 is
	// live in every mode but 0.
	const tagCase cases[] = {
		{0, false, false, false},
		{1, false, false, true},
		{2, true, false, true},
		{3, false, true, true},
	};
	for (const tagCase& c : cases) {
		SCOPED_TRACE(c.voiceMode);
		Set(kX7358GroupProgCommon, kX7358RowVoiceMode, c.voiceMode);
		EXPECT_EQ(Enabled(kX7358GroupProgCommon, kX7358RowSplitKey), c.splitKey);
		EXPECT_EQ(Enabled(kX7358GroupProgCommon, kX7358RowTimbre2MidiCh), c.midiChannel);
		EXPECT_EQ(Enabled(kSynth, 36, 1), c.timbre2);
		EXPECT_EQ(Enabled(kX7358GroupTimbreIfx, 48, 1), c.timbre2);
		// Timbre 1 does not depend on the voice mode, so the same row stays enabled for it in each
		// case.
		EXPECT_TRUE(Enabled(kSynth, 36, 0));
	}
}

TEST_F(AccessorRules, SwitchesEnableTheirDependants)
{
	struct tagCase
	{
		const char* what;
		uint32_t switchGroup, switchRow;
		int32_t off, on;
		uint32_t group, row;
		// False marks a row that is live while the switch is off, such as an LFO frequency that a
		// sync note replaces.
		bool enabledWhenOn;
	};
	// The off and on values are not just 0 and 1. For the hold data row a sensitivity of 126 still
	// counts as off, and 127 turns it on.
	const tagCase cases[] = {
		{"scale range", kX7358GroupProgCommon, kX7358RowLongRibbonScaleSw, 0, 1, kX7358GroupProgCommon,
		 kX7358RowLongRibbonScaleRange, true},
		{"scale key", kX7358GroupProgCommon, kX7358RowLongRibbonScaleSw, 0, 1, kX7358GroupProgCommon,
		 kX7358RowLongRibbonScaleKey, true},
		{"unison detune", kX7358GroupTimbreCommon, kX7358RowUnisonVoices, 0, 2, kX7358GroupTimbreCommon,
		 kX7358RowUnisonDetune, true},
		{"filter 2", kSynth, kX7358RowFilterRouting, 0, 1, kSynth, 41, true},
		{"drive depth", kSynth, kX7358RowDriveType, 0, 3, kSynth, kX7358RowDriveDepth, true},
		{"lfo 1 frequency", kSynth, kX7358RowLfo1BpmSync, 0, 1, kSynth, kX7358RowLfo1Frequency, false},
		{"lfo 1 sync note", kSynth, kX7358RowLfo1BpmSync, 0, 1, kSynth, kX7358RowLfo1SyncNote, true},
		{"lfo 2 frequency", kSynth, kX7358RowLfo2BpmSync, 0, 1, kSynth, kX7358RowLfo2Frequency, false},
		{"hold data", kX7358GroupVocoder, kX7358RowVocoderEfSens, 126, 127, kX7358GroupVocoder, 60, true},
	};
	for (const tagCase& c : cases) {
		SCOPED_TRACE(c.what);
		Set(c.switchGroup, c.switchRow, c.off);
		// The off state is checked as well as the on state, so a row that always gives the same
		// answer fails one of the two.
		EXPECT_EQ(Enabled(c.group, c.row), !c.enabledWhenOn);
		Set(c.switchGroup, c.switchRow, c.on);
		EXPECT_EQ(Enabled(c.group, c.row), c.enabledWhenOn);
	}
}

TEST_F(AccessorRules, LastStepEnablesTheStepsUpToIt)
{
	// The last step counts from zero: a value of 3 enables the switches of steps 0 to 3, which the
	// failure message numbers 1 to 4.
	Set(kX7358GroupArpParam, kX7358RowArpLastStep, 3);
	for (uint32_t step = 0; step < 8; ++step)
		EXPECT_EQ(Enabled(kX7358GroupArpParam, kX7358RowArpFirstStepSw + step), step <= 3) << "step " << step + 1;
	EXPECT_FALSE(Enabled(kX7358GroupArpParam, 17)) << "unsupported step row";
}

TEST_F(AccessorRules, DelaySyncSwitchMovesTheRibbonAssignment)
{
	Set(kMfx, 1, kX7358FxTypeDelay);
	EXPECT_EQ(Get(kMfx, 2), 31) << "fresh ribbon assignment";
	// Effect 1's parameters start at row 4, so 4 + 2 is parameter 2, the delay's sync switch.
	Set(kMfx, 4 + 2, 1);  // sync on
	// Parameters 3 and 6 form a pair, of which the sync switch makes one active. With sync on, an
	// assignment to 3 is turned into 6, and switching sync off moves it back to 3.
	Set(kMfx, 2, 3);
	EXPECT_EQ(Get(kMfx, 2), 6);
	Set(kMfx, 4 + 2, 0);
	EXPECT_EQ(Get(kMfx, 2), 3);
	// With sync off, parameter 6 is the inactive member and cannot be assigned. An id outside the
	// effects group cannot be assigned either.
	EXPECT_FALSE(m_mAccessor.GetFxParamKnobAssignable(&m_mProgram, ComId(kMfx, 4 + 6, 0)));
	EXPECT_FALSE(m_mAccessor.GetFxParamKnobAssignable(&m_mProgram, ComId(kSynth, 36, 0)));
}

TEST_F(AccessorRules, EffectOffDisablesEveryParameterButTheType)
{
	// Row 25 is effect 2's type. Rows 26 and 27 are its ribbon assignments and rows 28 to 47 its
	// parameters.
	Set(kMfx, 25, 0);
	EXPECT_TRUE(Enabled(kMfx, 25));
	for (uint32_t row = 26; row < 48; ++row)
		EXPECT_FALSE(Enabled(kMfx, row)) << "row " << row;
}

TEST_F(AccessorRules, EffectCentreFollowsTheType)
{
	m_mProgram.GetDataPtr()[kX7358MfxAreaOffset + 10] = 70;
	Set(kMfx, 1, kX7358FxTypeFilter);
	// Written after the type is chosen, because choosing a type writes its defaults over the
	// parameters. Row 10 is parameter 6.
	m_mProgram.GetDataPtr()[kX7358MfxAreaOffset + 10] = 70;
	EXPECT_EQ(m_mAccessor.GetParameterCenter(&m_mProgram, ComId(kMfx, 10, 0)), 64);
	EXPECT_EQ(m_mAccessor.GetParameterDirect(&m_mProgram, ComId(kMfx, 10, 0)), 6);
	Set(kMfx, 1, 1);  // compressor
	m_mProgram.GetDataPtr()[kX7358MfxAreaOffset + 10] = 70;
	// The compressor has no centre for this parameter, so the same byte reads 70 instead of 70 -
	// 64 = 6. The direct read does not clamp, although this row's maximum is 0.
	EXPECT_EQ(m_mAccessor.GetParameterDirect(&m_mProgram, ComId(kMfx, 10, 0)), 70);
}

TEST_F(AccessorRules, UnknownEffectTypeIsSafeAndTheTypeStaysEditable)
{
	m_mProgram.GetDataPtr()[kX7358MfxAreaOffset] = 0x7F;  // type 127 from a file
	for (uint32_t row = 2; row < 24; ++row) {
		const tagDoviCommonParamId id = ComId(kMfx, row, 0);
		SCOPED_TRACE(row);
		EXPECT_FALSE(m_mAccessor.IsEnable(&m_mProgram, id));
		EXPECT_FALSE(m_mAccessor.GetFxParamKnobAssignable(&m_mProgram, id));
		EXPECT_NE(m_mAccessor.GetParameterName(&m_mProgram, id), nullptr);
		char text[32];
		EXPECT_TRUE(m_mAccessor.GetParameterValueString(&m_mProgram, id, text, sizeof(text)));
		// Writing under an unknown type must leave the type byte alone. The check after the loop
		// depends on that.
		Set(kMfx, row, 5);
	}
	EXPECT_EQ(Get(kMfx, 1), 17) << "read clamps to the last type";
	EXPECT_TRUE(Enabled(kMfx, 1));
	// The type row stays enabled so that a known type can still be chosen, which brings the
	// parameter rows back to life.
	Set(kMfx, 1, kX7358FxTypeDelay);
	EXPECT_EQ(Get(kMfx, 1), static_cast<int32_t>(kX7358FxTypeDelay));
	EXPECT_TRUE(Enabled(kMfx, 4));
}

TEST_F(AccessorRules, ChosenTypeWritesItsDefaultsInsideTheirRanges)
{
	for (uint32_t type = 0; type < kX7358NumFxTypes; ++type) {
		Set(kMfx, 25, static_cast<int32_t>(type));
		for (uint32_t p = 0; p < kX7358NumFxParams; ++p) {
			const tagDoviFxParamDescriptor* pParam = m_mAccessor.GetFxParamDescriptor(type, p);
			const int32_t value = Get(kMfx, 28 + p);
			// Get clamps and the direct read does not, so the two agree only if the stored default
			// already lies inside its range.
			EXPECT_EQ(m_mAccessor.GetParameterDirect(&m_mProgram, ComId(kMfx, 28 + p, 0)), value)
				<< "type " << type << " parameter " << p << " default outside its range";
			// Hidden rows are left out, and so are defaults outside their own range, since those
			// are stored clamped and differ from the table.
			if (pParam->visible != 0 && pParam->defaultValue >= pParam->minimum &&
			    pParam->defaultValue <= pParam->maximum) {
				EXPECT_EQ(value, pParam->defaultValue) << "type " << type << " parameter " << p;
			}
		}
	}
}

TEST_F(AccessorRules, EffectParametersAnswerWithTheCurrentTypesRow)
{
	// Effect 2 parameter 6: "Mod Intensity" of the filter, an empty row of the compressor.
	const tagDoviCommonParamId id = ComId(kMfx, 28 + 6, 0);
	Set(kMfx, 25, kX7358FxTypeFilter);
	EXPECT_EQ(Name(kMfx, 28 + 6), "Mod Intensity");
	EXPECT_EQ(m_mAccessor.GetParameterMin(&m_mProgram, id), -63);
	EXPECT_EQ(m_mAccessor.GetParameterMax(&m_mProgram, id), 63);
	EXPECT_EQ(m_mAccessor.GetParameterType(&m_mProgram, id), kDoviKindNumeric);
	EXPECT_TRUE(m_mAccessor.IsVisible(&m_mProgram, id));
	EXPECT_STREQ(m_mAccessor.GetStringTableKey(&m_mProgram, ComId(kMfx, 28 + 1, 0)), "FxFltType");
	EXPECT_EQ(m_mAccessor.GetParameterType(&m_mProgram, ComId(kMfx, 28 + 1, 0)), kDoviKindList);
	// -100 is first limited to -63 and then stored as -63 + 64 = 1.
	Set(kMfx, 28 + 6, -100);
	EXPECT_EQ(Get(kMfx, 28 + 6), -63);
	EXPECT_EQ(Byte(kX7358MfxAreaOffset + 28 + 6), 1) << "stored with the row's bias of 64";

	// The same id now answers for the compressor, with no other change to the program.
	Set(kMfx, 25, 1);  // compressor: parameter 6 is an empty row
	EXPECT_FALSE(m_mAccessor.IsVisible(&m_mProgram, id));
	EXPECT_EQ(m_mAccessor.GetParameterMax(&m_mProgram, id), 0);
	EXPECT_EQ(m_mAccessor.GetParameterType(&m_mProgram, ComId(kMfx, 1, 0)), kDoviKindList);
	EXPECT_TRUE(m_mAccessor.IsVisible(&m_mProgram, ComId(kMfx, 2, 0))) << "ribbon rows use their own row";
}

TEST_F(AccessorRules, SwapKnobAssignMovesOnlyAMemberOfThePair)
{
	Set(kMfx, 1, kX7358FxTypeDelay);
	const tagDoviCommonParamId id = ComId(kMfx, 4, 0);
	Set(kMfx, 2, 3);
	// The last two arguments are the pair. The argument after the id picks the member to end on, 1
	// for the second and 0 for the first.
	m_mAccessor.FxSwapKnobAssign(&m_mProgram, id, 1, 2, 3, 6);
	EXPECT_EQ(Get(kMfx, 2), 6);
	m_mAccessor.FxSwapKnobAssign(&m_mProgram, id, 1, 2, 3, 6);
	EXPECT_EQ(Get(kMfx, 2), 6) << "already the second";
	m_mAccessor.FxSwapKnobAssign(&m_mProgram, id, 0, 2, 3, 6);
	EXPECT_EQ(Get(kMfx, 2), 3);
	// The direct write stores 9, which is neither 3 nor 6, so the swap has nothing to move.
	m_mAccessor.SetParameterDirect(&m_mProgram, ComId(kMfx, 2, 0), 9);
	m_mAccessor.FxSwapKnobAssign(&m_mProgram, id, 1, 2, 3, 6);
	EXPECT_EQ(Get(kMfx, 2), 9) << "not a member of the pair";
	// This pair does contain the stored 9, so it is the id's group alone that stops the move to 6.
	m_mAccessor.FxSwapKnobAssign(&m_mProgram, ComId(kSynth, 2, 0), 1, 2, 9, 6);
	EXPECT_EQ(Get(kMfx, 2), 9) << "ids outside the effects change nothing";
}

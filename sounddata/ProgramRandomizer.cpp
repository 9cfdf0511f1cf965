/*
 * Fills one timbre of a program with random values in two passes: a uniform draw over a table of
 * rows, each within the range the accessor reports, then weighted draws that overwrite part of
 * those rows and add others. Later draws read back values already stored, so the order of the
 * statements matters. The helpers work on the program and timbre kept as members, and Execute or
 * ExecuteSimpleRandomize has to set the program first. Every draw goes through one random source,
 * so a repeatable source gives repeatable sounds.
 */
#include "sounddata/ProgramRandomizer.h"

#include "sounddata/DoviParamFunc.h"
#include "sounddata/DoviProgramAccessor.h"
#include "sounddata/Program.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
constexpr uint32_t kTimbreCommon = 1;
constexpr uint32_t kTimbreSynth = 2;
constexpr int kNumPatches = 5;
// Weights of the patch sources. The first nine add up to 100, so a draw below 100 always lands on
// one of them and the zero entries are never chosen.
constexpr int kPatchSourceWeights[13] = {5, 3, 15, 16, 16, 5, 3, 25, 12, 0, 0, 0, 0};
}  // namespace

// Holding the generator behind a pointer keeps JUCE out of the header.
struct CJuceRandomSource::tagState
{
	juce::Random m_random{juce::Time::currentTimeMillis()};
};

CJuceRandomSource::CJuceRandomSource() : m_pState(std::make_unique<tagState>()) {}

// Defined here because unique_ptr needs the complete tagState to delete it.
CJuceRandomSource::~CJuceRandomSource() = default;

int32_t CJuceRandomSource::NextInt(int32_t iBound)
{
	// JUCE requires a bound above 0, so bounds of 1 or less are answered without touching the
	// generator.
	return iBound <= 1 ? 0 : m_pState->m_random.nextInt(iBound);
}

float CJuceRandomSource::NextFloat()
{
	return m_pState->m_random.nextFloat();
}

// The entries must match kNumSimpleRows: a shorter list would be padded with zeros, and row 0
// would be randomized too.
const uint32_t CProgramRandomizer::sm_auSimpleRows[kNumSimpleRows] = {
	19, 21, 22, 23, 24, 26, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,  43,  44,  45,  46,  48,
	50, 51, 54, 30, 31, 32, 55, 56, 57, 58, 60, 63, 64, 65, 66, 68, 71, 72, 73,  74,  76,  79,  81,  82,
	83, 85, 86, 88, 89, 90, 92, 93, 94, 95, 96, 97, 99, 100, 101, 102, 103, 105, 106, 107, 108, 109,
};

// A subset of the simple rows. The patch rows from 93 to 109 are left out, since RandomizePatch
// sets them itself.
const uint32_t CProgramRandomizer::sm_auSynthRows[kNumSynthRows] = {
	21, 22, 23, 24, 26, 33, 35, 36, 37, 41, 42, 43, 48, 50, 51, 72, 73, 79, 81, 82, 83, 85, 86, 88, 89, 90, 92,
};

CProgramRandomizer::CProgramRandomizer(CRandomSource* pSource) : m_pSource(pSource)
{
	// Draws use m_pSource alone. m_pOwnSource is filled only here, so a caller's source is never
	// deleted and has to outlive the randomizer.
	if (m_pSource == nullptr)
	{
		m_pOwnSource = std::make_unique<CJuceRandomSource>();
		m_pSource = m_pOwnSource.get();
	}
}

CProgramRandomizer::~CProgramRandomizer() = default;

int32_t CProgramRandomizer::GetParameter(uint32_t uGroup, uint32_t uIndex)
{
	CDoviProgramAccessor* accessor = DoviGetProgramAccessor();
	if (accessor == nullptr)
		return 0;
	return accessor->GetParameter(m_pProgram, uGroup, uIndex, static_cast<uint32_t>(m_iTimbre));
}

void CProgramRandomizer::SetParameter(uint32_t uGroup, uint32_t uIndex, int32_t iValue)
{
	if (CDoviProgramAccessor* accessor = DoviGetProgramAccessor())
		accessor->SetParameter(m_pProgram, uGroup, uIndex, static_cast<uint32_t>(m_iTimbre), iValue);
}

bool CProgramRandomizer::Chance(float fProbability)
{
	// NextFloat stays below 1, so with this strict comparison a probability of 1 always succeeds
	// and 0 never does.
	return fProbability > m_pSource->NextFloat();
}

int32_t CProgramRandomizer::GetRandomValue(int32_t a, int32_t b, float fProbability, int32_t c, int32_t d)
{
	// With a probability of 1 the second pair is never used, so callers pass a filler such as 0,
	// 127. For example, (0, 48, 1.0f, 0, 127) yields 0 to 47.
	if (Chance(fProbability))
		return a == b ? a : a + m_pSource->NextInt(b - a);
	return c == d ? c : c + m_pSource->NextInt(d - c);
}

int32_t CProgramRandomizer::DrawInRange(uint32_t uGroup, uint32_t uIndex)
{
	CDoviProgramAccessor* accessor = DoviGetProgramAccessor();
	if (accessor == nullptr)
		return 0;
	const auto id = ComId(uGroup, uIndex, static_cast<uint32_t>(m_iTimbre));
	const int32_t minimum = accessor->GetParameterMin(m_pProgram, id);
	const int32_t maximum = accessor->GetParameterMax(m_pProgram, id);
	// The + 1 makes up for the exclusive upper end of GetRandomValue: limits of 0 and 3 can give
	// 0, 1, 2 or 3.
	return GetRandomValue(minimum, maximum + 1, 1.0f, 0, 127);
}

void CProgramRandomizer::RandomizeRows(const uint32_t* pRows, int iCount)
{
	CDoviProgramAccessor* accessor = DoviGetProgramAccessor();
	if (accessor == nullptr || m_pProgram == nullptr)
		return;
	for (int i = 0; i < iCount; ++i)
	{
		const auto id = ComId(kTimbreSynth, pRows[i], static_cast<uint32_t>(m_iTimbre));
		// Asked for each row just before its write, as the answer takes the program and may depend
		// on rows written earlier in the loop.
		if (!accessor->IsEnable(m_pProgram, id))
			continue;
		const int32_t minimum = accessor->GetParameterMin(m_pProgram, id);
		const int32_t maximum = accessor->GetParameterMax(m_pProgram, id);
		// A row with a single possible value has nothing to draw, and an inverted range must not
		// reach the bound below.
		if (maximum <= minimum)
			continue;
		// Both ends included, so that a switch can be switched on as well.
		accessor->SetParameter(m_pProgram, id, minimum + m_pSource->NextInt(maximum - minimum + 1));
	}
}

void CProgramRandomizer::Execute(CProgram* pProgram, int32_t iMode, int32_t iTimbre)
{
	// Stored for every mode, so a later ExecuteSynthRandomize call works on this program even if
	// this call does nothing else.
	m_pProgram = pProgram;
	m_iTimbre = iTimbre;
	if (iMode == 0)
		ExecuteSynthRandomize(iTimbre);
}

void CProgramRandomizer::ExecuteSimpleRandomize(CProgram* pProgram, int32_t iTimbre)
{
	m_pProgram = pProgram;
	m_iTimbre = iTimbre;
	RandomizeRows(sm_auSimpleRows, kNumSimpleRows);
}

void CProgramRandomizer::SimpleSynthRandomize(int32_t iTimbre)
{
	m_iTimbre = iTimbre;
	RandomizeRows(sm_auSynthRows, kNumSynthRows);
}

void CProgramRandomizer::CorrectDecaySustain(uint32_t uDecayRow, uint32_t uSustainRow)
{
	// Acts only on sums below 65, and then in half the cases: 30 + 20 qualifies, 40 + 25 does not.
	// A second toss decides whether sustain or decay is redrawn, from 64 upward in either case.
	if (GetParameter(kTimbreSynth, uDecayRow) + GetParameter(kTimbreSynth, uSustainRow) >= 65 || !Chance(0.5f))
		return;
	if (Chance(0.5f))
		SetParameter(kTimbreSynth, uSustainRow, GetRandomValue(96, 127, 0.7f, 64, 95));
	else
		SetParameter(kTimbreSynth, uDecayRow, GetRandomValue(64, 72, 0.7f, 73, 127));
}

// Rows 35 and 36 choose the range, so both must be stored before the call. The balance picks one
// of four bands and the cutoff a range within it. With balance 20 and cutoff 20 the result is 35
// to 62 in nine of ten cases; with balance 60 and cutoff 100 it is mostly -63 to -41.
int32_t CProgramRandomizer::DrawFilter1EgIntensity()
{
	const int32_t balance = GetParameter(kTimbreSynth, 35);
	const int32_t cutoff = GetParameter(kTimbreSynth, 36);
	if (balance < 48)
	{
		if (cutoff < 32)
			return GetRandomValue(35, 63, 0.9f, 24, 34);
		if (cutoff > 63)
			return GetRandomValue(-5, 20, 0.55f, -20, 63);
		return GetRandomValue(24, 63, 0.86f, 1, 23);
	}
	if (balance < 80)
	{
		if (cutoff > 96)
			return GetRandomValue(-63, -40, 0.9f, -39, -24);
		if (cutoff < 65)
			return GetRandomValue(-32, 24, 0.7f, -63, 63);
		return GetRandomValue(-63, -30, 0.85f, -29, -12);
	}
	// In this top band the cutoff is ignored and the draw covers -63 to 62.
	if (balance > 113)
		return GetRandomValue(-63, 63, 1.0f, 0, 127);
	if (cutoff >= 45 && cutoff <= 85)
		return GetRandomValue(-20, 20, 0.8f, -63, 63);
	if (cutoff < 45)
		return GetRandomValue(30, 63, 0.8f, 0, 63);
	return GetRandomValue(-63, -30, 0.8f, -63, 0);
}

// Works like DrawFilter1EgIntensity, but row 41 picks the band instead of the balance: type 0
// takes the ranges of the lowest band, type 1 nearly those of the second, and other types those of
// the third. Rows 41 and 42 must be stored first.
int32_t CProgramRandomizer::DrawFilter2EgIntensity()
{
	const int32_t type = GetParameter(kTimbreSynth, 41);
	const int32_t cutoff = GetParameter(kTimbreSynth, 42);
	if (type == 0)
	{
		if (cutoff < 32)
			return GetRandomValue(35, 63, 0.9f, 24, 34);
		if (cutoff > 63)
			return GetRandomValue(-5, 20, 0.55f, -20, 63);
		return GetRandomValue(24, 63, 0.86f, 1, 23);
	}
	if (type == 1)
	{
		if (cutoff >= 97)
			return GetRandomValue(-63, -35, 0.9f, -34, -24);
		if (cutoff < 65)
			return GetRandomValue(-32, 24, 0.7f, -63, 63);
		return GetRandomValue(-63, -30, 0.85f, -29, -12);
	}
	if (cutoff >= 45 && cutoff <= 85)
		return GetRandomValue(-20, 20, 0.8f, -63, 63);
	if (cutoff < 45)
		return GetRandomValue(30, 63, 0.8f, 0, 63);
	return GetRandomValue(-63, -30, 0.8f, -63, 0);
}

void CProgramRandomizer::RandomizePatch(int iPatch)
{
	// Each patch owns three rows, at 93, 99 and 105 plus its number: patch 2 uses 95, 101 and 107.
	const auto intensityRow = static_cast<uint32_t>(105 + iPatch);
	if (Chance(0.4f))
	{
		SetParameter(kTimbreSynth, intensityRow, 0);
		return;
	}
	const int32_t intensity = GetRandomValue(0, 63, 0.65f, -63, -1);
	SetParameter(kTimbreSynth, intensityRow, intensity);
	// The first range includes 0, so a patch can still end up off here. As in the early return
	// above, its other two rows then keep their old values.
	if (intensity == 0)
		return;
	const int32_t draw = GetRandomValue(1, 100, 1.0f, 0, 127);
	int32_t source = 0;
	// Adds up weights until the sum reaches the draw. A draw of 20 passes 5 and 8 and stops at 23,
	// which gives source 2.
	for (int32_t sum = 0; source < 13; ++source)
	{
		sum += kPatchSourceWeights[source];
		if (sum >= draw)
			break;
	}
	SetParameter(kTimbreSynth, static_cast<uint32_t>(93 + iPatch), source < 13 ? source : 12);
	SetParameter(kTimbreSynth, static_cast<uint32_t>(99 + iPatch), Chance(0.2f) ? 7 : GetRandomValue(0, 39, 1.0f, 0, 127));
}

void CProgramRandomizer::ExecuteSynthRandomize(int32_t iTimbre)
{
	if (m_pProgram == nullptr || DoviGetProgramAccessor() == nullptr)
		return;
	m_iTimbre = iTimbre;
	// Has to come first: the draws below overwrite some of its rows and read others, such as 21,
	// 36, 41 and 42, as it left them.
	SimpleSynthRandomize(iTimbre);

	SetParameter(kTimbreSynth, 12, GetRandomValue(2, 2, 0.78f, 0, 1));
	if (Chance(0.35f))
	{
		SetParameter(kTimbreCommon, 16, GetRandomValue(1, 3, 1.0f, 0, 127));
		SetParameter(kTimbreCommon, 17, GetRandomValue(10, 11, 0.8f, 0, 40));
		SetParameter(kTimbreCommon, 18,
		             Chance(0.2f) ? GetRandomValue(0, 127, 1.0f, 0, 127) : GetRandomValue(64, 64, 0.35f, 127, 127));
	}
	else
	{
		SetParameter(kTimbreCommon, 16, 0);
	}
	if (GetParameter(kTimbreSynth, 12) != 2)
		SetParameter(kTimbreCommon, 20,
		             Chance(0.25f) ? GetRandomValue(1, 127, 0.5f, 0, 0) : GetRandomValue(10, 25, 0.6f, 5, 40));
	else
		SetParameter(kTimbreCommon, 20, Chance(0.3f) ? GetRandomValue(1, 25, 0.9f, 26, 48) : 0);

	int32_t wave = 0;
	// Works out to about 67 percent for waves 0 to 2, 24 percent for 6, 5 percent for 4 and 4
	// percent for 5.
	if (Chance(0.67f))
		wave = GetRandomValue(0, 3, 1.0f, 0, 127);
	else
		wave = Chance(0.73f) ? 6 : (Chance(0.4f) ? 5 : 4);
	SetParameter(kTimbreSynth, 19, wave);
	// Read back because the accessor clips writes, so the branch follows the value really stored.
	wave = GetParameter(kTimbreSynth, 19);
	if (wave != 6)
	{
		SetParameter(kTimbreSynth, 22, DrawInRange(kTimbreSynth, 22));
		if (wave < 4 && GetParameter(kTimbreSynth, 21) < 2)
			SetParameter(kTimbreSynth, 23, GetRandomValue(0, 32, 0.75f, 33, 127));
		else
			SetParameter(kTimbreSynth, 23, DrawInRange(kTimbreSynth, 23));
	}
	else
	{
		SetParameter(kTimbreSynth, 24, DrawInRange(kTimbreSynth, 24));
	}

	SetParameter(kTimbreSynth, 27, GetRandomValue(0, 0, 0.41f, 1, 3));
	SetParameter(kTimbreSynth, 28, GetRandomValue(0, 0, 0.75f, -63, 63));
	SetParameter(kTimbreSynth, 29, GetRandomValue(0, 0, 0.85f, -63, 63));

	const int32_t level = GetRandomValue(50, 127, 0.8f, 1, 49);
	// A logarithmic curve that leaves 1 at 0 and lifts the middle: 64 becomes 127 * 4.159 / 4.844,
	// cut to 109. The level is at least 1, so the logarithm never goes negative.
	SetParameter(kTimbreSynth, 30, static_cast<int32_t>(127.0 * std::log(static_cast<double>(level)) / std::log(127.0)));
	// The lower end falls as row 30 rises, so the two levels add up to 127 or more: with row 30 at
	// 109 the draw runs from 18 to 126.
	SetParameter(kTimbreSynth, 31, GetRandomValue(127 - GetParameter(kTimbreSynth, 30), 127, 1.0f, 0, 127));
	SetParameter(kTimbreSynth, 32, GetRandomValue(0, 15, 0.9f, 6, 127));

	SetParameter(kTimbreSynth, 35,
	             Chance(0.32f) ? GetRandomValue(49, 88, 0.7f, 89, 127) : GetRandomValue(0, 48, 1.0f, 0, 127));
	SetParameter(kTimbreSynth, 38, DrawFilter1EgIntensity());
	SetParameter(kTimbreSynth, 39, GetRandomValue(0, 63, 0.9f, -63, -1));
	SetParameter(kTimbreSynth, 40, GetRandomValue(0, 0, 0.85f, -63, 63));
	SetParameter(kTimbreSynth, 44, DrawFilter2EgIntensity());
	SetParameter(kTimbreSynth, 45, GetRandomValue(0, 63, 0.9f, -63, -1));
	SetParameter(kTimbreSynth, 46, GetRandomValue(0, 0, 0.85f, -63, 63));
	SetParameter(kTimbreSynth, 47, GetRandomValue(100, 127, 0.9f, 60, 120));
	SetParameter(kTimbreSynth, 53, Chance(0.9f) ? 0 : GetRandomValue(-63, -1, 0.85f, 1, 63));
	SetParameter(kTimbreSynth, 54, GetRandomValue(0, 0, 0.75f, 0, 127));

	// Gives 0 and 1 in 35 percent of the runs each and 2 to 10 in the rest. The stored value then
	// decides the range of row 51.
	SetParameter(kTimbreSynth, 50, Chance(0.7f) ? (Chance(0.5f) ? 1 : 0) : GetRandomValue(2, 11, 1.0f, 0, 127));
	const int32_t shaper = GetParameter(kTimbreSynth, 50);
	if (shaper == 1)
		SetParameter(kTimbreSynth, 51, GetRandomValue(0, 64, 0.75f, 65, 127));
	else if (shaper == 0)
		SetParameter(kTimbreSynth, 51, 0);
	else
		SetParameter(kTimbreSynth, 51, GetRandomValue(0, 127, 1.0f, 0, 127));

	SetParameter(kTimbreSynth, 55, Chance(0.2f) ? 0 : GetRandomValue(1, 45, 0.8f, 46, 127));
	SetParameter(kTimbreSynth, 56, GetRandomValue(64, 64, 0.65f, 0, 127));
	SetParameter(kTimbreSynth, 57,
	             Chance(0.4f) ? GetRandomValue(0, 127, 1.0f, 0, 127) : GetRandomValue(0, 0, 0.6f, 127, 127));
	// Must follow the writes of both rows, since it judges the pair and may replace one of them.
	CorrectDecaySustain(56, 57);
	SetParameter(kTimbreSynth, 58, Chance(0.3f) ? 0 : GetRandomValue(0, 63, 0.65f, 64, 127));
	SetParameter(kTimbreSynth, 60, GetRandomValue(0, 0, 0.7f, 0, 63));

	SetParameter(kTimbreSynth, 63, Chance(0.45f) ? 0 : GetRandomValue(0, 25, 0.88f, 31, 127));
	SetParameter(kTimbreSynth, 64, Chance(0.5f) ? 64 : GetRandomValue(64, 127, 0.75f, 0, 63));
	SetParameter(kTimbreSynth, 65,
	             Chance(0.35f) ? GetRandomValue(64, 126, 0.7f, 1, 63) : GetRandomValue(0, 0, 0.35f, 127, 127));
	CorrectDecaySustain(64, 65);
	SetParameter(kTimbreSynth, 66, Chance(0.25f) ? 0 : GetRandomValue(0, 30, 0.8f, 31, 127));
	SetParameter(kTimbreSynth, 68, GetRandomValue(0, 63, 1.0f, 0, 127));

	SetParameter(kTimbreSynth, 71, Chance(0.3f) ? 0 : GetRandomValue(0, 30, 0.85f, 31, 127));
	SetParameter(kTimbreSynth, 74, Chance(0.75f) ? 0 : GetRandomValue(0, 127, 1.0f, 0, 127));
	SetParameter(kTimbreSynth, 76, GetRandomValue(0, 63, 1.0f, 0, 127));

	SetParameter(kTimbreSynth, 81, GetRandomValue(0, 40, 0.75f, 41, 127));
	SetParameter(kTimbreSynth, 88, GetRandomValue(64, 127, 0.75f, 0, 63));

	for (int patch = 0; patch < kNumPatches; ++patch)
		RandomizePatch(patch);
}

#pragma once

#include <cstdint>
#include <memory>

class CProgram;

// Where the randomizer's draws come from; tests inject their own.
class CRandomSource
{
public:
	virtual ~CRandomSource() = default;
	// Uniform in 0 .. iBound - 1; 0 for a bound of 1 or less.
	virtual int32_t NextInt(int32_t iBound) = 0;
	// Uniform in [0, 1).
	virtual float NextFloat() = 0;
};

// The default source: JUCE's generator, seeded from the time.
class CJuceRandomSource : public CRandomSource
{
public:
	CJuceRandomSource();
	~CJuceRandomSource() override;
	int32_t NextInt(int32_t iBound) override;
	float NextFloat() override;

private:
	struct tagState;
	std::unique_ptr<tagState> m_pState;
};

// Random sounds for one timbre of a program, written through the program accessor's clipped writes.
class CProgramRandomizer
{
public:
	static constexpr int kNumSimpleRows = 70;
	static constexpr int kNumSynthRows = 27;
	static const uint32_t sm_auSimpleRows[kNumSimpleRows];
	static const uint32_t sm_auSynthRows[kNumSynthRows];

	// Without a source the randomizer uses a CJuceRandomSource of its own; a given one stays the caller's.
	explicit CProgramRandomizer(CRandomSource* pSource = nullptr);
	~CProgramRandomizer();
	CProgramRandomizer(const CProgramRandomizer&) = delete;
	CProgramRandomizer& operator=(const CProgramRandomizer&) = delete;

	// Mode 0 runs the synth randomizer; any other mode does nothing.
	void Execute(CProgram* pProgram, int32_t iMode, int32_t iTimbre);
	void ExecuteSimpleRandomize(CProgram* pProgram, int32_t iTimbre);
	void ExecuteSynthRandomize(int32_t iTimbre);
	void SimpleSynthRandomize(int32_t iTimbre);

	int32_t GetParameter(uint32_t uGroup, uint32_t uIndex);
	void SetParameter(uint32_t uGroup, uint32_t uIndex, int32_t iValue);
	// With probability fProbability a value from a to b - 1 (a when a = b), else from c to d - 1 (c when c = d).
	int32_t GetRandomValue(int32_t a, int32_t b, float fProbability, int32_t c, int32_t d);

private:
	bool Chance(float fProbability);
	// Every value of the parameter's current range, both ends included.
	int32_t DrawInRange(uint32_t uGroup, uint32_t uIndex);
	void RandomizeRows(const uint32_t* pRows, int iCount);
	void CorrectDecaySustain(uint32_t uDecayRow, uint32_t uSustainRow);
	int32_t DrawFilter1EgIntensity();
	int32_t DrawFilter2EgIntensity();
	void RandomizePatch(int iPatch);

	CRandomSource* m_pSource;
	std::unique_ptr<CRandomSource> m_pOwnSource;
	CProgram* m_pProgram = nullptr;
	int32_t m_iTimbre = 0;
};

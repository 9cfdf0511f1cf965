/*
 * Parses keyed text lists into one of two in-memory maps and answers lookups from the selected
 * one. LoadFromFile pulls words from ReadWord, which draws single characters from
 * CStringTableReader; a key word changes the current list and a data word is added to it through
 * AddString. SetLocale moves m_pMap, so loading, adding, counting and lookup act on the locale
 * chosen beforehand.
 */
#include "foundation/VemoStringTable.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoFile.h"

#include <cctype>
#include <cstring>

CVemoStringTable* CVemoStringTable::sm_pInstance = nullptr;
int32_t CVemoStringTable::sm_iRefCount = 0;

CVemoStringTable* GetStringTable()
{
	return CVemoStringTable::sm_pInstance;
}

namespace {

// Fits in one byte, so a 0xFF byte in the text also reads as the end.
constexpr int kEndMark = 0xFF;

// Reads the text one character at a time with every line end turned into one LF.
class CStringTableReader
{
public:
	explicit CStringTableReader(CIxoFile& file) : m_rFile(file) {}

	// Keeps one character of lookahead, so repeated peeks return the same one until Next takes it.
	int Peek()
	{
		if (!m_bHasPending) {
			m_iPending = ReadCharacter();
			m_bHasPending = true;
		}
		return m_iPending;
	}

	int Next()
	{
		const int iCharacter = Peek();
		m_bHasPending = false;
		return iCharacter;
	}

private:
	int ReadRawByte()
	{
		if (m_uBufferPosition >= m_uBufferLength) {
			const int32_t iRead = m_rFile.Read(m_auBuffer, sizeof(m_auBuffer));
			m_uBufferLength = iRead > 0 ? static_cast<size_t>(iRead) : 0;
			m_uBufferPosition = 0;
			if (m_uBufferLength == 0)
				return -1;
		}
		return m_auBuffer[m_uBufferPosition++];
	}

	int ReadCharacter()
	{
		const int iByte = ReadRawByte();
		if (iByte < 0)
			return kEndMark;
		if (iByte != '\r')
			return iByte;
		// CR LF is one line end; a CR at the very end is one too (there is nothing to step back over).
		const int iNext = ReadRawByte();
		// The step back also works when the byte came from a fresh block: the position is then 1
		// and returns to 0.
		if (iNext >= 0 && iNext != '\n')
			--m_uBufferPosition;
		return '\n';
	}

	CIxoFile& m_rFile;
	uint8_t m_auBuffer[4096] = {};
	size_t m_uBufferLength = 0;
	size_t m_uBufferPosition = 0;
	int m_iPending = 0;
	bool m_bHasPending = false;
};

enum class EWordKind
{
	End,
	Key,
	Comment,
	Data,
};

// The end mark is excluded so that skipping blanks stops there in every C locale.
bool IsBlank(int iCharacter)
{
	return iCharacter != kEndMark && std::isspace(iCharacter) != 0;
}

// Reads up to 255 characters of the rest of the line; a longer line loses its 256th character
// and its remainder becomes the next word.
std::string ReadRestOfLine(CStringTableReader& reader)
{
	std::string sWord;
	while (sWord.size() < CVemoStringTable::kMaxWordLength) {
		const int iCharacter = reader.Peek();
		if (iCharacter == kEndMark || iCharacter == '\n')
			return sWord;
		sWord += static_cast<char>(reader.Next());
	}
	// With 300 characters, 255 are returned, the 256th is dropped and 44 remain for the next call.
	const int iCharacter = reader.Peek();
	if (iCharacter != kEndMark && iCharacter != '\n')
		reader.Next();
	return sWord;
}

void SkipLine(CStringTableReader& reader)
{
	for (;;) {
		const int iCharacter = reader.Next();
		if (iCharacter == kEndMark || iCharacter == '\n')
			return;
	}
}

// Line feeds are blanks too, so empty lines vanish here. Trailing blanks stay part of the word,
// and sWord is unchanged for End and Comment.
EWordKind ReadWord(CStringTableReader& reader, std::string& sWord)
{
	while (IsBlank(reader.Peek()))
		reader.Next();
	const int iFirst = reader.Peek();
	if (iFirst == kEndMark)
		return EWordKind::End;
	if (iFirst == ';') {
		SkipLine(reader);
		return EWordKind::Comment;
	}
	sWord = ReadRestOfLine(reader);
	// Texts are terminated strings: anything from a 0 byte on does not count.
	sWord.resize(std::strlen(sWord.c_str()));
	if (iFirst == '*') {
		sWord.erase(0, 1);
		return EWordKind::Key;
	}
	return EWordKind::Data;
}

} // namespace

CVemoStringTable::CVemoStringTable() : m_iLocale(0), m_pMap(&m_aMaps[0]) {}

CVemoStringTable::~CVemoStringTable() = default;

void CVemoStringTable::SetLocale(int32_t iLocale)
{
	if (iLocale == -1)
		iLocale = 0;
	if (iLocale != 0 && iLocale != 1)
		return;
	m_iLocale = iLocale;
	m_pMap = &m_aMaps[iLocale];
}

// The first word after comments must be a key, so an empty text fails. A lone * or a word left
// empty by the cut at a 0 byte stops the load, keeping what was already added. A repeated key
// extends its list.
bool CVemoStringTable::LoadFromFile(CIxoFile* pFile)
{
	if (pFile == nullptr || !pFile->IsOpened())
		return false;
	CStringTableReader reader(*pFile);
	std::string sWord;
	EWordKind eKind = EWordKind::Comment;
	while (eKind == EWordKind::Comment)
		eKind = ReadWord(reader, sWord);
	if (eKind != EWordKind::Key || sWord.empty())
		return false;
	std::string sKey = sWord;
	for (;;) {
		eKind = ReadWord(reader, sWord);
		switch (eKind) {
		case EWordKind::End:
			return true;
		case EWordKind::Comment:
			break;
		case EWordKind::Key:
			if (sWord.empty())
				return false;
			sKey = sWord;
			break;
		case EWordKind::Data:
			if (sWord.empty())
				return false;
			AddString(sKey.c_str(), sWord.c_str());
			break;
		}
	}
}

void CVemoStringTable::AddString(const char* pKey, const char* pText)
{
	if (pKey == nullptr || pText == nullptr)
		return;
	(*m_pMap)[pKey].emplace_back(pText);
}

// A list of 3 texts accepts indexes 0 to 2. The pointer refers to the stored text, so adding to
// the same list may invalidate it.
const char* CVemoStringTable::GetString(const char* pKey, int32_t iIndex)
{
	if (pKey == nullptr)
		return nullptr;
	const auto found = m_pMap->find(pKey);
	if (found == m_pMap->end()) {
		IxoDebugPrintf("CVemoStringTable::GetString : Not found key \"%s\"", pKey);
		return nullptr;
	}
	if (iIndex < 0 || static_cast<size_t>(iIndex) >= found->second.size())
		return nullptr;
	return found->second[static_cast<size_t>(iIndex)].c_str();
}

int32_t CVemoStringTable::GetNumKeys()
{
	return static_cast<int32_t>(m_pMap->size());
}

// Uses find, since operator[] would insert the unknown key and raise GetNumKeys.
int32_t CVemoStringTable::GetNumStrings(const char* pKey)
{
	if (pKey == nullptr)
		return 0;
	const auto found = m_pMap->find(pKey);
	return found == m_pMap->end() ? 0 : static_cast<int32_t>(found->second.size());
}

bool CVemoStringTable::OnCreate()
{
	return true;
}

void CVemoStringTable::DebugViewAllItems()
{
	for (const auto& [sKey, texts] : *m_pMap) {
		IxoDebugPrintf("%s (%d) ----------------------------", sKey.c_str(), static_cast<int>(texts.size()));
		for (size_t i = 0; i < texts.size(); ++i)
			IxoDebugPrintf("%d: %s", static_cast<int>(i), texts[i].c_str());
	}
	IxoDebugPrintf("NumKeys: %d", GetNumKeys());
}

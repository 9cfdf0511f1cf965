/*
 * Turns typed reads and writes into calls of one virtual Read or Write, which the file and memory
 * streams supply. Values travel as raw bytes in the machine's own order, and the BigEndian members
 * swap them after reading or before writing. The file streams ask a borrowed CIxoFile for the
 * position, whereas the memory streams keep one beside their bytes. A file must be open before a
 * stream is built on it, because the constructor takes the length or start offset once.
 */
#include "foundation/IxoStream.h"

#include "foundation/IxoEndian.h"
#include "foundation/IxoFile.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

template <typename T> T ReadValue(CIxoInputStream& stream)
{
	// A short read may already have filled part of this value, so the result is then a fresh zero.
	// The position is not moved back.
	T value{};
	if (stream.Read(&value, static_cast<int32_t>(sizeof(T))) != sizeof(T))
		return T{};
	return value;
}

} // namespace

CIxoStream::~CIxoStream() = default;

int8_t CIxoInputStream::ReadByte()
{
	return ReadValue<int8_t>(*this);
}

bool CIxoInputStream::ReadBool()
{
	return ReadByte() != 0;
}

int16_t CIxoInputStream::ReadShort()
{
	return ReadValue<int16_t>(*this);
}

int16_t CIxoInputStream::ReadShortBigEndian()
{
	// A failed read stays 0 here, because swapping the bytes of 0 gives 0.
	return IxoSwapInt16(ReadShort());
}

int32_t CIxoInputStream::ReadInt()
{
	return ReadValue<int32_t>(*this);
}

int32_t CIxoInputStream::ReadIntBigEndian()
{
	return IxoSwapInt32(ReadInt());
}

float CIxoInputStream::ReadFloat()
{
	return ReadValue<float>(*this);
}

double CIxoInputStream::ReadDouble()
{
	return ReadValue<double>(*this);
}

bool CIxoInputStream::SkipBytes(uint64_t uCount)
{
	const uint64_t uTotal = GetTotalLength();
	const uint64_t uPosition = GetPosition();
	// The sum may wrap around for a huge count; it is then smaller than the start and is cut to
	// the total, like a target beyond the end. At position 90 of 100, skipping 20 gives 110 and
	// lands on 100.
	uint64_t uTarget = uPosition + uCount;
	if (uTarget < uPosition || uTarget > uTotal)
		uTarget = uTotal;
	return SetPosition(uTarget);
}

bool CIxoOutputStream::WriteByte(uint8_t uValue)
{
	return Write(&uValue, 1);
}

bool CIxoOutputStream::WriteBool(bool bValue)
{
	return WriteByte(bValue ? 0xFF : 0x00);
}

bool CIxoOutputStream::WriteShort(int16_t iValue)
{
	return Write(&iValue, 2);
}

bool CIxoOutputStream::WriteShortBigEndian(int16_t iValue)
{
	return WriteShort(IxoSwapInt16(iValue));
}

bool CIxoOutputStream::WriteInt(int32_t iValue)
{
	return Write(&iValue, 4);
}

bool CIxoOutputStream::WriteIntBigEndian(int32_t iValue)
{
	return WriteInt(IxoSwapInt32(iValue));
}

bool CIxoOutputStream::WriteFloat(float fValue)
{
	return Write(&fValue, 4);
}

bool CIxoOutputStream::WriteDouble(double dValue)
{
	return Write(&dValue, 8);
}

void CIxoOutputStream::FillBytes(uint8_t uValue, int32_t iCount)
{
	for (int32_t i = 0; i < iCount; ++i)
		WriteByte(uValue);
}

// ---- file input ----

CIxoFileInputStream::CIxoFileInputStream(CIxoFile* pFile) : m_pFile(pFile), m_iTotalLength(0)
{
	if (m_pFile == nullptr || !m_pFile->IsOpened())
		return;
	int32_t iPosition = 0;
	if (!m_pFile->GetPos(iPosition))
		iPosition = 0;
	// The length is the position found at the end of the file, after which the earlier position is
	// set again. It counts from the start of the file, as GetPosition does: a 100-byte file
	// standing at 40 has a total of 100.
	int32_t iEnd = 0;
	if (!m_pFile->SetPos(0, CIxoFile::kOriginEnd) || !m_pFile->GetPos(iEnd)) {
		std::puts("Failed to set current position.");
		return;
	}
	m_iTotalLength = iEnd;
	m_pFile->SetPos(iPosition, CIxoFile::kOriginStart);
}

uint64_t CIxoFileInputStream::GetTotalLength()
{
	return static_cast<uint64_t>(m_iTotalLength);
}

uint64_t CIxoFileInputStream::GetPosition()
{
	int32_t iPosition = 0;
	if (m_pFile == nullptr || !m_pFile->IsOpened() || !m_pFile->GetPos(iPosition))
		return 0;
	return static_cast<uint64_t>(iPosition);
}

bool CIxoFileInputStream::SetPosition(uint64_t uPosition)
{
	if (m_pFile == nullptr || !m_pFile->IsOpened() || uPosition > static_cast<uint64_t>(INT32_MAX))
		return false;
	return m_pFile->SetPos(static_cast<int32_t>(uPosition), CIxoFile::kOriginStart);
}

bool CIxoFileInputStream::IsExhausted()
{
	int32_t iPosition = 0;
	if (m_pFile == nullptr || !m_pFile->IsOpened() || !m_pFile->GetPos(iPosition))
		return false;
	return iPosition >= m_iTotalLength;
}

uint64_t CIxoFileInputStream::Read(void* pBuffer, int32_t iCount)
{
	if (m_pFile == nullptr || !m_pFile->IsOpened())
		return 0;
	const int32_t iRead = m_pFile->Read(pBuffer, iCount);
	// A negative result must not reach the cast, where it would turn into a huge unsigned count.
	return iRead > 0 ? static_cast<uint64_t>(iRead) : 0;
}

// ---- file output ----

CIxoFileOutputStream::CIxoFileOutputStream(CIxoFile* pFile)
	: m_pFile(pFile), m_iTotalLength(0), m_iRelativePosition(0), m_iStartOffset(0)
{
	if (m_pFile == nullptr || !m_pFile->IsOpened())
		return;
	// The start offset turns file positions into relative ones. With the file at 100, writing 10
	// bytes gives a relative position and a total length of 10, while GetPosition reports 110.
	int32_t iPosition = 0;
	if (m_pFile->GetPos(iPosition))
		m_iStartOffset = iPosition;
}

uint64_t CIxoFileOutputStream::GetTotalLength()
{
	return static_cast<uint64_t>(m_iTotalLength);
}

uint64_t CIxoFileOutputStream::GetPosition()
{
	int32_t iPosition = 0;
	if (m_pFile == nullptr || !m_pFile->IsOpened() || !m_pFile->GetPos(iPosition))
		return 0;
	return static_cast<uint64_t>(iPosition);
}

bool CIxoFileOutputStream::SetPosition(uint64_t uPosition)
{
	if (m_pFile == nullptr || !m_pFile->IsOpened() || uPosition > static_cast<uint64_t>(INT32_MAX))
		return false;
	if (!m_pFile->SetPos(static_cast<int32_t>(uPosition), CIxoFile::kOriginStart))
		return false;
	// Negative when the target lies before the start offset. The total length stays as it is until
	// a Write goes past it.
	m_iRelativePosition = static_cast<int32_t>(uPosition) - m_iStartOffset;
	return true;
}

bool CIxoFileOutputStream::Write(const void* pBuffer, int32_t iCount)
{
	if (m_pFile == nullptr || !m_pFile->IsOpened())
		return false;
	if (iCount <= 0)
		return iCount == 0;
	if (m_pFile->Write(pBuffer, iCount) < iCount)
		return false;
	// Counted only after a full write. The length is the furthest relative position written to, so
	// overwriting earlier bytes does not change it.
	m_iRelativePosition += iCount;
	if (m_iRelativePosition > m_iTotalLength)
		m_iTotalLength = m_iRelativePosition;
	return true;
}

// ---- memory input ----

CIxoMemoryInputStream::CIxoMemoryInputStream(const void* pData, uint64_t uSize)
	: m_pData(static_cast<const uint8_t*>(pData)), m_uSize(pData != nullptr ? uSize : 0), m_uPosition(0)
{
}

uint64_t CIxoMemoryInputStream::GetTotalLength()
{
	return m_uSize;
}

uint64_t CIxoMemoryInputStream::GetPosition()
{
	return m_uPosition;
}

bool CIxoMemoryInputStream::SetPosition(uint64_t uPosition)
{
	// A target beyond the end is cut to the size and still succeeds. The position therefore never
	// passes the size, and the subtraction in Read cannot wrap.
	m_uPosition = uPosition < m_uSize ? uPosition : m_uSize;
	return true;
}

bool CIxoMemoryInputStream::IsExhausted()
{
	return m_uPosition >= m_uSize;
}

uint64_t CIxoMemoryInputStream::Read(void* pBuffer, int32_t iCount)
{
	if (pBuffer == nullptr || iCount <= 0 || m_uPosition >= m_uSize)
		return 0;
	const uint64_t uLeft = m_uSize - m_uPosition;
	const uint64_t uCount = static_cast<uint64_t>(iCount) < uLeft ? static_cast<uint64_t>(iCount) : uLeft;
	std::memcpy(pBuffer, m_pData + m_uPosition, static_cast<size_t>(uCount));
	m_uPosition += uCount;
	return uCount;
}

// ---- memory output ----

CIxoMemoryOutputStream::CIxoMemoryOutputStream(int32_t iInitialSize, uint64_t uGranularity)
	: m_mBuffer(iInitialSize, false),
	  m_uDataSize(0),
	  m_uGranularity(uGranularity < kMinGranularity ? kMinGranularity : uGranularity),
	  m_uPosition(0)
{
}

CIxoMemoryOutputStream::~CIxoMemoryOutputStream() = default;

uint64_t CIxoMemoryOutputStream::GetTotalLength()
{
	return m_uDataSize;
}

uint64_t CIxoMemoryOutputStream::GetPosition()
{
	return m_uPosition;
}

bool CIxoMemoryOutputStream::SetPosition(uint64_t uPosition)
{
	// A position beyond the data is refused, because the gap would hold bytes that were never
	// written.
	if (uPosition > m_uDataSize)
		return false;
	m_uPosition = uPosition;
	return true;
}

bool CIxoMemoryOutputStream::Write(const void* pBuffer, int32_t iCount)
{
	if (iCount <= 0)
		return true;
	if (pBuffer == nullptr)
		return false;
	// The position never passes the data size, so this also holds GetData's terminator.
	const uint64_t uEnd = m_uPosition + static_cast<uint64_t>(iCount);
	const uint64_t uHighest = uEnd > m_uDataSize ? uEnd : m_uDataSize;
	const uint64_t uNeed = m_uDataSize + static_cast<uint64_t>(iCount) + 1;
	// Goes to the next multiple above the need, a full step further when the need is already a
	// multiple. With granularity 16, 10 bytes into an empty stream need 11 and get 16, while 15
	// bytes need 16 and get 32. The need counts the bytes as appended even when they overwrite
	// data.
	const uint64_t uCapacity = uNeed - (uNeed % m_uGranularity) + m_uGranularity;
	if (uCapacity > static_cast<uint64_t>(INT32_MAX))
		return false;
	m_mBuffer.EnsureSize(static_cast<int32_t>(uCapacity), false);
	std::memcpy(static_cast<uint8_t*>(m_mBuffer.GetData()) + m_uPosition, pBuffer, static_cast<size_t>(iCount));
	// Overwriting inside the data must not shorten it: with 20 bytes held, 4 written at 5 end at 9
	// and the size stays 20.
	m_uDataSize = uHighest;
	m_uPosition = uEnd;
	return true;
}

uint8_t* CIxoMemoryOutputStream::GetData()
{
	if (m_mBuffer.IsEmpty())
		return nullptr;
	auto* pData = static_cast<uint8_t*>(m_mBuffer.GetData());
	// The terminator is not part of the data size, so the next append writes over it.
	if (m_uDataSize < static_cast<uint64_t>(m_mBuffer.GetSize()))
		pData[m_uDataSize] = 0;
	return pData;
}

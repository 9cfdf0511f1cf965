#pragma once

#include "foundation/IxoMemoryBlock.h"

#include <cstdint>

class CIxoFile;

// Byte streams with typed little-endian access; the BigEndian members swap the bytes.
class CIxoStream
{
public:
	virtual ~CIxoStream();
	virtual uint64_t GetTotalLength() = 0;
	virtual uint64_t GetPosition() = 0;
	virtual bool SetPosition(uint64_t uPosition) = 0;
};

class CIxoInputStream : public CIxoStream
{
public:
	virtual bool IsExhausted() = 0;
	virtual uint64_t Read(void* pBuffer, int32_t iCount) = 0;

	// Each typed read makes one Read of the value's width; a short read yields 0 (false).
	virtual int8_t ReadByte();
	virtual bool ReadBool();
	virtual int16_t ReadShort();
	virtual int16_t ReadShortBigEndian();
	virtual int32_t ReadInt();
	virtual int32_t ReadIntBigEndian();
	virtual float ReadFloat();
	virtual double ReadDouble();
	// Moves the position forward, stopping at the total length.
	virtual bool SkipBytes(uint64_t uCount);
};

class CIxoOutputStream : public CIxoStream
{
public:
	virtual bool Write(const void* pBuffer, int32_t iCount) = 0;

	virtual bool WriteByte(uint8_t uValue);
	// Writes 0xFF for true, 0x00 for false.
	virtual bool WriteBool(bool bValue);
	virtual bool WriteShort(int16_t iValue);
	virtual bool WriteShortBigEndian(int16_t iValue);
	virtual bool WriteInt(int32_t iValue);
	virtual bool WriteIntBigEndian(int32_t iValue);
	virtual bool WriteFloat(float fValue);
	virtual bool WriteDouble(double dValue);
	virtual void FillBytes(uint8_t uValue, int32_t iCount);
};

// Reads an open file from its current position; the file stays the caller's.
class CIxoFileInputStream : public CIxoInputStream
{
public:
	explicit CIxoFileInputStream(CIxoFile* pFile);

	uint64_t GetTotalLength() override;
	uint64_t GetPosition() override;
	bool SetPosition(uint64_t uPosition) override;
	bool IsExhausted() override;
	uint64_t Read(void* pBuffer, int32_t iCount) override;

private:
	CIxoFile* m_pFile;
	int32_t m_iTotalLength;
};

// Writes an open file from its current position; the file stays the caller's.
class CIxoFileOutputStream : public CIxoOutputStream
{
public:
	explicit CIxoFileOutputStream(CIxoFile* pFile);

	uint64_t GetTotalLength() override;
	uint64_t GetPosition() override;
	bool SetPosition(uint64_t uPosition) override;
	bool Write(const void* pBuffer, int32_t iCount) override;

private:
	CIxoFile* m_pFile;
	int32_t m_iTotalLength;
	int32_t m_iRelativePosition;
	int32_t m_iStartOffset;
};

// Reads caller-owned bytes.
class CIxoMemoryInputStream : public CIxoInputStream
{
public:
	CIxoMemoryInputStream(const void* pData, uint64_t uSize);

	uint64_t GetTotalLength() override;
	uint64_t GetPosition() override;
	bool SetPosition(uint64_t uPosition) override;
	bool IsExhausted() override;
	uint64_t Read(void* pBuffer, int32_t iCount) override;

private:
	const uint8_t* m_pData;
	uint64_t m_uSize;
	uint64_t m_uPosition;
};

// Writes into a growing buffer of its own; the capacity always keeps one byte beyond the data.
class CIxoMemoryOutputStream : public CIxoOutputStream
{
public:
	static constexpr uint64_t kMinGranularity = 16;

	CIxoMemoryOutputStream(int32_t iInitialSize, uint64_t uGranularity);
	~CIxoMemoryOutputStream() override;

	uint64_t GetTotalLength() override;
	uint64_t GetPosition() override;
	bool SetPosition(uint64_t uPosition) override;
	bool Write(const void* pBuffer, int32_t iCount) override;

	uint64_t GetDataSize() const { return m_uDataSize; }
	uint64_t GetCapacity() const { return static_cast<uint64_t>(m_mBuffer.GetSize()); }
	// The data followed by a 0 byte; valid until the next Write. Null when nothing was ever buffered.
	uint8_t* GetData();

private:
	CIxoMemoryBlock m_mBuffer;
	uint64_t m_uDataSize;
	uint64_t m_uGranularity;
	uint64_t m_uPosition;
};

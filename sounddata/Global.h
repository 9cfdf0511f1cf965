#pragma once

#include "sounddata/X7358GlobalData.h"

#include <cstdint>

class CIxoFile;
class CIxoInputStream;
class CIxoOutputStream;

// The instrument's global settings as a library bank holds them.
class CGlobal : public CX7358GlobalData
{
public:
	CGlobal();
	~CGlobal() override;
	CGlobal(const CGlobal&) = delete;
	CGlobal& operator=(const CGlobal&) = delete;

	// Initial global data and a fresh MD5; safe on the MIDI thread (no user interface involved).
	void Clear() override;
	using CX7358GlobalData::Assign;
	bool Restore() { return true; }
	bool SaveReport(CIxoFile* /*pFile*/) { return false; }

	int64_t GetFileSize() const { return static_cast<int64_t>(kX7358GlobalChunkSize); }
	// The global chunk at the file's position. Throw CDoviFileException.
	bool LoadFromFile(CIxoFile* pFile);
	bool SaveToFile(CIxoFile* pFile);
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CIxoBmp;

// Decodes a whole PNG stream of iLength bytes into bmp as straight BGRA: palette and
// transparency expanded, 16-bit samples cut to their high byte, grey (with or without
// alpha) spread to RGB, opaque alpha where the file has none. Corrupt or truncated data
// fails cleanly; nothing past pData + iLength is read.
bool IxoDecodePng(const uint8_t* pData, size_t iLength, CIxoBmp& bmp);

// The path of the resource "<name>.png"; false when there is none.
bool IxoFindPngResource(const char* pName, std::string& sPath);

// Reads the whole file at pPath: into pBuffer when it fits in iSize bytes, else into
// storage. pData and iLength then describe the bytes read.
bool IxoReadWholeFile(const char* pPath, void* pBuffer, int32_t iSize, std::vector<uint8_t>& storage,
                      const uint8_t*& pData, size_t& iLength);

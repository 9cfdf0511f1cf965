#pragma once

#include "foundation/IxoFile.h"

#include <string>

// The resource folder stands in for the application bundle: the folder set with
// IxoMacSetBundle, else $LYRANT_RESOURCES, else <executable>/../share/lyrant-durid-editor/,
// else <executable>/resources/ (the build tree).
void IxoMacSetBundle(const char* pFolder);
// The folder set with IxoMacSetBundle; empty when none was set.
std::string IxoMacGetBundle();
// The installed data folder of the application with that identifier (a plain folder name):
// <executable>/../share/<id>, else $XDG_DATA_HOME/<id> (default ~/.local/share/<id>), else the
// first $XDG_DATA_DIRS/<id> (default /usr/local/share, /usr/share). Empty when none exists.
std::string IxoMacGetBundleURLByID(const char* pIdentifier);
// The folder that holds that application folder; empty when there is none.
std::string IxoMacGetBundleDirectoryURLByID(const char* pIdentifier);
// The folder resources are read from now; empty when none of the candidates exists.
std::string IxoGetResourceDirectory();
// Path of the resource file called pFileName: the folder itself first, then its subfolders
// (in name order); empty when there is none.
std::string IxoFindResource(const char* pFileName);

// A file of the application's resources, opened by name; it closes itself when destroyed.
class CIxoResourceFile : public CIxoFile
{
public:
	CIxoResourceFile();
	~CIxoResourceFile() override;

	using CIxoFile::Open;
	// The resource type is not used: names are unique within the resources.
	virtual bool Open(const char* pResourceType, const char* pFileName, int32_t iMode);

	bool Close() override;
	int32_t Read(void* pBuffer, int32_t iCount) override;
	// Resources are read-only: always 0.
	int32_t Write(const void* pBuffer, int32_t iCount) override;
	bool SetPos(int32_t iOffset, int32_t iOrigin) override;
	bool GetPos(int32_t& iPosition) override;
	bool IsOpened() override;
};

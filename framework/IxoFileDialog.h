#pragma once
// Open and save dialogs of our own for the file manager: title, message, proposed name, a per-item
// filter that the listener answers (the file manager tests leading signatures), and a report of the
// user's choice. The dialog object has one owner, its creator, who deletes it once after GetOneFile:
// the terminate notice only releases what the dialog holds.
#include "foundation/IxoFile.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

class CIxoFileDialogUnicode;
class CIxoWindow;

// Platform statuses of the item lookups.
constexpr int32_t kIxoFileDialogParamErr = -50;
constexpr int32_t kIxoFileDialogFileNotFound = -43;

class CIxoFileDialogUnicodeListener
{
public:
	virtual ~CIxoFileDialogUnicodeListener() = default;
	// iResult 1: accepted (the chosen items can be read), 0: cancelled.
	virtual void OnIxoFileDialogAction(CIxoFileDialogUnicode* /*pDialog*/, int32_t /*iResult*/, void* /*pClientData*/) {}
	// The dialog has ended; the default releases what the dialog holds (the owner deletes it).
	virtual void OnIxoFileDialogTerminate(CIxoFileDialogUnicode* pDialog, void* pClientData);
	virtual void OnIxoFileDialogFileTypeChanged(CIxoFileDialogUnicode* /*pDialog*/, int32_t /*iIndex*/, void* /*pClientData*/) {}
	// true shows the item in the browser.
	virtual bool OnIxoFileDialogBrowseFilterFSRef(CIxoFileDialogUnicode* /*pDialog*/, const tagIxoFileRef& /*ref*/,
	                                              bool /*bIsFolder*/, void* /*pClientData*/)
	{
		return true;
	}
	virtual bool OnIxoFileDialogBrowseFilterFSSpec(CIxoFileDialogUnicode* /*pDialog*/, const tagIxoFileSpec& /*spec*/,
	                                               bool /*bIsFolder*/, void* /*pClientData*/)
	{
		return true;
	}
};

// Dialog messages in the order of their handlers.
enum : int32_t
{
	kIxoNavCBEvent = 0,
	kIxoNavCBCustomize,
	kIxoNavCBStart,
	kIxoNavCBTerminate,
	kIxoNavCBAdjustRect,
	kIxoNavCBNewLocation,
	kIxoNavCBShowDesktop,
	kIxoNavCBSelectEntry,
	kIxoNavCBPopupMenuSelect,
	kIxoNavCBAccept,
	kIxoNavCBCancel,
	kIxoNavCBAdjustPreview,
	kIxoNavCBUserAction,
	kIxoNavCBOpenSelection,
};

// User actions reported with kIxoNavCBUserAction.
enum : int32_t
{
	kIxoNavUserActionNone = 0,
	kIxoNavUserActionCancel = 1,
	kIxoNavUserActionOpen = 2,
	kIxoNavUserActionSaveAs = 3,
	kIxoNavUserActionChoose = 4,
};

// What a dialog message carries.
struct tagIxoNavCallbackParam
{
	int32_t userAction = kIxoNavUserActionNone;
	int32_t menuIndex = -1;
};

class CIxoFileDialogUnicode
{
public:
	CIxoFileDialogUnicode() = default;
	CIxoFileDialogUnicode(const CIxoFileDialogUnicode&) = delete;
	CIxoFileDialogUnicode& operator=(const CIxoFileDialogUnicode&) = delete;
	virtual ~CIxoFileDialogUnicode();

	virtual bool Create(CIxoWindow* pParent, CIxoFileDialogUnicodeListener* pListener, void* pClientData);
	virtual void Destroy();

	virtual void OnMacNavCBEvent(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBCustomize(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBStart(tagIxoNavCallbackParam& param);
	virtual void OnMacNavCBTerminate(tagIxoNavCallbackParam& param);
	virtual void OnMacNavCBAdjustRect(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBNewLocation(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBShowDesktop(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBSelectEntry(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBPopupMenuSelect(tagIxoNavCallbackParam& param);
	virtual void OnMacNavCBAccept(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBCancel(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBAdjustPreview(tagIxoNavCallbackParam&) {}
	virtual void OnMacNavCBUserAction(tagIxoNavCallbackParam& param);
	virtual void OnMacNavCBOpenSelection(tagIxoNavCallbackParam&) {}
	// Messages 0 to 12 and the open-selection message to their handlers.
	void DispatchMessage(int32_t iMessage, tagIxoNavCallbackParam& param);

	bool SetTitle(const juce::String& text);
	bool SetMessage(const juce::String& text);
	bool SetClientName(const juce::String& text);
	bool SetFilePath(const juce::String& text);
	void SetFileTypeIndex(int32_t iIndex) { m_iFileTypeIndex = iIndex; }
	int32_t GetFileTypeIndex() const { return m_iFileTypeIndex; }
	bool AddFileType(const juce::String& name, const juce::String& extension);
	bool AddFilterType(uint32_t uType);
	void setDefaultExt(const juce::String&) {}
	void clearDefaultExt() {}
	void MacSetLocationWithFSSpec(const tagIxoFileSpec&) {}
	void SetWindowModal(bool bWindowModal) { m_bWindowModal = bWindowModal; }

	// Item index's file (a save dialog: the folder it goes into); -50 without such an item, -43 when
	// it cannot be looked up, 0 on success.
	int32_t MacGetItemFSRef(int32_t iIndex, tagIxoFileRef& ref) const;
	// Item index's path (a save dialog: the file to write, which need not exist).
	int32_t MacGetItemFSSpec(int32_t iIndex, tagIxoFileSpec& spec) const;
	juce::String GetItemPath() const;
	juce::String GetFullPath() const { return {}; }
	// The name the user typed in a save dialog.
	juce::String GetSaveFileName() const;
	void SetSaveFileNameToDialog(const juce::String& text) { m_sProposedName = text.toStdString(); }
	int32_t GetItemCount() const { return m_iItemCount; }
	bool IsCreated() const { return m_bCreated; }

protected:
	// Runs the platform dialog; true when it ran. Callbacks reach the listener during the run.
	bool Run(bool bSave);

	int32_t m_iItemCount = 0;
	CIxoFileDialogUnicodeListener* m_pListener = nullptr;
	int32_t m_iFileTypeIndex = -1;
	void* m_pClientData = nullptr;
	std::string m_sClientName;
	std::string m_sTitle;
	std::string m_sProposedName;
	std::string m_sMessage;
	std::vector<std::string> m_vFileTypes;
	std::string m_sReplyPath;
	bool m_bReplyValid = false;
	bool m_bSave = false;
	std::vector<uint32_t> m_vFilterTypes;
	uint32_t m_uTypeListCreator = 0;
	bool m_bCreated = false;
	bool m_bWindowModal = true;

private:
	bool m_bRunning = false;
	std::string m_sRunResultPath;
	int32_t m_iRunResultStatus = 0;
};

class CIxoOpenFileDialogUnicode : public CIxoFileDialogUnicode
{
public:
	bool GetOneFile();
	// 1 when an item was chosen, else 2.
	int32_t DoModal();
	int32_t GetFiles() { return 0; }
};

class CIxoSaveFileDialogUnicode : public CIxoFileDialogUnicode
{
public:
	CIxoSaveFileDialogUnicode();
	bool GetOneFile();
	void SetFileCreator(uint32_t uCreator) { m_uCreator = uCreator; }
	void SetFileType(uint32_t uType) { m_uType = uType; }
	uint32_t GetFileType() const { return m_uType; }

private:
	uint32_t m_uCreator;
	uint32_t m_uType;
};

/*
 * Runs one open or save dialog through the platform UI and keeps the reply for the listener.
 * Create comes first, then the type lists, then GetOneFile or DoModal, which lead to Run. Run
 * hands over the settings with two callbacks, waits for the result and sends it as a user-action
 * message followed by a terminate message through DispatchMessage. The user-action handler checks
 * the path and fills the reply; the listener reads it in its action notice, because the default
 * terminate notice calls Destroy and empties it. A further run then needs Create again.
 */
#include "framework/IxoFileDialog.h"

#include "platform/IxoPlatformUi.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// A listener that overrides this without calling Destroy keeps the reply readable after Run
// returns.
void CIxoFileDialogUnicodeListener::OnIxoFileDialogTerminate(CIxoFileDialogUnicode* pDialog, void* /*pClientData*/)
{
	if (pDialog != nullptr)
		pDialog->Destroy();
}

CIxoFileDialogUnicode::~CIxoFileDialogUnicode() { CIxoFileDialogUnicode::Destroy(); }

// Clears both type lists, so types have to be added after this call; title, message, client name,
// proposed name and file type index keep values set earlier.
bool CIxoFileDialogUnicode::Create(CIxoWindow* /*pParent*/, CIxoFileDialogUnicodeListener* pListener, void* pClientData)
{
	m_iItemCount = 0;
	m_pListener = pListener;
	m_pClientData = pClientData;
	m_uTypeListCreator = 0x2A2A2A2Au;  // "****"
	m_vFilterTypes.clear();
	m_vFileTypes.clear();
	m_sReplyPath.clear();
	m_bReplyValid = false;
	m_bCreated = true;
	return true;
}

// Leaves m_iItemCount as it is: DoModal reads it after the terminate notice may already have come
// through here.
void CIxoFileDialogUnicode::Destroy()
{
	m_sReplyPath.clear();
	m_bReplyValid = false;
	m_vFileTypes.clear();
	m_vFilterTypes.clear();
	m_pListener = nullptr;
	m_pClientData = nullptr;
	m_bCreated = false;
}

bool CIxoFileDialogUnicode::SetTitle(const juce::String& text)
{
	m_sTitle = text.toStdString();
	return true;
}

bool CIxoFileDialogUnicode::SetMessage(const juce::String& text)
{
	m_sMessage = text.toStdString();
	return true;
}

bool CIxoFileDialogUnicode::SetClientName(const juce::String& text)
{
	m_sClientName = text.toStdString();
	return true;
}

bool CIxoFileDialogUnicode::SetFilePath(const juce::String& text)
{
	m_sProposedName = text.toStdString();
	return true;
}

bool CIxoFileDialogUnicode::AddFileType(const juce::String& name, const juce::String& /*extension*/)
{
	m_vFileTypes.push_back(name.toStdString());
	return true;
}

bool CIxoFileDialogUnicode::AddFilterType(uint32_t uType)
{
	// Refused before Create, which would empty the list again.
	if (!m_bCreated)
		return false;
	m_vFilterTypes.push_back(uType);
	return true;
}

// Run sends four of these messages: start, popup menu select, user action and terminate. An
// unknown number is ignored.
void CIxoFileDialogUnicode::DispatchMessage(int32_t iMessage, tagIxoNavCallbackParam& param)
{
	switch (iMessage)
	{
	case kIxoNavCBEvent: OnMacNavCBEvent(param); break;
	case kIxoNavCBCustomize: OnMacNavCBCustomize(param); break;
	case kIxoNavCBStart: OnMacNavCBStart(param); break;
	case kIxoNavCBTerminate: OnMacNavCBTerminate(param); break;
	case kIxoNavCBAdjustRect: OnMacNavCBAdjustRect(param); break;
	case kIxoNavCBNewLocation: OnMacNavCBNewLocation(param); break;
	case kIxoNavCBShowDesktop: OnMacNavCBShowDesktop(param); break;
	case kIxoNavCBSelectEntry: OnMacNavCBSelectEntry(param); break;
	case kIxoNavCBPopupMenuSelect: OnMacNavCBPopupMenuSelect(param); break;
	case kIxoNavCBAccept: OnMacNavCBAccept(param); break;
	case kIxoNavCBCancel: OnMacNavCBCancel(param); break;
	case kIxoNavCBAdjustPreview: OnMacNavCBAdjustPreview(param); break;
	case kIxoNavCBUserAction: OnMacNavCBUserAction(param); break;
	case kIxoNavCBOpenSelection: OnMacNavCBOpenSelection(param); break;
	default: break;
	}
}

void CIxoFileDialogUnicode::OnMacNavCBStart(tagIxoNavCallbackParam& /*param*/)
{
	// The platform dialog starts with m_iFileTypeIndex preselected.
}

void CIxoFileDialogUnicode::OnMacNavCBTerminate(tagIxoNavCallbackParam& /*param*/)
{
	if (m_pListener != nullptr)
		m_pListener->OnIxoFileDialogTerminate(this, m_pClientData);
}

void CIxoFileDialogUnicode::OnMacNavCBPopupMenuSelect(tagIxoNavCallbackParam& param)
{
	// Stored before the notice, so GetFileTypeIndex already agrees inside it, and the next Run
	// starts from this choice.
	m_iFileTypeIndex = param.menuIndex;
	if (m_pListener != nullptr)
		m_pListener->OnIxoFileDialogFileTypeChanged(this, param.menuIndex, m_pClientData);
}

void CIxoFileDialogUnicode::OnMacNavCBUserAction(tagIxoNavCallbackParam& param)
{
	const bool bChosen = param.userAction == kIxoNavUserActionOpen || param.userAction == kIxoNavUserActionSaveAs ||
	                     param.userAction == kIxoNavUserActionChoose;
	m_iItemCount = 0;
	m_sReplyPath.clear();
	m_bReplyValid = false;
	if (bChosen)
	{
		// A reply that cannot be read is a cancel: the listener never reads an item that is not there.
		std::error_code error;
		const fs::path path(m_sRunResultPath);
		const bool bReadable = !m_sRunResultPath.empty() &&
		                       (m_bSave ? fs::is_directory(path.parent_path(), error) : fs::is_regular_file(path, error));
		if (bReadable)
		{
			m_sReplyPath = m_sRunResultPath;
			m_bReplyValid = true;
			m_iItemCount = 1;
		}
	}
	if (m_pListener != nullptr)
		m_pListener->OnIxoFileDialogAction(this, m_bReplyValid ? 1 : 0, m_pClientData);
}

bool CIxoFileDialogUnicode::Run(bool bSave)
{
	CIxoPlatformUi* pUi = IxoGetPlatformUi();
	// m_bRunning turns away a Run started from a callback while the platform dialog is still open.
	if (!m_bCreated || pUi == nullptr || m_bRunning)
		return false;
	m_bSave = bSave;
	tagIxoPlatformFileDialog request;
	request.save = bSave;
	request.title = m_sTitle;
	request.message = m_sMessage;
	request.clientName = m_sClientName;
	request.proposedName = m_sProposedName;
	request.fileTypes = m_vFileTypes;
	request.fileTypeIndex = m_iFileTypeIndex;
	request.filter = [this](const std::string& path, bool bIsFolder) {
		if (m_pListener == nullptr)
			return true;
		tagIxoFileRef ref;
		// A path that yields a file reference goes to the FSRef filter, any other goes to the
		// FSSpec filter as plain text.
		if (IxoMakeFileRef(path.c_str(), ref))
			return m_pListener->OnIxoFileDialogBrowseFilterFSRef(this, ref, bIsFolder, m_pClientData);
		return m_pListener->OnIxoFileDialogBrowseFilterFSSpec(this, tagIxoFileSpec{path}, bIsFolder, m_pClientData);
	};
	request.onFileTypeChanged = [this](int32_t iIndex) {
		tagIxoNavCallbackParam param;
		param.menuIndex = iIndex;
		DispatchMessage(kIxoNavCBPopupMenuSelect, param);
	};

	tagIxoNavCallbackParam start;
	DispatchMessage(kIxoNavCBStart, start);
	m_bRunning = true;
	const tagIxoPlatformFileDialogResult result = pUi->RunFileDialog(request);
	m_bRunning = false;
	// A failed run sends neither action nor terminate, so the dialog stays created and may be run
	// again.
	if (result.status == EIxoPlatformFileDialogStatus::Failed)
		return false;

	m_sRunResultPath = result.status == EIxoPlatformFileDialogStatus::Accepted ? result.path : std::string();
	tagIxoNavCallbackParam action;
	action.userAction = result.status != EIxoPlatformFileDialogStatus::Accepted ? kIxoNavUserActionCancel
	                    : bSave                                                 ? kIxoNavUserActionSaveAs
	                                                                            : kIxoNavUserActionOpen;
	DispatchMessage(kIxoNavCBUserAction, action);
	tagIxoNavCallbackParam terminate;
	DispatchMessage(kIxoNavCBTerminate, terminate);
	return true;
}

int32_t CIxoFileDialogUnicode::MacGetItemFSRef(int32_t iIndex, tagIxoFileRef& ref) const
{
	// m_iItemCount can still be 1 after Destroy, so m_bReplyValid has to be tested too. At most
	// index 0 passes.
	if (!m_bReplyValid || iIndex < 0 || iIndex >= m_iItemCount)
		return kIxoFileDialogParamErr;
	// For a save to /tmp/new.txt the reference is made for /tmp, as the file may not exist yet.
	const std::string sTarget = m_bSave ? fs::path(m_sReplyPath).parent_path().string() : m_sReplyPath;
	return IxoMakeFileRef(sTarget.c_str(), ref) ? 0 : kIxoFileDialogFileNotFound;
}

int32_t CIxoFileDialogUnicode::MacGetItemFSSpec(int32_t iIndex, tagIxoFileSpec& spec) const
{
	if (!m_bReplyValid || iIndex < 0 || iIndex >= m_iItemCount)
		return kIxoFileDialogParamErr;
	spec.m_sPath = m_sReplyPath;
	return 0;
}

juce::String CIxoFileDialogUnicode::GetItemPath() const
{
	return m_bReplyValid ? juce::String::fromUTF8(m_sReplyPath.c_str()) : juce::String();
}

// Empty after an open dialog or once Destroy has dropped the reply; a save to /tmp/new.txt gives
// new.txt.
juce::String CIxoFileDialogUnicode::GetSaveFileName() const
{
	if (!m_bReplyValid || !m_bSave)
		return {};
	return juce::String::fromUTF8(fs::path(m_sReplyPath).filename().string().c_str());
}

// --- open and save ---

bool CIxoOpenFileDialogUnicode::GetOneFile() { return Run(false); }

// A run that could not start or failed gives 2, the same as a cancel.
int32_t CIxoOpenFileDialogUnicode::DoModal()
{
	if (!Run(false))
		return 2;
	return m_iItemCount > 0 ? 1 : 2;
}

CIxoSaveFileDialogUnicode::CIxoSaveFileDialogUnicode() : m_uCreator(0x20202020u), m_uType(0x20202020u) {}

bool CIxoSaveFileDialogUnicode::GetOneFile() { return Run(true); }

/*
 * Runs dialogs whose layout comes from an interface file. Prepare builds the window and attaches
 * an event handler, OnInitialize fills the items, and the window is then shown, either inside a
 * modal loop or without one. Commands travel from the window through the handler to the subclass's
 * OnEvent, which normally ends the dialog with Exit. Failures are thrown as plain text and caught
 * in the two show methods, and Destroy undoes whatever had been set up. The item accessors work
 * only while the window exists and otherwise return false, null or a neutral value.
 */
#include "app/ModalDialog.h"

#include "app/DialogFlag.h"
#include "foundation/IxoDebug.h"
#include "framework/IxoMenuBar.h"
#include "platform/IxoPlatform.h"
#include "platform/IxoPlatformDialog.h"
#include "platform/IxoPlatformInterface.h"
#include "platform/IxoPlatformUi.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Passes the window's events on to the dialog, so the listener interface stays out of the public
// class. It holds a plain reference and is owned by that same dialog.
class CModalDialog::CEventHandler : public CIxoPlatformDialogListener
{
public:
    explicit CEventHandler(CModalDialog& dialog) : m_dialog(dialog) {}
    void OnDialogCommand(uint32_t uCommand, uint32_t /*uSignature*/, int32_t /*iId*/) override
    {
        // The parameter is the one given when the dialog was shown, so the object behind it must
        // live as long as the dialog does.
        m_dialog.OnEvent(uCommand, 0, m_dialog.m_pParam);
    }
    void OnDialogClose() override { m_dialog.Exit(kExitClosed); }
    // Escape presses the cancel item unless the dialog keeps Escape for itself.
    bool OnDialogEscape() override { return !m_dialog.GetEscapeCloseEnable(); }

private:
    CModalDialog& m_dialog;
};

namespace
{
size_t Utf8Boundary(const std::string& text, size_t uLimit)
{
    size_t uEnd = std::min(uLimit, text.size());
    // Step back over continuation bytes so that a character is never cut in half.
    while (uEnd > 0 && uEnd < text.size() && (static_cast<unsigned char>(text[uEnd]) & 0xC0) == 0x80)
        --uEnd;
    return uEnd;
}
}  // namespace

void CopyBoundedText(char* pBuffer, int32_t iSize, const std::string& text)
{
    if (pBuffer == nullptr || iSize <= 0)
        return;
    // One byte is kept for the terminator. With iSize 4 and a text of "ab" plus a two-byte
    // character, the limit of 3 falls on a continuation byte, so the copy ends after "ab".
    const size_t uLength = Utf8Boundary(text, static_cast<size_t>(iSize - 1));
    std::memcpy(pBuffer, text.data(), uLength);
    pBuffer[uLength] = 0;
}

CModalDialog::CModalDialog() = default;

CModalDialog::~CModalDialog()
{
    // Needed before the members go: the handler is declared last and so dies first, while the
    // window would still point to it.
    Destroy();
}

void CModalDialog::Prepare(CIxoWindow* pParent, void* pParam)
{
    // The state of an earlier run is cleared first, so one object can be shown repeatedly and a
    // failure in the steps below leaves the exit code at 0.
    m_iExitCode = 0;
    m_pParent = pParent;
    m_pParam = pParam;
    m_bModeless = false;
    m_bAppModal = false;
    m_bExitRequested = false;
    // The thrown values are string literals, which is why both callers catch const char*. An
    // exception of another type would pass through them.
    if (m_pWindow)
        throw "Dialog is already shown.";
    const char* pNib = MacGetNibName();
    if (pNib == nullptr || *pNib == 0)
        throw "Nib file name is not specified.";
    const char* pName = GetDialogName();
    if (pName == nullptr || *pName == 0)
        throw "Dialog name is not specified.";
    const std::shared_ptr<CIxoPlatformInterfaceFile> pFile = CIxoMenuBar::OpenInterfaceFile(pNib);
    if (!pFile)
        throw "Can not create nib reference.";
    const tagIxoPlatformDialogDesc* pDesc = pFile->FindDialog(pName);
    CIxoPlatformUi* pUi = IxoGetPlatformUi();
    if (pDesc == nullptr || pUi == nullptr)
        throw "Can not create window from nib.";
    m_pWindow = pUi->CreateDialog(*pDesc);
    if (!m_pWindow)
        throw "Can not create window from nib.";
    m_pHandler = std::make_unique<CEventHandler>(*this);
    // The window gets a plain pointer, so the handler must stay alive until Destroy detaches it.
    m_pWindow->SetListener(m_pHandler.get());
}

int32_t CModalDialog::Execute(CIxoWindow* pParent, void* pParam)
{
    CDialogFlag flag;
    try
    {
        Prepare(pParent, pParam);
        // Comes after Prepare because the item setters need a window, and before Show so that the
        // user first sees the items filled.
        OnInitialize(pParam);
        CIxoPlatform* pPlatform = IxoGetPlatform();
        if (pPlatform == nullptr || !m_pWindow->Show())
            throw "Can not show the dialog.";
        // No other window takes input while the dialog is up.
        pPlatform->BeginAppModal(nullptr);
        m_bAppModal = true;
        // OnInitialize may already have called Exit. No loop was running then for StopModal to
        // end, so entering one now would leave the dialog waiting for another Exit.
        if (!m_bExitRequested)
        {
            m_bInModalLoop = true;
            // Blocks until Exit calls StopModal. The flag around it tells Exit that there is a
            // loop to stop.
            pPlatform->RunModal();
            m_bInModalLoop = false;
        }
        Destroy();
    }
    catch (const char* pFailure)
    {
        IxoDebugPrintf("CModalDialog::Execute : %s", pFailure);
        // The throw may have skipped the normal reset, and a flag left set would make a later Exit
        // stop a loop that is not this dialog's.
        m_bInModalLoop = false;
        Destroy();
    }
    return m_iExitCode;
}

int32_t CModalDialog::ShowModalWindow(CIxoWindow* pParent, bool bAppModal, void* pParam)
{
    try
    {
        Prepare(pParent, pParam);
        // Must follow Prepare, which clears this flag. Exit reads it to decide whether to close
        // the window itself.
        m_bModeless = true;
        OnInitialize(pParam);
        CIxoPlatform* pPlatform = IxoGetPlatform();
        if (pPlatform == nullptr || !m_pWindow->Show())
            throw "Can not show the dialog.";
        if (bAppModal)
        {
            pPlatform->BeginAppModal(nullptr);
            // Remembered so that Destroy ends the modal state exactly when it was begun here.
            m_bAppModal = true;
        }
    }
    catch (const char* pFailure)
    {
        IxoDebugPrintf("CModalDialog::ShowModalWindow : %s", pFailure);
        Destroy();
    }
    return 0;
}

// Stores the code first, then ends the dialog in the way it was shown. A modeless window is
// destroyed at once, while a modal one only has its loop stopped and is destroyed by Execute after
// RunModal returns. Before the loop has started, the request flag alone carries the message.
void CModalDialog::Exit(int32_t iCode)
{
    m_iExitCode = iCode;
    m_bExitRequested = true;
    if (m_bModeless)
    {
        Destroy();
        return;
    }
    CIxoPlatform* pPlatform = IxoGetPlatform();
    if (m_bInModalLoop && pPlatform != nullptr)
        pPlatform->StopModal(iCode);
}

// Does nothing without a window, so Exit, Execute and the destructor may each call it. The exit
// code survives for GetExitCode.
void CModalDialog::Destroy()
{
    if (!m_pWindow)
        return;
    CIxoPlatform* pPlatform = IxoGetPlatform();
    if (m_bAppModal && pPlatform != nullptr)
        pPlatform->EndAppModal(nullptr);
    m_bAppModal = false;
    // Detached before hiding, so that closing the window cannot send further events into the
    // dialog.
    m_pWindow->SetListener(nullptr);
    m_pWindow->Hide();
    m_pWindow.reset();
}

void CModalDialog::SetDialogTitle(const juce::String& title)
{
    if (m_pWindow)
        m_pWindow->SetTitle(title.toStdString());
}

void CModalDialog::SetDialogTitle(const char* pTitle)
{
    if (m_pWindow && pTitle != nullptr)
        m_pWindow->SetTitle(pTitle);
}

// Answers the whole window, not a separate control object. The caller must pass the same signature
// and number again when using it, and null means that the item does not exist.
CIxoPlatformDialog* CModalDialog::MacGetControl(uint32_t uSignature, int32_t iId) const
{
    if (!m_pWindow || !m_pWindow->HasItem(uSignature, iId))
        return nullptr;
    return m_pWindow.get();
}

bool CModalDialog::GetFocus(uint32_t* pSignature, int32_t* pId) const
{
    uint32_t uSignature = 0;
    int32_t iId = 0;
    // On failure the caller's variables are left untouched; either pointer may be null when that
    // part is not wanted.
    if (!m_pWindow || !m_pWindow->GetFocus(uSignature, iId))
        return false;
    if (pSignature != nullptr)
        *pSignature = uSignature;
    if (pId != nullptr)
        *pId = iId;
    return true;
}

bool CModalDialog::SetFocus(uint32_t uSignature, int32_t iId)
{
    return m_pWindow && m_pWindow->SetFocus(uSignature, iId);
}

bool CModalDialog::GetItemText(uint32_t uSignature, int32_t iId, char* pBuffer, int32_t iSize) const
{
    if (pBuffer == nullptr || iSize <= 0)
        return false;
    // Emptied before the lookup, so a caller that ignores the result still has a valid, empty
    // string.
    pBuffer[0] = 0;
    CIxoPlatformDialog* pControl = MacGetControl(uSignature, iId);
    if (pControl == nullptr)
        return false;
    CopyBoundedText(pBuffer, iSize, pControl->GetItemText(uSignature, iId));
    return true;
}

bool CModalDialog::SetItemText(uint32_t uSignature, int32_t iId, const char* pText)
{
    return m_pWindow && pText != nullptr && m_pWindow->SetItemText(uSignature, iId, pText);
}

bool CModalDialog::SetItemText(uint32_t uSignature, int32_t iId, const juce::String& text)
{
    return m_pWindow && m_pWindow->SetItemText(uSignature, iId, text.toStdString());
}

bool CModalDialog::GetItemEnable(uint32_t uSignature, int32_t iId) const
{
    return m_pWindow && m_pWindow->IsItemEnabled(uSignature, iId);
}

bool CModalDialog::SetItemEnable(uint32_t uSignature, int32_t iId, bool bEnable)
{
    return m_pWindow && m_pWindow->SetItemEnabled(uSignature, iId, bEnable);
}

// A missing item also reads as 0, so the result alone cannot tell it from a real 0.
int CModalDialog::GetItemValue(uint32_t uSignature, int32_t iId) const
{
    int32_t iValue = 0;
    if (!m_pWindow || !m_pWindow->GetItemValue(uSignature, iId, iValue))
        return 0;
    return iValue;
}

bool CModalDialog::SetItemValue(uint32_t uSignature, int32_t iId, int iValue)
{
    // Control values are 16-bit.
    const int iClamped = std::clamp<int>(iValue, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    return m_pWindow && m_pWindow->SetItemValue(uSignature, iId, iClamped);
}

bool CModalDialog::GetItemCheck(uint32_t uSignature, int32_t iId) const
{
    return GetItemValue(uSignature, iId) != 0;
}

bool CModalDialog::SetItemCheck(uint32_t uSignature, int32_t iId, bool bCheck)
{
    return SetItemValue(uSignature, iId, bCheck ? 1 : 0);
}

int CModalDialog::GetItemProgress(uint32_t uSignature, int32_t iId) const
{
    return GetItemValue(uSignature, iId);
}

bool CModalDialog::SetItemProgress(uint32_t uSignature, int32_t iId, int iValue)
{
    return SetItemValue(uSignature, iId, iValue);
}

bool CModalDialog::ClearComboItem(uint32_t uSignature, int32_t iId)
{
    return m_pWindow && m_pWindow->ClearPopupItems(uSignature, iId);
}

bool CModalDialog::AddComboItem(uint32_t uSignature, int32_t iId, const char* pText)
{
    return m_pWindow && pText != nullptr && m_pWindow->AddPopupItem(uSignature, iId, pText);
}

bool CModalDialog::GetComboItem(uint32_t uSignature, int32_t iId, int32_t iIndex, char* pBuffer, int32_t iSize) const
{
    if (pBuffer == nullptr || iSize <= 0)
        return false;
    pBuffer[0] = 0;
    std::string sText;
    if (!m_pWindow || !m_pWindow->GetPopupItemText(uSignature, iId, iIndex, sText))
        return false;
    CopyBoundedText(pBuffer, iSize, sText);
    return true;
}

// Popup values count from 1 while indexes here count from 0: value 3 is index 2. A value of 0,
// which is also what a missing item gives, becomes -1 for no selection.
int CModalDialog::GetComboSelected(uint32_t uSignature, int32_t iId) const
{
    return GetItemValue(uSignature, iId) - 1;
}

bool CModalDialog::SetComboSelected(uint32_t uSignature, int32_t iId, int32_t iIndex)
{
    // The reverse shift: index 0 is stored as value 1, and -1 as value 0.
    return SetItemValue(uSignature, iId, iIndex + 1);
}

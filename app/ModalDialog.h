#pragma once
// The base of the dialogs laid out in the interface file: loads the named layout, lets the subclass
// fill the items, runs it application-modal (or shows it without a loop) and returns the exit code the
// subclass chose. Items are addressed by the signature "X735" and a number.
#include <cstdint>
#include <memory>
#include <string>

#include <juce_core/juce_core.h>

class CIxoPlatformDialog;
class CIxoWindow;

class CModalDialog
{
public:
    static constexpr uint32_t kSignature = 0x58373335;  // "X735"
    static constexpr uint32_t kCommandOk = 0x6F6B2020;      // "ok  "
    static constexpr uint32_t kCommandCancel = 0x6E6F7421;  // "not!"
    static constexpr uint32_t kCommandNumberOk = 500;
    static constexpr uint32_t kCommandNumberCancel = 501;
    static constexpr int32_t kExitClosed = -1;

    CModalDialog();
    virtual ~CModalDialog();
    CModalDialog(const CModalDialog&) = delete;
    CModalDialog& operator=(const CModalDialog&) = delete;

    virtual void OnInitialize(void* /*pParam*/) {}
    virtual void OnEvent(unsigned int /*uCommand*/, int /*iUnused*/, void* /*pParam*/) {}
    virtual const char* MacGetNibName() const { return nullptr; }
    virtual const char* GetDialogName() const { return nullptr; }
    virtual bool GetEscapeCloseEnable() const { return true; }

    // Runs the dialog application-modal; 0 when it could not be prepared (callers read it as Cancel).
    int32_t Execute(CIxoWindow* pParent, void* pParam);
    // Shows the dialog and returns 0 at once; the caller later calls Exit or Destroy.
    int32_t ShowModalWindow(CIxoWindow* pParent, bool bAppModal, void* pParam);
    void Exit(int32_t iCode);
    void Destroy();
    int32_t GetExitCode() const { return m_iExitCode; }
    bool IsShown() const { return m_pWindow != nullptr; }

    void SetDialogTitle(const juce::String& title);
    void SetDialogTitle(const char* pTitle);

    CIxoPlatformDialog* MacGetControl(uint32_t uSignature, int32_t iId) const;
    bool GetFocus(uint32_t* pSignature, int32_t* pId) const;
    bool SetFocus(uint32_t uSignature, int32_t iId);
    // Always terminated; at most iSize - 1 bytes of UTF-8.
    bool GetItemText(uint32_t uSignature, int32_t iId, char* pBuffer, int32_t iSize) const;
    bool SetItemText(uint32_t uSignature, int32_t iId, const char* pText);
    bool SetItemText(uint32_t uSignature, int32_t iId, const juce::String& text);
    bool GetItemEnable(uint32_t uSignature, int32_t iId) const;
    bool SetItemEnable(uint32_t uSignature, int32_t iId, bool bEnable);
    int GetItemValue(uint32_t uSignature, int32_t iId) const;
    bool SetItemValue(uint32_t uSignature, int32_t iId, int iValue);
    bool GetItemCheck(uint32_t uSignature, int32_t iId) const;
    bool SetItemCheck(uint32_t uSignature, int32_t iId, bool bCheck);
    int GetItemProgress(uint32_t uSignature, int32_t iId) const;
    bool SetItemProgress(uint32_t uSignature, int32_t iId, int iValue);
    bool ClearComboItem(uint32_t uSignature, int32_t iId);
    bool AddComboItem(uint32_t uSignature, int32_t iId, const char* pText);
    bool GetComboItem(uint32_t uSignature, int32_t iId, int32_t iIndex, char* pBuffer, int32_t iSize) const;
    int GetComboSelected(uint32_t uSignature, int32_t iId) const;
    bool SetComboSelected(uint32_t uSignature, int32_t iId, int32_t iIndex);
    // The ranges belong to the layout.
    int GetItemMinValue(uint32_t, int32_t) const { return 0; }
    void SetItemMinValue(uint32_t, int32_t, int) {}
    int GetItemMaxValue(uint32_t, int32_t) const { return 0; }
    void SetItemMaxValue(uint32_t, int32_t, int) {}

    static bool IsOkCommand(unsigned int uCommand) { return uCommand == kCommandOk || uCommand == kCommandNumberOk; }
    static bool IsCancelCommand(unsigned int uCommand)
    {
        return uCommand == kCommandCancel || uCommand == kCommandNumberCancel;
    }

protected:
    CIxoWindow* GetParentWindow() const { return m_pParent; }

private:
    class CEventHandler;

    // Loads the layout and makes the window; throws a failure text.
    void Prepare(CIxoWindow* pParent, void* pParam);

    CIxoWindow* m_pParent = nullptr;
    void* m_pParam = nullptr;
    int32_t m_iExitCode = 0;
    bool m_bModeless = false;
    bool m_bAppModal = false;
    bool m_bInModalLoop = false;
    bool m_bExitRequested = false;
    std::unique_ptr<CIxoPlatformDialog> m_pWindow;
    std::unique_ptr<CEventHandler> m_pHandler;
};

// Copies a text into a fixed buffer: at most iSize - 1 bytes, never splitting a UTF-8 character, always
// terminated.
void CopyBoundedText(char* pBuffer, int32_t iSize, const std::string& text);

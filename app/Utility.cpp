/*
 * Small free functions for logging, alerts, guarded integers, range arithmetic, frame geometry and
 * text formatting. They keep no state of their own: the log, the progress semaphore and the
 * background setting are read from g_sGlobal at each call. The alert functions all end in a
 * message box, with MessageAlertFormated building its text first and handing it to MessageAlert.
 * ErrorOutput serves the log and the alert from one key.
 */
#include "app/Utility.h"

#include "app/Alert.h"
#include "app/DialogFlag.h"
#include "app/Global.h"
#include "app/LogManager.h"
#include "app/SemaphoreScope.h"
#include "foundation/IxoGeometry.h"
#include "foundation/IxoUtility.h"
#include "foundation/MoxResource.h"
#include "foundation/VemoSemaphore.h"
#include "framework/IxoBmp.h"
#include "framework/IxoDrawContext.h"
#include "framework/IxoMessageBox.h"
#include "framework/VemoResourceManager.h"
#include "platform/IxoPlatform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace
{
constexpr int32_t kLogTextSize = 1024;
constexpr int32_t kProgressCheckTimeoutMs = 50;
constexpr int kMaxDragWeight = 12;
constexpr int32_t kBackgroundWhite = 2;
constexpr int32_t kLogoMargin = 5;
constexpr int32_t kMessageBoxButtonsOk = 0;
}  // namespace

void LogPrintf(const char* pFormat, ...)
{
    CLogManager* pLog = g_sGlobal.m_pLogManager;
    if (pLog == nullptr || pFormat == nullptr)
        return;
    char acText[kLogTextSize];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(acText, sizeof(acText), pFormat, args);
    va_end(args);
    pLog->AddLog(acText);
}

int MessageAlert(const char* pText, const char* pTitle)
{
    // Constructed before the message box and destroyed after it, so the flag spans the whole time
    // the box is open.
    CDialogFlag flag;
    // The title is the alert's main text, the text its explanation; one OK button.
    IxoMessageBox(pText != nullptr ? pText : "", pTitle != nullptr ? pTitle : "", kMessageBoxButtonsOk, 0);
    return 0;
}

int MessageAlertFormated(const char* pTitle, const char* pFormat, ...)
{
    if (pFormat == nullptr)
        return MessageAlert("", pTitle);
    char acText[kLogTextSize];
    va_list args;
    va_start(args, pFormat);
    // Longer text is cut to 1023 bytes and still terminated.
    std::vsnprintf(acText, sizeof(acText), pFormat, args);
    va_end(args);
    return MessageAlert(acText, pTitle);
}

bool CheckProgressSemaphore()
{
    CVemoSemaphore* pSemaphore = g_sGlobal.m_apSemaphore[kSemaphoreProgress];
    if (pSemaphore == nullptr)
        return true;
    // Wait(ms) answers false when the semaphore was taken.
    if (pSemaphore->Wait(kProgressCheckTimeoutMs))
        return false;
    // This is only a probe: a true result says the semaphore was free a moment ago, not that the
    // caller holds it.
    pSemaphore->Signal();
    return true;
}

int SafetyGetIntValue(CIxoSemaphore* pSemaphore, int& iValue)
{
    // The return value is copied before the destructor signals, so the caller gets the number read
    // under the semaphore. With a null semaphore the read is unguarded.
    CSemaphoreScope hold(pSemaphore);
    return iValue;
}

void SafetySetIntValue(CIxoSemaphore* pSemaphore, int& iValue, int iNewValue)
{
    CSemaphoreScope hold(pSemaphore);
    iValue = iNewValue;
}

int AdjustDragParameterWeight(int iMin, int iMax)
{
    if (iMin == iMax)
        return 1;
    // Widened first, since the difference of two distant ints may not fit in an int.
    const int64_t iRange = static_cast<int64_t>(iMax) - iMin;
    // The division truncates: a range of 20 gives 6, a range of 3 gives 42 and is clamped to 12,
    // and a range of 200 gives 0 and is raised to 1. A reversed range gives zero or less and also
    // ends at 1.
    const int64_t iWeight = 127 / iRange;
    return static_cast<int>(std::clamp<int64_t>(iWeight, 1, kMaxDragWeight));
}

void GetProgramNumberString(int iIndex, char* pBuffer, int iSize)
{
    if (pBuffer == nullptr || iSize <= 0)
        return;
    // Index 0 prints 001. Three digits are a minimum width, so index 999 prints 1000 if the buffer
    // has room; otherwise the text is cut to fit.
    std::snprintf(pBuffer, static_cast<size_t>(iSize), "%03d", iIndex + 1);
}

bool GetFrameClientRect(tagIxoRect* pRect)
{
    if (pRect == nullptr)
        return false;
    *pRect = tagIxoRect{0, 0, 0, 0};
    // From here on a failure leaves the caller an empty rectangle instead of its old contents.
    CIxoPlatform* pPlatform = IxoGetPlatform();
    if (pPlatform == nullptr || !pPlatform->HasFrame())
        return false;
    const tagIxoPlatformRect client = pPlatform->GetFrameClientRect();
    *pRect = tagIxoRect{client.left, client.top, client.right, client.bottom};
    return true;
}

bool GetFrameWindowRect(tagIxoRect* pRect)
{
    return GetFrameClientRect(pRect);
}

bool ContainInt(int iValue, int iLow, int iEnd)
{
    // The end is exclusive: for 0 and 16, the value 15 is inside and 16 is not, so neighbouring
    // ranges can share a bound.
    return iLow <= iValue && iValue < iEnd;
}

bool ContainFloat(float fValue, float fLow, float fEnd)
{
    // NaN fails both comparisons and so lies in no range.
    return fLow <= fValue && fValue < fEnd;
}

void DrawLogo(CIxoDrawContext* pContext, int iRight)
{
    if (pContext == nullptr)
        return;
    const char* pName = g_sGlobal.m_iBackgroundColourInForce == kBackgroundWhite ? "LogoZephEditorBlack" : "LogoZephEditor";
    CIxoBmp* pBmp = GetBitmap(pName);
    if (pBmp == nullptr || pBmp->IsEmpty())
        return;
    const int32_t iWidth = pBmp->GetWidth();
    // iRight is the right edge of the area: with 794 and a logo 100 wide, the copy starts at x 689
    // and ends 5 pixels before the edge.
    pContext->CopyBmp(iRight - iWidth - kLogoMargin, kLogoMargin, iWidth, pBmp->GetHeight(), pBmp, 0, 0);
}

void UtilityNoteNumberToStr(char* pBuffer, int iNote)
{
    static const char* const s_apNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (pBuffer == nullptr)
        return;
    // Floor division, so that a negative note never indexes before the table.
    const int iOctave = (iNote >= 0 ? iNote / 12 : (iNote - 11) / 12);
    // Always 0 to 11. Note 60 has octave 5 and name 0, which prints C4; note -1 has octave -1 and
    // name 11, which prints B-2.
    const int iName = iNote - iOctave * 12;
    char acText[24];
    std::snprintf(acText, sizeof(acText), "%s%d", s_apNames[iName], iOctave - 1);
    // Copies at most seven characters and the terminator, so a very large note number is cut
    // rather than written past the 8 bytes.
    std::snprintf(pBuffer, 8, "%.7s", acText);
}

void ErrorOutput(const char* pKey, bool bLog, bool bBox, bool /*bFlag*/)
{
    if (pKey == nullptr)
        return;
    const juce::String sKey = juce::String::fromUTF8(pKey);
    const juce::String sTitle = GetLocalizedString(sKey + "Title");
    const juce::String sMessage = GetLocalizedString(sKey + "Message");
    // The message goes in as an argument, so a percent sign in a localized text is not read as a
    // format. The title is not logged.
    if (bLog)
        LogPrintf("%s", sMessage.toRawUTF8());
    if (bBox)
        CAlert().ShowMessageBox(sTitle, sMessage, false);
}

uint32_t ConvertEndian(uint32_t uValue)
{
    return uValue;
}

uint16_t ConvertEndian2ByteToLittleEndian(uint16_t uValue)
{
    return uValue;
}

void GetResourceString(const char* /*pKey*/, char* /*pBuffer*/, int /*iSize*/) {}

void forceUpdateWindow() {}

#pragma once
// Helper functions shared by the whole application.
#include <cstdint>

#include <juce_core/juce_core.h>

class CDoviFileException;
class CIxoDrawContext;
class CIxoSemaphore;
struct tagIxoRect;

// Formats at most 1023 characters and adds them to the status log, when there is one. Any thread.
void LogPrintf(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

// A standard alert with one OK button, counted as an open dialog; 0.
int MessageAlert(const char* pText, const char* pTitle);
int MessageAlertFormated(const char* pTitle, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

// Takes "ProgressSemaphore" with a 50 ms time-out and gives it back at once; true when it was taken.
// Without the semaphore nothing can hold it, so the check passes.
bool CheckProgressSemaphore();

// Integers shared with the MIDI thread, read and written under their semaphore.
int SafetyGetIntValue(CIxoSemaphore* pSemaphore, int& iValue);
void SafetySetIntValue(CIxoSemaphore* pSemaphore, int& iValue, int iNewValue);

// The mouse-drag weight of a parameter range: 1 for an empty range, else 127 / range clamped to 1..12.
int AdjustDragParameterWeight(int iMin, int iMax);
// "%03d" of index + 1.
void GetProgramNumberString(int iIndex, char* pBuffer, int iSize);

bool GetFrameClientRect(tagIxoRect* pRect);
// The frame has no outer rectangle of its own here: its client rectangle.
bool GetFrameWindowRect(tagIxoRect* pRect);

bool ContainInt(int iValue, int iLow, int iEnd);
bool ContainFloat(float fValue, float fLow, float fEnd);

// The logo at the top right: the dark one on white panels.
void DrawLogo(CIxoDrawContext* pContext, int iRight);
// "C4" for note 60; the buffer holds at least 8 bytes.
void UtilityNoteNumberToStr(char* pBuffer, int iNote);
// Texts key + "Title" and key + "Message": to the status log and/or a message box.
void ErrorOutput(const char* pKey, bool bLog, bool bBox, bool bFlag);

// Kept for the callers that expect them; the data is already in the right order.
uint32_t ConvertEndian(uint32_t uValue);
uint16_t ConvertEndian2ByteToLittleEndian(uint16_t uValue);
void GetResourceString(const char* pKey, char* pBuffer, int iSize);
void forceUpdateWindow();

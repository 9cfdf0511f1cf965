/*
 * Edits the name, programmer, comment and category of a record that the caller passes in.
 * OnInitialize copies the record into the items, and OnEvent checks the texts and writes them back
 * on OK. The record is used in place, so it must outlive the dialog. The exit code tells the
 * caller whether it was changed, the dialog was closed, or a text was refused.
 */
#include "app/ProgramInfoDialog.h"

#include "foundation/IxoUtility.h"
#include "sounddata/BankList.h"
#include "sounddata/X7358StringTable.h"

#include <cstring>

namespace
{
// At most iLength characters of a text that may lack its terminator; the field holds iLength + 1.
void CopyField(char* pField, int32_t iLength, const char* pText)
{
    // The search for the terminator stops at iLength, so a completely filled field is not read
    // past its end. A field of length 4 holding "ABCD" without a terminator gives 4, and the zero
    // goes into the fifth byte.
    const size_t uLength = strnlen(pText, static_cast<size_t>(iLength));
    std::memcpy(pField, pText, uLength);
    pField[uLength] = 0;
}
}  // namespace

// True when the text is plain ASCII up to its terminator or iLength, whichever comes first. Null
// counts as acceptable.
bool CProgramInfoDialog::CheckMultiByteChar(const char* pText, int32_t iLength)
{
    if (pText == nullptr)
        return true;
    for (int32_t i = 0; i < iLength && pText[i] != 0; ++i)
    {
        // Where char is signed, bytes from 0x80 up are negative and would never exceed 0x7F
        // without the cast.
        if (static_cast<unsigned char>(pText[i]) > 0x7F)
            return false;
    }
    return true;
}

bool CProgramInfoDialog::GetCategoryName(char* pBuffer, int32_t iSize, int32_t iIndex) const
{
    if (pBuffer != nullptr && iSize > 0)
        pBuffer[0] = 0;
    if (iIndex < 0 || iIndex >= kX7358NumCategoryNames || m_pRecord == nullptr || m_pRecord->m_pBankList == nullptr)
        return false;
    return m_pRecord->m_pBankList->GetBank(2) != nullptr;
}

void CProgramInfoDialog::OnInitialize(void* pParam)
{
    // pParam must really point to a tagProgramInfoRecord, as the cast checks nothing. The pointer
    // is kept for OnEvent to write through.
    m_pRecord = static_cast<tagProgramInfoRecord*>(pParam);
    if (m_pRecord == nullptr)
        return;
    const tagProgramInfoRecord& record = *m_pRecord;
    // The record's fields are fixed arrays; terminate them before showing them.
    char acName[tagProgramInfoRecord::kNameLength + 1];
    char acProgrammer[tagProgramInfoRecord::kProgrammerLength + 1];
    char acComment[tagProgramInfoRecord::kCommentLength + 1];
    // A set flag makes the field start out blank instead of showing the record's text. The
    // category below follows the same rule and falls back to its first entry.
    CopyField(acName, tagProgramInfoRecord::kNameLength, record.m_bName ? "" : record.m_acName);
    CopyField(acProgrammer, tagProgramInfoRecord::kProgrammerLength, record.m_bProgrammer ? "" : record.m_acProgrammer);
    CopyField(acComment, tagProgramInfoRecord::kCommentLength, record.m_bComment ? "" : record.m_acComment);
    SetItemText(kSignature, kItemName, juce::String::fromUTF8(acName));
    SetItemText(kSignature, kItemProgrammer, juce::String::fromUTF8(acProgrammer));
    SetItemText(kSignature, kItemComment, juce::String::fromUTF8(acComment));
    ClearComboItem(kSignature, kItemCategory);
    for (int32_t i = 0; i < kX7358NumCategoryNames; ++i)
        AddComboItem(kSignature, kItemCategory, g_aacX7358CategoryName[i]);
    // A category outside the table is pulled to the nearest valid entry: -1 shows the first and a
    // too large number the last.
    const int32_t iCategory = record.m_bCategory ? 0 : ClipInt(record.m_iCategory, 0, kX7358NumCategoryNames - 1);
    SetComboSelected(kSignature, kItemCategory, iCategory);
    SetFocus(kSignature, kItemName);
}

void CProgramInfoDialog::OnEvent(unsigned int uCommand, int /*iUnused*/, void* /*pParam*/)
{
    if (IsCancelCommand(uCommand))
    {
        Exit(kExitClosed);
        return;
    }
    if (!IsOkCommand(uCommand))
        return;
    char acName[kTextSize];
    char acProgrammer[kTextSize];
    char acComment[kTextSize];
    // The results need no check, because GetItemText leaves an empty string when it fails.
    GetItemText(kSignature, kItemName, acName, kTextSize);
    GetItemText(kSignature, kItemProgrammer, acProgrammer, kTextSize);
    GetItemText(kSignature, kItemComment, acComment, kTextSize);
    // All three texts are checked before anything is stored, so one refused text leaves the whole
    // record unchanged. The separate exit code lets the caller tell this from a cancel.
    if (!CheckMultiByteChar(acName, kTextSize) || !CheckMultiByteChar(acProgrammer, kTextSize) ||
        !CheckMultiByteChar(acComment, kTextSize))
    {
        Exit(kExitMultiByte);
        return;
    }
    // OK without a record has nowhere to store the texts, so it ends like a closed dialog.
    if (m_pRecord == nullptr)
    {
        Exit(kExitClosed);
        return;
    }
    tagProgramInfoRecord& record = *m_pRecord;
    // Longer input is cut to the field length. The texts are plain ASCII by now, so the cut cannot
    // split a character.
    CopyField(record.m_acName, tagProgramInfoRecord::kNameLength, acName);
    CopyField(record.m_acProgrammer, tagProgramInfoRecord::kProgrammerLength, acProgrammer);
    CopyField(record.m_acComment, tagProgramInfoRecord::kCommentLength, acComment);
    record.m_iCategory = ClipInt(GetComboSelected(kSignature, kItemCategory), 0, kX7358NumCategoryNames - 1);
    // All five flags are set whichever fields the user edited, m_bPriority included although the
    // dialog has no item for it. Opening the dialog again on the same record would therefore show
    // blank texts unless the caller clears them.
    record.m_bName = record.m_bCategory = record.m_bPriority = record.m_bProgrammer = record.m_bComment = true;
    Exit(1);
}

#pragma once
// The program-information dialog: name, category, programmer and comment of the selected program.
#include "app/ModalDialog.h"

class CBankList;

// Filled by the program list from the program; a set flag marks a field the dialog changed (and
// makes the dialog show that field empty when it opens).
struct tagProgramInfoRecord
{
    static constexpr int32_t kNameLength = 8;
    static constexpr int32_t kProgrammerLength = 24;
    static constexpr int32_t kCommentLength = 64;

    CBankList* m_pBankList = nullptr;
    char m_acName[kNameLength + 1] = {};
    bool m_bName = false;
    int32_t m_iCategory = 0;
    bool m_bCategory = false;
    int32_t m_iPriority = 0;
    bool m_bPriority = false;
    char m_acProgrammer[kProgrammerLength + 1] = {};
    bool m_bProgrammer = false;
    char m_acComment[kCommentLength + 1] = {};
    bool m_bComment = false;
};

class CProgramInfoDialog : public CModalDialog
{
public:
    static constexpr int32_t kItemProgrammer = 1017;
    static constexpr int32_t kItemComment = 1019;
    static constexpr int32_t kItemName = 1020;
    static constexpr int32_t kItemCategory = 1021;
    static constexpr int32_t kTextSize = 257;  // up to 256 characters read from an item
    static constexpr int32_t kExitMultiByte = 2;

    const char* MacGetNibName() const override { return "main"; }
    const char* GetDialogName() const override { return "DialogProgramInfo"; }
    void OnInitialize(void* pParam) override;
    void OnEvent(unsigned int uCommand, int iUnused, void* pParam) override;

    // true when no byte before the terminator (or the length) is outside 7-bit ASCII.
    static bool CheckMultiByteChar(const char* pText, int32_t iLength);
    // Writes an empty text; true for a category 0 to 15 when the document has a global bank.
    bool GetCategoryName(char* pBuffer, int32_t iSize, int32_t iIndex) const;

private:
    tagProgramInfoRecord* m_pRecord = nullptr;
};

/*
 * Keeps the number of open dialogs in g_sGlobal, raised and lowered by an object's lifetime or by
 * paired Show and Hide calls.
 */
#include "app/DialogFlag.h"

#include "app/Global.h"
#include "foundation/IxoDebug.h"

CDialogFlag::CDialogFlag()
{
    Show();
}

CDialogFlag::~CDialogFlag()
{
    Hide();
}

void CDialogFlag::Show()
{
    ++g_sGlobal.m_iDialogCount;
}

void CDialogFlag::Hide()
{
    if (g_sGlobal.m_iDialogCount <= 0)
    {
        // An unmatched Hide is logged and the count set to 0.
        IxoDebugPrintf("*** Illegal DialogRefCount ***");
        g_sGlobal.m_iDialogCount = 0;
        return;
    }
    --g_sGlobal.m_iDialogCount;
}

bool CDialogFlag::IsDialogShown()
{
    return g_sGlobal.m_iDialogCount != 0;
}

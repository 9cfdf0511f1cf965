#pragma once
// Counts the modal dialogs and alerts that are open, so that menu commands wait while one is up.
// Constructing one counts a dialog open for its lifetime.
class CDialogFlag
{
public:
    CDialogFlag();
    virtual ~CDialogFlag();
    CDialogFlag(const CDialogFlag&) = delete;
    CDialogFlag& operator=(const CDialogFlag&) = delete;

    static void Show();
    // Never lets the count fall below 0.
    static void Hide();
    static bool IsDialogShown();
};

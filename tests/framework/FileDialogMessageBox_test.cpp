// File dialogs (content filter, replace question, callbacks, one owner) and message boxes.
#include "tests/framework/MenuUiTestSupport.h"

#include "framework/IxoFileDialog.h"
#include "framework/IxoMessageBox.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace framework_test;
namespace fs = std::filesystem;

namespace
{
// Shows folders and files that start with the all-data signature, like the file manager.
class CRecordingListener : public CIxoFileDialogUnicodeListener
{
public:
	// Copies the dialog's results out during the callback, because the tests look at them after
	// the run. The client data equals this listener since Run passes the same pointer for both.
	// The status, paths and name are overwritten by each run, while events pile up.
	void OnIxoFileDialogAction(CIxoFileDialogUnicode* pDialog, int32_t iResult, void* pClientData) override
	{
		m_vEvents.push_back("action " + std::to_string(iResult));
		EXPECT_EQ(pClientData, this);
		tagIxoFileRef ref;
		m_iRefStatus = pDialog->MacGetItemFSRef(0, ref);
		m_sRefPath = ref.m_sPath;
		tagIxoFileSpec spec;
		pDialog->MacGetItemFSSpec(0, spec);
		m_sSpecPath = spec.m_sPath;
		m_sTyped = pDialog->GetSaveFileName().toStdString();
	}
	// Records first, then hands on to the base class, so the default terminate handling still
	// takes place.
	void OnIxoFileDialogTerminate(CIxoFileDialogUnicode* pDialog, void* pClientData) override
	{
		m_vEvents.push_back("terminate");
		CIxoFileDialogUnicodeListener::OnIxoFileDialogTerminate(pDialog, pClientData);
	}
	// Folders pass unread. A file passes when its first 8 bytes match; one with fewer, such as the
	// 3-byte "short", fails the read and is hidden.
	bool OnIxoFileDialogBrowseFilterFSRef(CIxoFileDialogUnicode*, const tagIxoFileRef& ref, bool bIsFolder, void*) override
	{
		if (bIsFolder)
			return true;
		std::ifstream in(ref.m_sPath, std::ios::binary);
		std::string head(8, '\0');
		return static_cast<bool>(in.read(head.data(), 8)) && head == "30475AlD";
	}

	// Grows by two entries per completed dialog within a test, so index 2 is the second dialog's
	// action and index 4 the third's.
	std::vector<std::string> m_vEvents;
	// Starts at 1, so a later 0 must have come from a callback.
	int32_t m_iRefStatus = 1;
	std::string m_sRefPath;
	std::string m_sSpecPath;
	std::string m_sTyped;
};

// Gives each test a folder with one matching file, one with another signature, one too short to
// have a signature, and a subfolder.
class CFileDialogTest : public CUiServicesTest
{
protected:
	// The process id keeps test processes running at the same time out of each other's folders.
	CFileDialogTest() : m_folder(fs::temp_directory_path() / ("ixo-dialog-" + std::to_string(getpid())))
	{
		fs::create_directories(m_folder / "folder");
		std::ofstream(m_folder / "all.lyrant_all", std::ios::binary) << "30475AlD and the rest";
		std::ofstream(m_folder / "program.lyrant_prog", std::ios::binary) << "30475PrD and the rest";
		std::ofstream(m_folder / "short", std::ios::binary) << "304";
	}
	~CFileDialogTest() override { fs::remove_all(m_folder); }

	std::string Path(const char* pName) const { return (m_folder / pName).string(); }

	// The answer must be scripted before this call, as GetOneFile runs the dialog through to its
	// callbacks before returning.
	template <class Dialog>
	bool Run(Dialog& dialog)
	{
		EXPECT_TRUE(dialog.Create(nullptr, &m_listener, &m_listener));
		dialog.SetTitle("Open All Data");
		dialog.SetMessage("Choose a file.");
		return dialog.GetOneFile();
	}

	fs::path m_folder;
	CRecordingListener m_listener;
};
} // namespace

TEST_F(CFileDialogTest, OpenDialogShowsWhatTheSignatureFilterAccepts)
{
	auto pDialog = std::make_unique<CIxoOpenFileDialogUnicode>();
	tagIxoFileRef ref;
	EXPECT_EQ(pDialog->MacGetItemFSRef(0, ref), kIxoFileDialogParamErr);  // nothing chosen yet
	Ui()->ScriptOpenFile(Path("all.lyrant_all"));
	ASSERT_TRUE(Run(*pDialog));
	EXPECT_EQ(m_listener.m_vEvents, (std::vector<std::string>{"action 1", "terminate"}));
	EXPECT_EQ(m_listener.m_iRefStatus, 0);
	// The reference holds a resolved path, so the expected one is made canonical too, in case the
	// temporary folder is reached through a symbolic link.
	EXPECT_EQ(fs::path(m_listener.m_sRefPath), fs::canonical(Path("all.lyrant_all")));
	const tagIxoHeadlessRequest& request = Ui()->GetRequests().back();
	EXPECT_EQ(request.title, "Open All Data");
	EXPECT_EQ(request.shown, (std::vector<std::string>{"all.lyrant_all", "folder"}));
	// The terminate notice released the dialog; its owner deletes it once.
	EXPECT_FALSE(pDialog->IsCreated());
	pDialog.reset();

	CIxoOpenFileDialogUnicode hidden;
	Ui()->ScriptOpenFile(Path("program.lyrant_prog"));  // hidden by the filter: cannot be chosen
	ASSERT_TRUE(Run(hidden));
	CIxoOpenFileDialogUnicode cancelled;
	Ui()->ScriptFileCancel();
	ASSERT_TRUE(Run(cancelled));
	// Choosing a hidden file ends like a cancel: the run itself succeeds, but the action result is
	// 0.
	EXPECT_EQ(m_listener.m_vEvents,
	          (std::vector<std::string>{"action 1", "terminate", "action 0", "terminate", "action 0", "terminate"}));
	EXPECT_EQ(m_listener.m_iRefStatus, kIxoFileDialogParamErr);

	CIxoOpenFileDialogUnicode failed;
	Ui()->ScriptFileFailure();
	EXPECT_FALSE(Run(failed));
	EXPECT_EQ(m_listener.m_vEvents.size(), 6u);  // a dialog that did not run reports nothing
}

TEST_F(CFileDialogTest, SaveDialogAsksBeforeReplacingAndAnUnreadableReplyIsACancel)
{
	CIxoSaveFileDialogUnicode keep;
	Ui()->ScriptSaveFile(Path("all.lyrant_all"));
	// Answer 2 declines the replacement and turns the save into action 0; answer 1 below accepts
	// it.
	Ui()->ScriptAlert(2);
	ASSERT_TRUE(Run(keep));
	EXPECT_EQ(m_listener.m_vEvents.front(), "action 0");
	ASSERT_EQ(Ui()->GetRequests().size(), 2u);
	EXPECT_EQ(Ui()->GetRequests()[1].kind, EIxoHeadlessRequest::Alert);

	CIxoSaveFileDialogUnicode replace;
	Ui()->ScriptSaveFile(Path("all.lyrant_all"));
	Ui()->ScriptAlert(1);
	ASSERT_TRUE(Run(replace));
	EXPECT_EQ(m_listener.m_vEvents[2], "action 1");
	// When saving, the reference names the parent folder and the spec carries the full file path.
	EXPECT_EQ(fs::path(m_listener.m_sRefPath), fs::canonical(m_folder));  // the folder it goes into
	EXPECT_EQ(m_listener.m_sSpecPath, Path("all.lyrant_all"));
	EXPECT_EQ(m_listener.m_sTyped, "all.lyrant_all");

	CIxoSaveFileDialogUnicode nowhere;
	// The parent folder does not exist, so no reference can be made and the action is reported as
	// 0, though the run returns true.
	Ui()->ScriptSaveFile(Path("missing/new.lyrant_all"));
	ASSERT_TRUE(Run(nowhere));
	EXPECT_EQ(m_listener.m_vEvents[4], "action 0");
	EXPECT_EQ(m_listener.m_iRefStatus, kIxoFileDialogParamErr);
}

TEST_F(CUiServicesTest, MessageBoxButtonsIconsAndAnswers)
{
	using I = EIxoPlatformAlertIcon;
	// The expected icon depends on both codes: icon 0 gives Note with buttons 0 but Plain with
	// buttons 7. The unlisted icon 9 falls back to Note.
	const struct
	{
		int32_t buttons;
		int32_t icon;
		std::vector<std::string> texts;
		I kind;
	} cases[] = {
	    {0, 0, {"OK"}, I::Note},
	    {1, 1, {"OK", "Cancel"}, I::Plain},
	    {2, 3, {"Yes", "No"}, I::Caution},
	    {2, 4, {"Yes", "No"}, I::Stop},
	    {7, 0, {"OK", "Cancel", "Don't Save"}, I::Plain},
	    {1, 9, {"OK", "Cancel"}, I::Note},
	};
	for (const auto& c : cases)
	{
		// Scripts the number of the last button, for example 3 for three buttons, to show that the
		// answer comes back unchanged.
		Ui()->ScriptAlert(static_cast<int32_t>(c.texts.size()));
		EXPECT_EQ(IxoMessageBox("explanation", "caption", c.buttons, c.icon), static_cast<int32_t>(c.texts.size()));
		const tagIxoHeadlessRequest& request = Ui()->GetRequests().back();
		EXPECT_EQ(request.texts, c.texts);
		EXPECT_EQ(request.icon, c.kind);
		EXPECT_EQ(request.title, "caption");
		EXPECT_EQ(request.message, "explanation");
	}
	Ui()->ScriptAlert(-1);
	EXPECT_EQ(IxoMessageBoxForWindow("t", "c", nullptr, 2, 3), -1);
	// Nothing is scripted for this call, since the -1 was used up by the one before; the answer is
	// then 1.
	EXPECT_EQ(IxoMessageBoxFormated("%d of %s", "c", 3, "four"), 1);
	EXPECT_EQ(Ui()->GetRequests().back().message, "3 of four");
}

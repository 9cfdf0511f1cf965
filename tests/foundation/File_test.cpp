/*
 * Exercises file access on real files in a temporary folder: open modes, seeking, file references,
 * safe replacement, and the path helpers. Replacement is the part with a call order: open for
 * replace, write, then commit, and the old file stays on disk until the commit succeeds. Closing
 * or destroying the file object before that drops the new contents. Several tests count the
 * folder's entries at the end to prove that no temporary file stays behind.
 */
#include "foundation/IxoFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(File, OpenModes)
{
	CTempFolder folder;
	const std::string sMissing = folder.File("missing.bin");
	CIxoFile file;
	// Reading must not create the file as a side effect, which is why its absence is checked right
	// after.
	EXPECT_FALSE(file.Open(sMissing.c_str(), CIxoFile::kModeRead));
	EXPECT_FALSE(fs::exists(sMissing));

	ASSERT_TRUE(file.Open(sMissing.c_str(), CIxoFile::kModeWrite));
	EXPECT_TRUE(file.IsOpened());
	EXPECT_TRUE(fs::exists(sMissing));
	EXPECT_EQ(fs::file_size(sMissing), 0u);
	char c = 0;
	EXPECT_EQ(file.Read(&c, 1), 0);
	EXPECT_TRUE(file.Close());
	// A second Close answers false, so the result tells whether there was an open file to close.
	EXPECT_FALSE(file.Close());

	// Writing over an existing file keeps the bytes that are not overwritten.
	const std::string sExisting = folder.File("existing.bin");
	CTempFolder::Write(sExisting, "abcdef");
	ASSERT_TRUE(file.Open(sExisting.c_str(), CIxoFile::kModeWrite));
	// Opening for writing does not truncate: two bytes at the start turn "abcdef" into "XYcdef". A
	// caller that wants shorter contents needs the replace route.
	EXPECT_EQ(file.Write("XY", 2), 2);
	file.Close();
	EXPECT_EQ(CTempFolder::Read(sExisting), "XYcdef");

	ASSERT_TRUE(file.Open(sExisting.c_str(), CIxoFile::kModeRead));
	// Writing to a file opened for reading answers a count of 0 and leaves the file usable, as the
	// read that follows shows.
	EXPECT_EQ(file.Write("Q", 1), 0);
	char acBuffer[16] = {};
	// Asking for 16 bytes gives the 6 that exist; a short count marks the end of the file, not an
	// error.
	EXPECT_EQ(file.Read(acBuffer, sizeof(acBuffer)), 6);
	file.Close();

	ASSERT_TRUE(file.Open(sExisting.c_str(), CIxoFile::kModeDefault));
	EXPECT_EQ(file.Read(acBuffer, 2), 2);
	file.Close();
	// A folder is refused even for reading, although the system call itself could open one.
	EXPECT_FALSE(file.Open(folder.Path().c_str(), CIxoFile::kModeRead));
}

TEST(File, ClosedFileAnswersNothing)
{
	CIxoFile file;
	// The odd start value shows that a failed GetPos leaves its output argument untouched.
	int32_t iPosition = 7;
	char c = 0;
	EXPECT_FALSE(file.IsOpened());
	EXPECT_EQ(file.Read(&c, 1), 0);
	EXPECT_EQ(file.Write(&c, 1), 0);
	EXPECT_FALSE(file.SetPos(0, CIxoFile::kOriginStart));
	EXPECT_FALSE(file.GetPos(iPosition));
	EXPECT_EQ(iPosition, 7);
}

// Origin 0 is the current position, 1 the end and 2 the start, which differs from the SEEK_
// constants of the C library, so the two sets must not be mixed.
TEST(File, SeekOriginsAreCurrentEndStart)
{
	CTempFolder folder;
	const std::string sPath = folder.File("seek.bin");
	CTempFolder::Write(sPath, "0123456789");
	CIxoFile file;
	ASSERT_TRUE(file.Open(sPath.c_str(), CIxoFile::kModeRead));
	struct tagCase
	{
		int32_t m_iOffset;
		int32_t m_iOrigin;
		int32_t m_iExpected;
	};
	// Each step starts where the one before it ended.
	const tagCase steps[] = {
		{3, 2, 3}, {2, 0, 5}, {-1, 1, 9}, {0, 1, 10}, {5, 7, 10}, {-4, 0, 6}, {5, -1, 6}, {0, 2, 0},
	};
	for (const auto& step : steps) {
		EXPECT_TRUE(file.SetPos(step.m_iOffset, step.m_iOrigin)) << step.m_iOffset << "/" << step.m_iOrigin;
		int32_t iPosition = -1;
		ASSERT_TRUE(file.GetPos(iPosition));
		EXPECT_EQ(iPosition, step.m_iExpected) << step.m_iOffset << "/" << step.m_iOrigin;
	}
	// A position before the start is refused, unlike an unknown origin.
	EXPECT_FALSE(file.SetPos(-1, CIxoFile::kOriginStart));
	ASSERT_TRUE(file.SetPos(-1, CIxoFile::kOriginEnd));
	char c = 0;
	ASSERT_EQ(file.Read(&c, 1), 1);
	EXPECT_EQ(c, '9');
	file.Close();
}

TEST(File, ReferenceIsCanonicalPathWithDeviceAndInode)
{
	CTempFolder folder;
	const std::string sPath = folder.File("doc.bin");
	CTempFolder::Write(sPath, "x");
	// The folder has to exist, because resolving "sub/.." on disk walks through it.
	fs::create_directory(folder.Path() / "sub");
	tagIxoFileRef direct;
	tagIxoFileRef roundabout;
	ASSERT_TRUE(IxoMakeFileRef(sPath.c_str(), direct));
	ASSERT_TRUE(IxoMakeFileRef((folder.Path() / "sub" / ".." / "doc.bin").c_str(), roundabout));
	EXPECT_EQ(direct.m_sPath, roundabout.m_sPath);
	EXPECT_TRUE(IxoIsSameFile(direct, roundabout));

	fs::create_symlink(sPath, folder.File("link.bin"));
	tagIxoFileRef viaLink;
	ASSERT_TRUE(IxoMakeFileRef(folder.File("link.bin").c_str(), viaLink));
	// A link resolves to its target, so both references name one file.
	EXPECT_TRUE(IxoIsSameFile(direct, viaLink));

	// Same contents as doc.bin on purpose: sameness is about the file's identity, not its bytes.
	CTempFolder::Write(folder.File("other.bin"), "x");
	tagIxoFileRef other;
	ASSERT_TRUE(IxoMakeFileRef(folder.File("other.bin").c_str(), other));
	EXPECT_FALSE(IxoIsSameFile(direct, other));
	EXPECT_FALSE(IxoMakeFileRef(folder.File("nothing").c_str(), other));

	CIxoFile file;
	ASSERT_TRUE(file.MacOpen(direct, CIxoFile::kModeRead));
	EXPECT_EQ(file.GetPath(), direct.m_sPath);
	file.Close();
}

// Covers the successful path: the commit puts the new contents under the old name, closes the file
// and keeps the old file's permissions.
TEST(File, ReplaceWritesTheNewFileOnlyOnCommit)
{
	CTempFolder folder;
	const std::string sPath = folder.File("bank.lyrant_all");
	CTempFolder::Write(sPath, "old contents");
	::chmod(sPath.c_str(), 0640);

	CIxoFile file;
	ASSERT_TRUE(file.OpenForReplace(sPath.c_str(), CIxoFile::kModeWrite));
	EXPECT_TRUE(file.IsReplacing());
	EXPECT_EQ(file.Write("new", 3), 3);
	// Until the commit the old file is what is on disk.
	EXPECT_EQ(CTempFolder::Read(sPath), "old contents");
	ASSERT_TRUE(file.CommitReplace());
	EXPECT_FALSE(file.IsOpened());
	EXPECT_EQ(CTempFolder::Read(sPath), "new");
	// The new file takes over mode 0640 from the one it replaces; without that, a save would
	// quietly change who may read the file.
	EXPECT_EQ(fs::status(sPath).permissions() & fs::perms::all,
	          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
	// Nothing but the file is left in the folder.
	EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(File, ReplaceThatFailsLeavesTheOldFile)
{
	CTempFolder folder;
	const std::string sPath = folder.File("bank.lyrant_all");
	CTempFolder::Write(sPath, "old contents");
	{
		// A save that gives up (a writer threw) closes without committing.
		CIxoFile file;
		// Opening by folder and name goes through the same replace scheme as OpenForReplace, so
		// the seven bytes written here never reach the target.
		ASSERT_TRUE(file.MacCreateOpen(folder.Path().c_str(), "bank.lyrant_all", CIxoFile::kModeWrite, 0x20202020,
		                               0x41353932));
		EXPECT_EQ(file.Write("partial", 7), 7);
		EXPECT_TRUE(file.Close());
		// After Close there is nothing left to commit, so a late commit fails instead of
		// publishing half a file.
		EXPECT_FALSE(file.CommitReplace());
	}
	{
		// No Close and no commit: leaving the scope must discard the new contents and remove the
		// temporary file as well.
		CIxoFile file;
		ASSERT_TRUE(file.OpenForReplace(sPath.c_str(), CIxoFile::kModeWrite));
		file.Write("dropped", 7);
	}
	EXPECT_EQ(CTempFolder::Read(sPath), "old contents");
	EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

	// A commit whose rename cannot happen: the target turned into a folder meanwhile.
	const std::string sBlocked = folder.File("blocked");
	CIxoFile file;
	// The target does not exist yet, so opening succeeds. The folder created afterwards makes the
	// final rename impossible, and the failure has to surface in CommitReplace.
	ASSERT_TRUE(file.OpenForReplace(sBlocked.c_str(), CIxoFile::kModeWrite));
	fs::create_directory(sBlocked);
	CTempFolder::Write(sBlocked + "/keep", "k");
	file.Write("x", 1);
	EXPECT_FALSE(file.CommitReplace());
	EXPECT_EQ(CTempFolder::Read(sBlocked + "/keep"), "k");
	// The two entries are the bank file and the blocking folder; the temporary file is gone after
	// the failed commit too.
	EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);

	// Nothing is replaced where the name cannot be a file.
	EXPECT_FALSE(file.OpenForReplace(folder.Path().c_str(), CIxoFile::kModeWrite));
	EXPECT_FALSE(file.MacCreateOpen(folder.Path().c_str(), std::string(256, 'n').c_str(), 2, 0, 0));
	EXPECT_FALSE(file.MacCreateOpen(folder.Path().c_str(), "a/b", 2, 0, 0));
	EXPECT_FALSE(file.OpenForReplace(folder.File("no/such/folder/x").c_str(), CIxoFile::kModeWrite));
}

TEST(File, ReplaceWorksForNamesOfTheFullLength)
{
	CTempFolder folder;
	// 255 bytes is the longest name a folder holds; the temporary file beside it must fit too.
	const std::string sAscii(255, 'n');
	std::string sUtf8;
	// Two-byte characters stop at 254 bytes, that is 127 characters, since a further one would
	// make 256. Shortening such a name at an arbitrary byte could split a character.
	while (sUtf8.size() + 2 <= 255)
		sUtf8 += "\xC3\xA9";
	for (const std::string& sName : {sAscii, sUtf8}) {
		const std::string sPath = folder.File(sName);
		CTempFolder::Write(sPath, "old");
		CIxoFile file;
		ASSERT_TRUE(file.MacCreateOpen(folder.Path().c_str(), sName.c_str(), CIxoFile::kModeWrite, 0, 0))
		    << sName.size();
		EXPECT_EQ(file.Write("new", 3), 3);
		ASSERT_TRUE(file.CommitReplace());
		EXPECT_EQ(CTempFolder::Read(sPath), "new");
	}
	// One file for each of the two names, and no temporary file beside them.
	EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(File, ReplaceThroughALinkReplacesWhatItPointsAt)
{
	CTempFolder folder;
	const std::string sTarget = folder.File("real.bin");
	const std::string sLink = folder.File("link.bin");
	CTempFolder::Write(sTarget, "old");
	fs::create_symlink(sTarget, sLink);
	CIxoFile file;
	ASSERT_TRUE(file.OpenForReplace(sLink.c_str(), CIxoFile::kModeWrite));
	file.Write("new", 3);
	ASSERT_TRUE(file.CommitReplace());
	// The commit must resolve the link first; renaming over the link itself would turn it into a
	// plain file and leave the target with the old bytes.
	EXPECT_TRUE(fs::is_symlink(sLink));
	EXPECT_EQ(CTempFolder::Read(sTarget), "new");
}

TEST(File, ExtensionHelpers)
{
	char acPath[64] = "/a/b/report.txt";
	char acExtension[8];
	EXPECT_TRUE(CIxoFile::GetExtension(acPath, acExtension, sizeof(acExtension)));
	EXPECT_STREQ(acExtension, ".txt");
	// The size counts the terminator, so 5 leaves room for ".lyr". A cut extension still answers
	// true, and callers cannot detect the cut from the result.
	EXPECT_TRUE(CIxoFile::GetExtension("x.lyrant_all", acExtension, 5));
	EXPECT_STREQ(acExtension, ".lyr");
	EXPECT_TRUE(CIxoFile::ReplaceExtension(acPath, ".lyrant_prog"));
	EXPECT_STREQ(acPath, "/a/b/report.lyrant_prog");
	EXPECT_TRUE(CIxoFile::RemoveExtension(acPath));
	EXPECT_STREQ(acPath, "/a/b/report");
	EXPECT_FALSE(CIxoFile::RemoveExtension(acPath));
	// Replacing needs an extension to replace and refuses a bare name; AddExtension below is the
	// call that appends to one.
	EXPECT_FALSE(CIxoFile::ReplaceExtension(acPath, ".txt"));
	// A leading dot marks a hidden file, not an extension, so nothing may be stripped here.
	char acHidden[16] = ".profile";
	EXPECT_FALSE(CIxoFile::RemoveExtension(acHidden));
	EXPECT_TRUE(CIxoFile::AddExtension(acPath, ".txt"));
	EXPECT_STREQ(acPath, "/a/b/report.txt");
}

TEST(File, MakeDirectoryRecursivelyAndFileSize)
{
	CTempFolder folder;
	const std::string sDeep = (folder.Path() / "a" / "b" / "c").string();
	EXPECT_TRUE(CIxoFile::MakeDirectoryRecursively(sDeep.c_str()));
	EXPECT_TRUE(fs::is_directory(sDeep));
	// Folders that already exist count as success, so callers need not check beforehand.
	EXPECT_TRUE(CIxoFile::MakeDirectoryRecursively(sDeep.c_str()));
	EXPECT_FALSE(CIxoFile::MakeDirectoryRecursively(""));
	// A component of 300 bytes is longer than a folder entry can be, so this fails whatever rights
	// the test runs with.
	EXPECT_FALSE(CIxoFile::MakeDirectoryRecursively(("/" + std::string(300, 'd')).c_str()));

	int64_t iSize = -1;
	CTempFolder::Write(folder.File("f"), "12345");
	EXPECT_TRUE(CIxoFile::GetFileSize(folder.File("f").c_str(), iSize));
	EXPECT_EQ(iSize, 5);
	EXPECT_FALSE(CIxoFile::GetFileSize(folder.File("none").c_str(), iSize));
}

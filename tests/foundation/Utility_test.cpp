/*
 * Covers small helpers for numbers, fixed-width text fields, geometry, Pascal strings and
 * versioned data objects. The helpers are called directly on local values, and the tests mainly
 * fix their limits: what is cut, what is padded and whether a terminator is written. Text buffers
 * are often filled with a marker character first, so a missing or surplus write shows up.
 */
#include "foundation/IxoFile.h"
#include "foundation/IxoUtility.h"
#include "foundation/VemoObject.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Utility, ClipRaisesThenLowersSoHighWinsAnInvertedRange)
{
	// 5 is first raised to the low bound 10 and then lowered to the high bound 0, so the second
	// step decides.
	EXPECT_EQ(ClipInt(5, 10, 0), 0);
	EXPECT_EQ(ClipInt(-3, 0, 127), 0);
	EXPECT_EQ(ClipInt(200, 0, 127), 127);
	EXPECT_EQ(ClipInt(64, 0, 127), 64);
	EXPECT_EQ(ClipFloat(0.5, 1.0, 0.0), 0.0);
	EXPECT_EQ(ClipFloat(-1.5, -1.0, 1.0), -1.0);
	EXPECT_EQ(MaxFloat(1.0, 2.0), 2.0);
	// MixFloat gives the smaller value; it doesn't blend the two.
	EXPECT_EQ(MixFloat(1.0, 2.0), 1.0);
	EXPECT_EQ(MaxInt(-1, -2), -1);
	EXPECT_EQ(MinInt(-1, -2), -2);
	EXPECT_TRUE(IncludeInt(0, 0, 0));
	EXPECT_FALSE(IncludeInt(1, 2, 0));
}

TEST(Utility, ExtractStringTrimsTrailingBlanksOnly)
{
	struct tagCase
	{
		std::string m_sField;
		const char* m_pExpected;
	};
	// Each field is exactly 8 bytes, which the memcpy below relies on. Text ends at the first zero
	// byte and is trimmed after that, so "ab ", two zeros and blanks give "ab", while blanks
	// inside "ab  cd" stay.
	const tagCase cases[] = {
		{"ab  cd  ", "ab  cd"}, {"Lead    ", "Lead"}, {std::string("abc\0efgh", 8), "abc"}, {"        ", ""},
		{"12345678", "12345678"}, {std::string("ab \0\0   ", 8), "ab"},
	};
	for (const auto& c : cases) {
		char acOut[9];
		// The ninth byte is for the terminator; the marker there proves that ExtractString writes
		// it even for a full field.
		std::memset(acOut, '?', sizeof(acOut));
		ExtractString(acOut, c.m_sField.data(), 8);
		EXPECT_STREQ(acOut, c.m_pExpected) << testing::PrintToString(c.m_sField);

		char acInPlace[9];
		std::memcpy(acInPlace, c.m_sField.data(), 8);
		acInPlace[8] = '?';
		ExtractString(acInPlace, 8);
		EXPECT_STREQ(acInPlace, c.m_pExpected) << testing::PrintToString(c.m_sField);
	}
}

TEST(Utility, FillSpaceStringPadsAndWritesNoTerminator)
{
	char acField[9];
	std::memset(acField, '#', sizeof(acField));
	FillSpaceString(acField, "abc", 8);
	// The marker in the ninth byte must survive: the field is filled to 8 characters without a
	// terminator, and longer text is cut.
	EXPECT_EQ(std::string(acField, 9), "abc     #");
	FillSpaceString(acField, "0123456789", 8);
	EXPECT_EQ(std::string(acField, 9), "01234567#");
}

TEST(Utility, CenteringString)
{
	char acField[9] = "ab      ";
	// Two letters leave 6 blanks of 8, so 3 go on each side.
	CenteringString(acField, 8);
	EXPECT_STREQ(acField, "   ab   ");
	char acOdd[10] = "abc      ";
	CenteringString(acOdd, 9);
	EXPECT_STREQ(acOdd, "   abc   ");
}

TEST(Utility, TextHelpers)
{
	EXPECT_EQ(StrCompareNCS("Hello", "hELLO", 5), 0);
	EXPECT_LT(StrCompareNCS("abc", "abd", 3), 0);
	EXPECT_EQ(StrCompareNCS("abc", "abd", 2), 0);
	EXPECT_GT(StrCompareNCS("abcd", "abc", 4), 0);

	// The octave is the number divided by 12, rounded down, minus 1: 60 gives 5 - 1 = 4. For -1
	// the division must round towards minus infinity, giving octave -2 and note 11, B.
	const std::pair<int32_t, const char*> notes[] = {{0, "C-1"}, {60, "C4"}, {61, "C#4"}, {127, "G9"}, {-1, "B-2"}};
	for (const auto& [iNote, pName] : notes) {
		char acText[8];
		NoteNumberToStr(acText, iNote, sizeof(acText));
		EXPECT_STREQ(acText, pName) << iNote;
	}

	// The last dot counts, and a dot at the very start doesn't begin an extension.
	EXPECT_STREQ(ExtractExtension("bank.v1.lyrant_all"), "lyrant_all");
	EXPECT_EQ(ExtractExtension(".hidden"), nullptr);
	EXPECT_EQ(ExtractExtension("noext"), nullptr);
}

TEST(Utility, FileWriteLineWritesExactlyTheFormattedCharacters)
{
	CTempFolder folder;
	const std::string sPath = folder.File("report.txt");
	CIxoFile file;
	ASSERT_TRUE(file.Open(sPath.c_str(), CIxoFile::kModeWrite));
	EXPECT_TRUE(FileWriteLine(&file, "%s\t", "abc"));
	EXPECT_TRUE(FileWriteLine(&file, "%d\n", 12));
	// A line longer than the buffer is cut, never overrun.
	EXPECT_TRUE(FileWriteLine(&file, "%s", std::string(2000, 'z').c_str()));
	file.Close();
	// Of 2000 characters 1023 arrive, and the call still reports success.
	EXPECT_EQ(CTempFolder::Read(sPath), "abc\t12\n" + std::string(1023, 'z'));
	CIxoFile closed;
	EXPECT_FALSE(FileWriteLine(&closed, "x"));
}

TEST(Utility, GeometryHelpers)
{
	tagIxoRect a;
	tagIxoRect b;
	tagIxoRect joined;
	IxoSetRect(a, 10, 20, 30, 40);
	IxoSetRect(b, 0, 0, 0, 0);
	// An empty rectangle isn't skipped: its corner at 0, 0 pulls the union's left and top to 0.
	IxoUnionRect(joined, a, b);
	EXPECT_EQ(joined.left, 0);
	EXPECT_EQ(joined.top, 0);
	EXPECT_EQ(joined.right, 30);
	EXPECT_EQ(joined.bottom, 40);
	EXPECT_EQ(IxoGetRectWidth(a), 20);
	EXPECT_EQ(IxoGetRectHeight(a), 20);

	tagIxoPoint p;
	tagIxoPoint q;
	IxoSetPoint(p, 1, 2);
	IxoSetPoint(q, 10, 20);
	EXPECT_EQ(IxoAddPoint(p, q).x, 11);
	EXPECT_EQ(IxoSubPoint(p, q).y, 20);
	EXPECT_TRUE(IxoEqualPoint(q, tagIxoPoint{10, 20}));

	tagMacRect mac;
	IxoRect2MacRect(a, mac);
	EXPECT_EQ(mac.top, 20);
	EXPECT_EQ(mac.left, 10);
	tagIxoRect back;
	MacRect2IxoRect(mac, back);
	EXPECT_EQ(back.right, 30);
	EXPECT_EQ(back.bottom, 40);
	// The Mac point lists the vertical coordinate first, so 5 becomes y and 7 becomes x.
	tagMacPoint mp{5, 7};
	MacPoint2IxoPoint(mp, p);
	EXPECT_EQ(p.x, 7);
	EXPECT_EQ(p.y, 5);
}

TEST(Utility, PascalStrings)
{
	// One length byte plus at most 255 characters.
	unsigned char auPascal[256];
	IxoMacC2PStringCopy(auPascal, "Lyrant");
	EXPECT_EQ(auPascal[0], 6);
	char acText[256];
	IxoMacP2CStringCopy(acText, auPascal);
	EXPECT_STREQ(acText, "Lyrant");
	// The length byte can't hold 300, so the text is cut to 255.
	IxoMacC2PStringCopy(auPascal, std::string(300, 'p').c_str());
	EXPECT_EQ(auPascal[0], 255);
}

TEST(VemoData, AssignCopiesVersionsAndModifiedFlag)
{
	CVemoData a;
	a.SetFileFormatVersion(1);
	a.SetParameterVersion(3);
	a.SetParameterMinorVersion(2);
	a.SetModified(true);
	CVemoData b;
	EXPECT_FALSE(b.Assign(nullptr));
	b = a;
	EXPECT_EQ(b.GetFileFormatVersion(), 1);
	EXPECT_EQ(b.GetParameterVersion(), 3);
	EXPECT_EQ(b.GetParameterMinorVersion(), 2);
	EXPECT_TRUE(b.IsModified());

	CVemoObject object;
	EXPECT_STREQ(object.GetMyName(), "");
	object.SetMyName("Item %d", 7);
	EXPECT_STREQ(object.GetMyName(), "Item 7");
	object.SetMyName("%s", std::string(40, 'n').c_str());
	// Names are cut to 31 characters.
	EXPECT_EQ(std::strlen(object.GetMyName()), 31u);
}

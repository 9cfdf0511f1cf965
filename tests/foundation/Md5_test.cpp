/*
 * Compares MD5 digests with known values, through a small helper that turns input into hexadecimal
 * text. The inputs cover the published test strings, lengths around the 64-byte block, and a
 * caller-supplied starting state.
 */
#include "foundation/IxoMd5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Md5Hex(const std::string& sData, const uint32_t* pState = nullptr)
{
	uint8_t auDigest[16];
	// Sixteen bytes make 32 hexadecimal digits, plus one character for the terminator.
	char acText[33];
	// A null pState selects the standard starting state, so the helper serves both the plain and
	// the seeded tests.
	IxoMd5Calc(sData.data(), sData.size(), auDigest, pState);
	IxoMd5ToCString(auDigest, acText);
	return acText;
}

} // namespace

TEST(Md5, Rfc1321TestSuite)
{
	const std::pair<const char*, const char*> cases[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"a", "0cc175b9c0f1b6a831c399e269772661"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
		{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
		 "57edf4a22be3c955ac49da2e2107b67a"},
	};
	for (const auto& [pInput, pDigest] : cases) {
		EXPECT_EQ(Md5Hex(pInput), pDigest) << pInput;
		uint8_t auDigest[16];
		char acText[33];
		// The C string variant finds the length itself and must agree with the variant that is
		// given one; none of these inputs contains a zero byte.
		IxoMd5CalcFromCString(pInput, auDigest);
		IxoMd5ToCString(auDigest, acText);
		EXPECT_STREQ(acText, pDigest);
	}
}

TEST(Md5, PaddingAtTheBlockEdges)
{
	// Digests of runs of 'a' whose padding reaches into an extra block.
	const std::pair<size_t, const char*> cases[] = {
		{55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
		{63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
		{65, "c743a45e0d2e6a95cb859adae0248435"},
	};
	for (const auto& [uLength, pDigest] : cases)
		EXPECT_EQ(Md5Hex(std::string(uLength, 'a')), pDigest) << uLength;
}

TEST(Md5, InitialStateReplacesTheStandardStart)
{
	// These are the four words MD5 normally starts from, so passing them must give the same digest
	// as passing none. A different start has to change the digest, which shows that the argument
	// is really used.
	const uint32_t auStandard[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
	EXPECT_EQ(Md5Hex("abc", auStandard), "900150983cd24fb0d6963f7d28e17f72");
	const uint32_t auOther[4] = {1, 2, 3, 4};
	EXPECT_NE(Md5Hex("abc", auOther), Md5Hex("abc"));
}

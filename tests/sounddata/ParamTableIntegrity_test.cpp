/*
 * Checks that the descriptor tables for program and global parameters agree with themselves and
 * with the block layout. The two field tests walk the rows, check each one's form and value range,
 * then claim the bits it owns in a CBitOwners map that spans the whole block, so an overlap
 * between two groups shows up as well as one inside a group. The remaining tests pin the row
 * counts, the null answers past the end of a group, and the start offset of each area.
 */
#include "sounddata/X7358GlobalParameterTable.h"
#include "sounddata/X7358ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// Where a group's rows live and how large that area is; the timbre groups exist once per timbre.
struct tagArea
{
    uint32_t group;
    // Byte offset of the first copy from the start of the program block; later copies follow at
    // steps of kX7358TimbreAreaSize.
    uint32_t start;
    uint32_t size;
    uint32_t copies;
};

// The three timbre groups share one area and the two common groups span the whole block, so their
// rows must interleave without touching. The modulation sequence group has no entry; a test below
// holds that none of its rows is supported, so no owned bit is missed.
constexpr std::array<tagArea, 8> s_aProgramAreas = {{
    {kX7358GroupProgCommon, 0, kX7358ProgramBlockSize, 1},
    {kX7358GroupTimbreCommon, kX7358TimbreAreaOffset, kX7358TimbreAreaSize, kX7358NumTimbres},
    {kX7358GroupTimbreSynth, kX7358TimbreAreaOffset, kX7358TimbreAreaSize, kX7358NumTimbres},
    {kX7358GroupTimbreIfx, kX7358TimbreAreaOffset, kX7358TimbreAreaSize, kX7358NumTimbres},
    {kX7358GroupVocoder, kX7358VocoderAreaOffset, kX7358VocoderAreaSize, 1},
    {kX7358GroupMfx, kX7358MfxAreaOffset, kX7358MfxAreaSize, 1},
    {kX7358GroupArpCommon, 0, kX7358ProgramBlockSize, 1},
    {kX7358GroupArpParam, kX7358ArpAreaOffset, kX7358ArpAreaSize, 1},
}};

// The tempo and the band hold data are little-endian words over two whole bytes.
bool IsWordField(uint32_t group, uint32_t index)
{
    // These rows skip the one-byte range check, which they could not pass: a tempo of up to 300
    // does not fit a mask of 0xFF. Rows 53 to 68 are inclusive, which makes sixteen words.
    return (group == kX7358GroupArpCommon && index == 0) || (group == kX7358GroupVocoder && index >= 53 && index <= 68);
}

std::string Describe(uint32_t group, uint32_t index, const tagDoviParameterDescriptor& row)
{
    return "group " + std::to_string(group) + " row " + std::to_string(index) + " \"" + row.name + "\"";
}

// Marks every bit a supported row owns and reports rows that claim a bit already owned by another.
class CBitOwners
{
public:
    // The size is in bytes and one slot is kept per bit. An empty string marks a bit that nobody
    // owns yet.
    explicit CBitOwners(uint32_t size) : m_aOwners(size * 8) {}

    // Bits is a mask already shifted into place within the byte. Claiming 0xC0 in byte 8 fills
    // slots 70 and 71, while 0x0F in the same byte fills 64 to 67, so both rows can live there.
    void Claim(uint32_t byte, uint32_t bits, const std::string& owner)
    {
        for (uint32_t bit = 0; bit < 8; ++bit) {
            if ((bits >> bit & 1u) == 0) {
                continue;
            }
            // The checked access throws for a byte beyond the block, which fails the test instead
            // of writing outside the vector.
            std::string& slot = m_aOwners.at(byte * 8 + bit);
            EXPECT_TRUE(slot.empty()) << owner << " shares byte " << byte << " bit " << bit << " with " << slot;
            // The slot is overwritten even after a clash, so a third claimant is reported against
            // the latest owner.
            slot = owner;
        }
    }

private:
    std::vector<std::string> m_aOwners;
};

// A stored value must fit the field: the shown range plus the centre inside the mask, or a
// two's-complement byte when the row reads signed.
void ExpectRangeFitsField(const std::string& what, const tagDoviParameterDescriptor& row)
{
    EXPECT_LE(row.minimum, row.maximum) << what;
    // A field may not reach past its byte: a one-bit switch at shift 7 gives 0x80, the highest
    // position possible.
    EXPECT_LE(row.mask << row.shift, 0xFFu) << what;
    // A negative minimum without a centre is what marks a row as signed. Transpose with -12 to 12
    // is such a row, while a bend range with the same limits and centre 64 takes the path below.
    if (row.minimum < 0 && row.centre == 0) {
        EXPECT_EQ(row.mask, 0xFFu) << what << ": a signed field needs the whole byte";
        EXPECT_GE(row.minimum, -128) << what;
        EXPECT_LE(row.maximum, 127) << what;
        return;
    }
    // The stored number is the shown value plus the centre. For an octave of -3 to 3 with centre 8
    // this gives 5 to 11, which fits the mask 0x0F.
    EXPECT_GE(row.minimum + row.centre, 0) << what;
    EXPECT_LE(static_cast<uint32_t>(row.maximum + row.centre), row.mask) << what;
}

// A failed ASSERT in here leaves this helper only; the calling test carries on with the row.
void ExpectRowWellFormed(const std::string& what, const tagDoviParameterDescriptor& row)
{
    ASSERT_NE(row.name, nullptr) << what;
    ASSERT_NE(row.key, nullptr) << what;
    EXPECT_LE(row.kind, kDoviKindSwitch) << what;
    EXPECT_LE(row.supported, 1u) << what;
    // The automation flag is also used as a number in the row totals, so a value other than 0 or 1
    // would distort that count.
    EXPECT_LE(row.automation, 1u) << what;
}

} // namespace

TEST(ParamTableIntegrity, ProgramGroupsHaveTheirRowCountsAndTotals)
{
    const CX7358ParameterTable table;
    // Indexed by group number. Group 9 exists but is empty, which is why it counts as a group and
    // yet has no row to look up.
    constexpr std::array<uint32_t, 10> kCounts = {54, 26, 111, 60, 52, 69, 52, 5, 105, 0};
    EXPECT_EQ(table.GetNumParameterGroups(), 10u);
    uint32_t all = 0;
    uint32_t automatable = 0;
    for (uint32_t group = 0; group < kCounts.size(); ++group) {
        const uint32_t count = kCounts[group];
        EXPECT_EQ(table.GetNumDescriptorsInGroup(group), count) << "group " << group;
        // Rows are numbered from 0, so an index equal to the count is the first one past the end.
        EXPECT_EQ(table.GetDescriptor(ComId(group, count, 0)), nullptr) << "group " << group;
        // For an empty group count - 1 would wrap round to the largest unsigned value.
        if (count > 0) {
            EXPECT_NE(table.GetDescriptor(ComId(group, count - 1, 0)), nullptr) << "group " << group;
        }
        // Groups 1 to 4 are stored once per timbre and count twice. The total is 54 + 2 * (26 +
        // 111 + 60 + 52) + 69 + 52 + 5 + 105 = 783.
        const uint32_t copies = group >= 1 && group <= 4 ? 2 : 1;
        for (uint32_t index = 0; index < count; ++index) {
            all += copies;
            automatable += table.GetDescriptor(ComId(group, index, 0))->automation * copies;
        }
    }
    EXPECT_EQ(all, 783u);
    EXPECT_EQ(automatable, 274u);
    EXPECT_EQ(table.GetNumDescriptorsInGroup(10), 0u);
    EXPECT_EQ(table.GetDescriptor(ComId(10, 0, 0)), nullptr);
    EXPECT_EQ(table.GetDescriptor(ComId(0xFFFFFFFFu, 0, 0)), nullptr);
}

TEST(ParamTableIntegrity, GlobalGroupsHaveTheirRowCounts)
{
    const CX7358GlobalParameterTable table;
    constexpr std::array<uint32_t, kX7358NumGlobalGroups> kCounts = {10, 7, 4, 12, 2, 64, 40};
    for (uint32_t group = 0; group < kCounts.size(); ++group) {
        EXPECT_EQ(table.GetNumDescriptorsInGroup(group), kCounts[group]) << "group " << group;
        // No guard against an empty group is needed here, since the smallest count is 2.
        EXPECT_NE(table.GetDescriptor(ComId(group, kCounts[group] - 1, 0)), nullptr) << "group " << group;
        EXPECT_EQ(table.GetDescriptor(ComId(group, kCounts[group], 0)), nullptr) << "group " << group;
    }
    EXPECT_EQ(table.GetNumDescriptorsInGroup(kX7358NumGlobalGroups), 0u);
    EXPECT_EQ(table.GetDescriptor(ComId(kX7358NumGlobalGroups, 0, 0)), nullptr);
}

TEST(ParamTableIntegrity, SupportedProgramFieldsLieInsideTheirAreaAndShareNoBit)
{
    const CX7358ParameterTable table;
    // One map serves all areas; a fresh one per group would miss a common row that lies on a
    // timbre or vocoder byte.
    CBitOwners owners(kX7358ProgramBlockSize);
    for (const tagArea& area : s_aProgramAreas) {
        for (uint32_t index = 0; index < table.GetNumDescriptorsInGroup(area.group); ++index) {
            const tagDoviParameterDescriptor& row = *table.GetDescriptor(ComId(area.group, index, 0));
            const std::string what = Describe(area.group, index, row);
            ExpectRowWellFormed(what, row);
            // Rows without support own no bits, so their offsets may coincide with those of other
            // rows.
            if (row.supported == 0) {
                continue;
            }
            const bool word = IsWordField(area.group, index);
            const uint32_t bytes = word ? 2 : 1;
            // This has to stop the test before anything is claimed, because an offset outside the
            // area would land in a neighbouring one. Counting the width also rejects a word that
            // starts on the last byte.
            ASSERT_LE(row.offset + bytes, area.size) << what;
            if (!word) {
                ExpectRangeFitsField(what, row);
            }
            for (uint32_t copy = 0; copy < area.copies; ++copy) {
                // Row offsets count from the start of the area. With timbres at 16 and 112, offset
                // 30 is byte 46 for the first and 142 for the second.
                const uint32_t byte = area.start + copy * kX7358TimbreAreaSize + row.offset;
                for (uint32_t b = 0; b < bytes; ++b) {
                    // A word owns both bytes completely, whatever mask its row carries.
                    owners.Claim(byte + b, word ? 0xFFu : (row.mask << row.shift) & 0xFFu, what);
                }
            }
        }
    }
}

TEST(ParamTableIntegrity, TheModulationSequenceGroupHasNoSupportedRow)
{
    const CX7358ParameterTable table;
    for (uint32_t index = 0; index < table.GetNumDescriptorsInGroup(kX7358GroupTimbreModSeq); ++index) {
        EXPECT_EQ(table.GetDescriptor(ComId(kX7358GroupTimbreModSeq, index, 0))->supported, 0u) << index;
    }
}

TEST(ParamTableIntegrity, SupportedGlobalFieldsLieInsideTheBlockAndShareNoBit)
{
    const CX7358GlobalParameterTable table;
    CBitOwners owners(kX7358GlobalBlockSize);
    for (uint32_t group = 0; group < kX7358NumGlobalGroups; ++group) {
        for (uint32_t index = 0; index < table.GetNumDescriptorsInGroup(group); ++index) {
            const tagDoviParameterDescriptor& row = *table.GetDescriptor(ComId(group, index, 0));
            const std::string what = "global " + Describe(group, index, row);
            ExpectRowWellFormed(what, row);
            if (row.supported == 0) {
                continue;
            }
            // Global offsets count from the start of the block for all groups, so there is no area
            // to add.
            ASSERT_LT(row.offset, kX7358GlobalBlockSize) << what;
            ExpectRangeFitsField(what, row);
            owners.Claim(row.offset, (row.mask << row.shift) & 0xFFu, what);
        }
    }
}

TEST(ParamTableIntegrity, AreaOffsetsRefuseUnknownGroupsAndTimbres)
{
    struct tagCase
    {
        uint32_t group;
        uint32_t sub;
        bool known;
        uint32_t offset;
    };
    // The timbre groups answer 16 for sub 0 and 112 for sub 1 and refuse sub 2 and above. Groups
    // 3, 9 and 10 are refused outright.
    const tagCase cases[] = {
        {0, 0, true, 0},    {1, 0, true, 16},  {2, 1, true, 112}, {4, 1, true, 112}, {5, 0, true, 208},
        {6, 0, true, 286},  {7, 0, true, 0},   {8, 0, true, 338}, {1, 2, false, 0},  {2, 0xFFFFFFFFu, false, 0},
        {3, 0, false, 0},   {9, 0, false, 0},  {10, 0, false, 0},
    };
    for (const tagCase& c : cases) {
        // None of the expected offsets has this value, so a call that reports success without
        // writing the offset is caught.
        uint32_t offset = 0xDEAD;
        EXPECT_EQ(X7358GetGroupAreaOffset(c.group, c.sub, offset), c.known) << c.group << "/" << c.sub;
        if (c.known) {
            EXPECT_EQ(offset, c.offset) << c.group << "/" << c.sub;
        }
    }
}

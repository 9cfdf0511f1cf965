/*
 * Loads the instrument's value names from a text resource and looks up priority and category names
 * in compiled-in lists, which work without that resource.
 */
#include "sounddata/X7358StringTable.h"

#include "foundation/IxoDebug.h"
#include "foundation/IxoResourceFile.h"
#include "foundation/IxoUtility.h"

// The position is the priority number, so reordering entries renames the priorities of existing
// programs.
const char g_aacX7358PriorityName[kX7358NumPriorityNames][kX7358NameFieldSize] = {
	"Off", "A", "B", "C", "D", "E",
};

const char g_aacX7358CategoryName[kX7358NumCategoryNames][kX7358NameFieldSize] = {
	"Synth Hard", "Synth Soft", "Synth Brass", "Strings / Pad", "Motion",      "Bass",
	"Lead",       "Keyboard",   "Bell / Decay", "Hit / Drum",   "S.E",         "Arp / Seq",
	"Split",      "Simple Wave", "Vocoder",     "User",
};

bool CX7358StringTable::OnCreate()
{
	CIxoResourceFile file;
	if (!file.Open("STR", "X7358StringTable.txt", CIxoFile::kModeRead)) {
		IxoDebugPrintf("CX7358StringTable::Create - Failed to open text resource file.");
		return false;
	}
	const bool loaded = LoadFromFile(&file);
	if (!loaded)
		IxoDebugPrintf("CX7358StringTable::Create - Failed to load texts from resource.");
	// Reached after a failed load too, so the file is closed on both paths.
	file.Close();
	return loaded;
}

const char* X7358GetPriorityName(int32_t iPriority)
{
	// Priority 9 gives "E" and -1 gives "Off".
	return g_aacX7358PriorityName[ClipInt(iPriority, 0, kX7358NumPriorityNames - 1)];
}

const char* X7358GetCategoryName(int32_t iCategory)
{
	return g_aacX7358CategoryName[ClipInt(iCategory, 0, kX7358NumCategoryNames - 1)];
}

/*
 * Describes where each global setting lives in the global block and finds its description by group
 * and index. Each table row gives a byte offset, a shift and a mask for the field, plus its value
 * range and a text key, so several settings can share one byte. A small directory in the anonymous
 * namespace pairs each table with its length, and both lookup methods go through it with bounds
 * checks. A row's position in its table is its index and a table's position in the directory is
 * its group number, so reordering either changes what existing ids refer to. Everything here is
 * constant data; no values are stored.
 */
#include "sounddata/X7358GlobalParameterTable.h"

#include <array>

// Global.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableGlobal[10] = {
    {"Master Tune",    1,  0, 0, 0xFF, -100, 100, 0, 0, 1, -1, "MasterTune"},
    {"Transpose",      1,  1, 0, 0xFF,  -12,  12, 0, 0, 1, -1, "Value"},
    {"Memory Protect", 1,  2, 7, 0x01,    0,   1, 0, 0, 4, -1, "OnOff"},
    {"Power Saving",   1,  2, 4, 0x01,    0,   1, 0, 0, 4, -1, "OnOff"},
    {"Knob Mode",      0,  2, 3, 0x01,    0,   1, 0, 0, 3, -1, "KnobMode"},
    {"Position",       1,  2, 2, 0x01,    0,   1, 0, 0, 3, -1, "Position"},
    {"Audio In Thru",  0,  2, 0, 0x03,    0,   1, 0, 0, 3, -1, "AudioInThru"},
    {"Velocity Curve", 1,  3, 0, 0x0F,    0,   8, 0, 0, 3, -1, "VelocityCurve"},
    {"Battery Type",   1, 98, 0, 0x01,    0,   1, 0, 0, 3, -1, "BatteryType"},
    {"Auto Power Off", 1, 99, 0, 0x01,    0,   1, 0, 0, 4, -1, "AutoPowerOff"},
};

// MIDI.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableMidi[7] = {
    {"Global MIDI Channel", 1, 4, 0, 0x0F, 0,  15, 0, 0, 1, -1, "MidiCh"},
    {"Local Control",       1, 5, 7, 0x01, 0,   1, 0, 0, 4, -1, "OnOff"},
    {"System Routing",      1, 5, 4, 0x03, 0,   2, 0, 0, 3, -1, "SystemRouting"},
    {"MIDI Clock",          1, 5, 2, 0x01, 0,   1, 0, 0, 3, -1, "MidiClock"},
    {"MIDI Control 1",      1, 6, 0, 0xFF, 0, 120, 0, 0, 3, -1, "MidiCtrlSource"},
    {"MIDI Control 2",      1, 7, 0, 0xFF, 0, 120, 0, 0, 3, -1, "MidiCtrlSource"},
    {"MIDI Control 3",      1, 8, 0, 0xFF, 0, 120, 0, 0, 3, -1, "MidiCtrlSource"},
};

// MIDI filter.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableMidiFilter[4] = {
    {"System Exclusive", 1, 9, 5, 0x01, 0, 1, 0, 0, 4, -1, "EnaDis"},
    {"Pitch Bend",       1, 9, 4, 0x01, 0, 1, 0, 0, 4, -1, "EnaDis"},
    {"Control Change",   1, 9, 3, 0x01, 0, 1, 0, 0, 4, -1, "EnaDis"},
    {"Program Change",   1, 9, 0, 0x01, 0, 1, 0, 0, 4, -1, "EnaDis"},
};

// User scale.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableUserScale[12] = {
    {"C",  1, 16, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"C#", 1, 17, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"D",  1, 18, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"D#", 1, 19, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"E",  1, 20, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"F",  1, 21, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"F#", 1, 22, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"G",  1, 23, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"G#", 1, 24, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"A",  1, 25, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"A#", 1, 26, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
    {"B",  1, 27, 0, 0xFF, -63, 63, 0, 0, 1, -1, "UserScaleValue"},
};

// Long ribbon.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableLongRibbon[2] = {
    {"Long Ribbon MIDI Ch.", 1, 28, 0, 0xFF, 0,  16, 0, 0, 3, -1, "MidiCh"},
    {"Long Ribbon Velocity", 1, 29, 0, 0xFF, 0, 127, 0, 0, 1, -1, "LongRibbonVelocity"},
};

// CC map.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableCcMap[64] = {
    {"Portamento",                 1, 32, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Unison SW",                  1, 33, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 1 Wave",                 1, 34, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 1 Mod",                  1, 35, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 1 Control 1",            1, 36, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 1 Control 2",            1, 37, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 2 Wave",                 1, 38, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 2 Mod",                  1, 39, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 2 Semitone",             1, 40, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 2 Tune",                 1, 41, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 1 Level",                1, 42, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"OSC 2 Level",                1, 43, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Noise Level",                1, 44, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter Routing",             1, 45, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 1 Type Balance",      1, 46, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 1 Cutoff",            1, 47, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 1 Resonance",         1, 48, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 1 EG Int",            1, 49, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 1 Key Track",         1, 50, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 2 Type",              1, 51, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 2 Cutoff",            1, 52, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 2 Resonance",         1, 53, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 2 EG Int",            1, 54, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter 2 Key Track",         1, 55, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Amp Level",                  1, 56, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Panpot",                     1, 57, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Drive/WS Depth",             1, 58, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter EG Attack",           1, 59, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter EG Decay",            1, 60, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter EG Sustain",          1, 61, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Filter EG Release",          1, 62, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Amp EG Attack",              1, 63, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Amp EG Decay",               1, 64, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Amp EG Sustain",             1, 65, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Amp EG Release",             1, 66, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"LFO 1 Wave",                 1, 67, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"LFO 1 Frequency",            1, 68, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"LFO 2 Wave",                 1, 69, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"LFO 2 Frequency",            1, 70, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Virtual Patch 1 Int",        1, 71, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Virtual Patch 2 Int",        1, 72, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Virtual Patch 3 Int",        1, 73, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Virtual Patch 4 Int",        1, 74, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Virtual Patch 5 Int",        1, 75, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Long Ribbon \"FILTER\"",     1, 76, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Long Ribbon \"FILTER\" Int", 1, 77, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"EQ High Gain",               1, 78, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"EQ Low Gain",                1, 79, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"FX 1 Dry/Wet",               1, 80, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"FX 1 LongRibbon \"FILTER\"", 1, 81, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"FX 2 Dry/Wet",               1, 82, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"FX 2 LongRibbon \"FILTER\"", 1, 83, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder Threshold",          1, 84, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder HPF Level",          1, 85, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder HPF Gate",           1, 86, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder Direct Level",       1, 87, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder In Src 1 Level",     1, 88, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder In Src 2 Level",     1, 89, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder Level",              1, 90, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder Formant Shift",      1, 91, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder FC Offset",          1, 92, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder Resonance",          1, 93, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder FC Mod.Int",         1, 94, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
    {"Vocoder E.F.Sens",           1, 95, 0, 0xFF, -1, 119, 0, 0, 3, -1, "CcMapNumber"},
};

// Favourite programs.
// name, supported, offset, shift, mask, minimum, maximum, centre, automation, kind, knob assign, key
const tagDoviParameterDescriptor CX7358GlobalParameterTable::sm_amTableFavoriteProgram[40] = {
    {"Bank#1 Fav\"A\" Prog#", 1, 100, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"B\" Prog#", 1, 101, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"C\" Prog#", 1, 102, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"D\" Prog#", 1, 103, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"E\" Prog#", 1, 104, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"F\" Prog#", 1, 105, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"G\" Prog#", 1, 106, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#1 Fav\"H\" Prog#", 1, 107, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"A\" Prog#", 1, 108, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"B\" Prog#", 1, 109, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"C\" Prog#", 1, 110, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"D\" Prog#", 1, 111, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"E\" Prog#", 1, 112, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"F\" Prog#", 1, 113, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"G\" Prog#", 1, 114, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#2 Fav\"H\" Prog#", 1, 115, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"A\" Prog#", 1, 116, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"B\" Prog#", 1, 117, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"C\" Prog#", 1, 118, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"D\" Prog#", 1, 119, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"E\" Prog#", 1, 120, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"F\" Prog#", 1, 121, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"G\" Prog#", 1, 122, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#3 Fav\"H\" Prog#", 1, 123, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"A\" Prog#", 1, 124, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"B\" Prog#", 1, 125, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"C\" Prog#", 1, 126, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"D\" Prog#", 1, 127, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"E\" Prog#", 1, 128, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"F\" Prog#", 1, 129, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"G\" Prog#", 1, 130, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#4 Fav\"H\" Prog#", 1, 131, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"A\" Prog#", 1, 132, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"B\" Prog#", 1, 133, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"C\" Prog#", 1, 134, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"D\" Prog#", 1, 135, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"E\" Prog#", 1, 136, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"F\" Prog#", 1, 137, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"G\" Prog#", 1, 138, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
    {"Bank#5 Fav\"H\" Prog#", 1, 139, 0, 0xFF, 0, 199, 0, 0, 3, -1, "FavoriteProgramNumber"},
};
namespace
{

// One directory entry: a table reduced to a pointer and a length. The seven tables have different
// array types, from 2 rows for the long ribbon to 64 for the CC map, so they cannot sit in one
// array directly. With this common shape a single bounds check and a single indexing expression
// serve all of them.
struct tagGroupRows
{
    // First row of the table, which is borrowed and not owned. The tables are static members, so
    // the pointer stays valid for the whole run and nothing has to release it.
    const tagDoviParameterDescriptor* rows;
    // Number of rows behind the pointer, and the exclusive upper limit for an index: with a count
    // of 4, indices 0 to 3 are valid. It must stay in step with the pointer, since nothing else
    // records where a table ends; that is why both are filled in together by Rows.
    uint32_t count;
};

// Builds a directory entry from a table and lets the compiler deduce the row count. The parameter
// is a reference to an array because a plain pointer parameter would lose the length. N is the
// declared size, not the number of rows written out: deleting a line from the CC map but leaving
// [64] would keep a count of 64, with a zero-filled row at the end that the lookups still hand
// out. A row too many for the declared size does not compile. When a table grows or shrinks,
// change its size in the class and in the definition together.
template <std::size_t N>
constexpr tagGroupRows Rows(const tagDoviParameterDescriptor (&rows)[N])
{
    // N is a std::size_t, and braces reject a narrowing conversion of a value that is not a
    // constant expression, so the cast states the conversion to the 32-bit count explicitly. The
    // largest table here has 64 rows, far below the limit of that type.
    return tagGroupRows{rows, static_cast<uint32_t>(N)};
}

// The directory, indexed by group number: 0 general settings, 1 MIDI, 2 MIDI filter, 3 user scale,
// 4 long ribbon, 5 CC map, 6 favourite programs. The order is therefore part of every parameter
// id, and a new group belongs at the end. More entries than kX7358NumGlobalGroups would not
// compile; fewer would leave trailing entries with a null pointer and count 0, which the lookups
// treat as empty groups. Being constexpr, the directory is filled in before any code runs, so a
// lookup made during another file's static initialisation already finds its pointers and counts.
constexpr std::array<tagGroupRows, kX7358NumGlobalGroups> s_aGroups = {
    Rows(CX7358GlobalParameterTable::sm_amTableGlobal),     Rows(CX7358GlobalParameterTable::sm_amTableMidi),
    Rows(CX7358GlobalParameterTable::sm_amTableMidiFilter), Rows(CX7358GlobalParameterTable::sm_amTableUserScale),
    Rows(CX7358GlobalParameterTable::sm_amTableLongRibbon), Rows(CX7358GlobalParameterTable::sm_amTableCcMap),
    Rows(CX7358GlobalParameterTable::sm_amTableFavoriteProgram),
};

} // namespace

// Answers the row for an id, or null when the group or the index is out of range, so callers have
// to test the result. For example, group 5 with index 15 gives "Filter 1 Cutoff" at offset 47, and
// group 6 with index 17 gives favourite B of bank 3 at offset 117. Rows whose supported column is
// 0, such as "Knob Mode" and "Audio In Thru", are returned like the others; a caller that wants to
// leave them out must check that column itself.
const tagDoviParameterDescriptor* CX7358GlobalParameterTable::GetDescriptor(const tagDoviCommonParamId& id) const
{
    // The group test has to come first: the second half reads s_aGroups[id.group], whose operator
    // makes no range check of its own, and the short-circuit keeps it from running for a bad
    // group. Both comparisons use >= because sizes are one past the last valid number. Group 4 has
    // 2 rows, so index 1 passes and index 2 gives null; with seven groups, group 7 gives null
    // whatever its index is.
    if (id.group >= s_aGroups.size() || id.index >= s_aGroups[id.group].count) {
        return nullptr;
    }
    // Hands out the address of the table row itself, not a copy. The same id therefore gives the
    // same pointer each time, and the caller may keep it but must not delete it.
    return &s_aGroups[id.group].rows[id.index];
}

// Number of rows in a group, for callers that walk through it. It reads the same directory as
// GetDescriptor, so for indices from 0 to this count minus 1 that method answers a row and never
// null. The count includes rows marked as unsupported: group 0 answers 10 although two of its rows
// have 0 in that column.
uint32_t CX7358GlobalParameterTable::GetNumDescriptorsInGroup(uint32_t group) const
{
    // An unknown group counts as empty, so a loop over its rows simply does not run and needs no
    // separate check. The parameter is unsigned, so a negative number passed in wraps to a very
    // large one and ends up here as 0 too.
    return group < s_aGroups.size() ? s_aGroups[group].count : 0;
}

#pragma once

// Status-log lines of the sound data. Some of this code runs on the MIDI thread, so it never reaches
// a window: the application installs a sink that hands each line on safely (through its message
// engine); without a sink the lines are dropped.
using SoundDataLogSink = void (*)(const char* pLine, void* pContext);

void SoundDataSetLogSink(SoundDataLogSink pSink, void* pContext);
void SoundDataLogLine(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

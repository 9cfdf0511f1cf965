/*
 * Formats each line on the caller's stack, cut to 1023 characters, and passes it to the installed
 * sink under the mutex that keeps sink and context a matching pair.
 */
#include "sounddata/SoundDataLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{
std::mutex s_mSinkLock;
SoundDataLogSink s_pSink = nullptr;
void* s_pSinkContext = nullptr;
}  // namespace

void SoundDataSetLogSink(SoundDataLogSink pSink, void* pContext)
{
	std::lock_guard<std::mutex> lock(s_mSinkLock);
	s_pSink = pSink;
	s_pSinkContext = pContext;
}

void SoundDataLogLine(const char* pFormat, ...)
{
	char line[1024];
	va_list args;
	va_start(args, pFormat);
	std::vsnprintf(line, sizeof(line), pFormat, args);
	va_end(args);
	std::lock_guard<std::mutex> lock(s_mSinkLock);
	// Called with the lock held, so a sink must not log or change the sink itself.
	if (s_pSink != nullptr)
		s_pSink(line, s_pSinkContext);
}

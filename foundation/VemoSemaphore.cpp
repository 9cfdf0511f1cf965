/*
 * Builds a named semaphore, passing the name as data so percent signs stay literal.
 */
#include "foundation/VemoSemaphore.h"

CVemoSemaphore::CVemoSemaphore(int32_t iPolicy, int32_t iInitialCount, const char* pName)
	: CIxoSemaphore(iPolicy, iInitialCount)
{
	SetMyName("%.31s", pName != nullptr ? pName : "Untitled");
}

CVemoSemaphore::~CVemoSemaphore() = default;

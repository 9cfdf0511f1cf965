#pragma once

#include "foundation/IxoSemaphore.h"
#include "foundation/VemoObject.h"

// A semaphore with an object name (cut to 31 characters, "Untitled" when none is given).
class CVemoSemaphore : public CIxoSemaphore, public CVemoObject
{
public:
	CVemoSemaphore(int32_t iPolicy, int32_t iInitialCount, const char* pName);
	~CVemoSemaphore() override;
};

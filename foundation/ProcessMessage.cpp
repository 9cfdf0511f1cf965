/*
 * Guards the platform's PumpPending against a missing platform and other threads.
 */
#include "foundation/ProcessMessage.h"

#include "platform/IxoPlatform.h"

void ProcessMessage()
{
    CIxoPlatform* platform = IxoGetPlatform();
    if (platform == nullptr || !platform->IsMainThread())
        return;
    platform->PumpPending();
}

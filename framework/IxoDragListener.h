#pragma once
// Drag-and-drop interface. Local handlers get the receiver's own coordinates, *Global ones global
// coordinates; a receiver writes its drop effect (kIxoDropEffect*) into *pEffect.
#include <cstdint>

class CIxoDrag;
class CIxoDragFlavor;

class CIxoDragListener
{
public:
	virtual ~CIxoDragListener() = default;

	virtual bool OnIxoDragTrackingEnterWindow(CIxoDrag*, CIxoDragFlavor*, int32_t /*x*/, int32_t /*y*/, int32_t /*mods*/,
	                                          int32_t* /*pEffect*/)
	{
		return false;
	}
	virtual bool OnIxoDragTrackingInWindow(CIxoDrag*, CIxoDragFlavor*, int32_t, int32_t, int32_t, int32_t*) { return false; }
	virtual bool OnIxoDragTrackingLeaveWindow(CIxoDrag*) { return false; }
	virtual bool OnIxoDragReceive(CIxoDrag*, CIxoDragFlavor*, int32_t, int32_t, int32_t, int32_t*) { return false; }

	virtual bool OnIxoDragTrackingEnterWindowGlobal(CIxoDrag*, CIxoDragFlavor*, int32_t, int32_t, int32_t, int32_t*)
	{
		return false;
	}
	virtual bool OnIxoDragTrackingInWindowGlobal(CIxoDrag*, CIxoDragFlavor*, int32_t, int32_t, int32_t, int32_t*)
	{
		return false;
	}
	virtual bool OnIxoDragTrackingLeaveWindowGlobal(CIxoDrag*) { return false; }
	virtual bool OnIxoDragReceiveGlobal(CIxoDrag*, CIxoDragFlavor*, int32_t, int32_t, int32_t, int32_t*) { return false; }
};

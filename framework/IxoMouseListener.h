/*
 * Declares the callbacks through which mouse events reach a receiver; it holds no state and does
 * no work of its own. Press, double click, release and move come in three shapes: local with
 * coordinates, global with coordinates, and global with just the mouse object. The wheel has its
 * own overloads, and lost capture and the platform's mouse event have one handler each. No default
 * forwards to another handler, so a receiver has to override the exact signature that its caller
 * uses.
 */
#pragma once
// Mouse input interface of windows, layers and controls. Every handler answers true when it consumed
// the event; the defaults consume nothing. Local handlers get the receiver's own coordinates, the
// *Global ones global coordinates (the one-argument forms read the position from the mouse object).
#include "framework/IxoTypes.h"

class CIxoMouse;

class CIxoMouseListener
{
public:
	// Virtual so that deleting a receiver through this interface runs the derived destructor.
	virtual ~CIxoMouseListener() = default;

	// A press, a double click and a release are separate calls: the double-click default does not
	// fall back to the press handler, so a receiver that wants both must override both.
	virtual bool OnIxoMouseLButtonDown(CIxoMouse*, int32_t /*x*/, int32_t /*y*/, int32_t /*mods*/) { return false; }
	virtual bool OnIxoMouseLButtonDoubleClick(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseLButtonUp(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseRButtonDown(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseRButtonDoubleClick(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseRButtonUp(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMButtonDown(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMButtonDoubleClick(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMButtonUp(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMove(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }

	virtual bool OnIxoMouseLButtonDownGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	// Overloads are separate virtual functions. A class that overrides one of a pair hides the
	// other by name in its own scope, though calls through CIxoMouseListener still reach both.
	virtual bool OnIxoMouseLButtonDownGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseLButtonDoubleClickGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseLButtonUpGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseLButtonUpGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseRButtonDownGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseRButtonDownGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseRButtonDoubleClickGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseRButtonDoubleClickGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseRButtonUpGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseRButtonUpGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseMButtonDownGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMButtonDownGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseMButtonDoubleClickGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMButtonDoubleClickGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseMButtonUpGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMButtonUpGlobal(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseMoveGlobal(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }
	virtual bool OnIxoMouseMoveGlobal(CIxoMouse*) { return false; }

	// axis 0 vertical, 1 horizontal.
	virtual bool OnIxoMouseWheelMoved(CIxoMouse*, int32_t /*x*/, int32_t /*y*/, int32_t /*axis*/, int32_t /*delta*/,
	                                  int32_t /*mods*/)
	{
		return false;
	}
	virtual bool OnIxoMouseWheelMovedGlobal(CIxoMouse*, int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }
	// A shorter overload with three integers in place of five; overriding the longer one leaves
	// this one answering false.
	virtual bool OnIxoMouseWheelMoved(CIxoMouse*, int32_t, int32_t, int32_t) { return false; }

	virtual bool OnIxoMouseLostCapture(CIxoMouse*) { return false; }
	virtual bool OnIxoMouseMacMouseMove(CIxoMouse*, const tagIxoPlatformMouseEvent&) { return false; }
};

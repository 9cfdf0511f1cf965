#pragma once
// Interface of the holder of one window's keyboard focus (CIxoKeyFocus).
#include <cstdint>

class CIxoKeyFocus;

class CIxoKeyFocusListener
{
public:
	virtual ~CIxoKeyFocusListener() = default;

	virtual void OnIxoKeySetFocus(CIxoKeyFocus*) {}
	virtual void OnIxoKeyLostFocus(CIxoKeyFocus*) {}
	virtual bool OnIxoKeyDown(CIxoKeyFocus*, int32_t /*character*/, int32_t /*keyCode*/, int32_t /*mods*/) { return false; }
	// A held key repeats as presses unless the listener tells them apart.
	virtual bool OnIxoKeyRepeat(CIxoKeyFocus* pFocus, int32_t character, int32_t keyCode, int32_t mods)
	{
		return OnIxoKeyDown(pFocus, character, keyCode, mods);
	}
	virtual bool OnIxoKeyUp(CIxoKeyFocus*, int32_t /*character*/, int32_t /*keyCode*/, int32_t /*mods*/) { return false; }
	virtual bool OnIxoKeyChar(CIxoKeyFocus*, int32_t /*character*/) { return false; }
	virtual bool OnIxoKeyIsPointInside(CIxoKeyFocus*, int32_t /*x*/, int32_t /*y*/) { return false; }
};

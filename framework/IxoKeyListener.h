#pragma once
// Interface of the one application-wide key target (CIxoKey).
#include <cstdint>

class CIxoKey;

class CIxoKeyListener
{
public:
	virtual ~CIxoKeyListener() = default;

	virtual bool OnIxoKeyDown(CIxoKey*, int32_t /*code*/, int32_t /*mods*/) { return false; }
	virtual bool OnIxoKeyUp(CIxoKey*, int32_t /*code*/, int32_t /*mods*/) { return false; }
	virtual bool OnIxoKeyChar(CIxoKey*, int32_t /*code*/, int32_t /*mods*/) { return false; }
	virtual void OnIxoKeyGetFocus(CIxoKey*) {}
	virtual void OnIxoKeyLostFocus(CIxoKey*) {}
};

/*
 * Keeps one shared object that passes key events to a single listener and hands back whether that
 * listener took them. Initialize and Uninitialize count its users; SetFocus picks the listener,
 * and with none set a key event returns false.
 */
#include "framework/IxoKey.h"

#include "framework/IxoKeyFocus.h"
#include "framework/IxoKeyListener.h"
#include "framework/IxoWindow.h"

#include <memory>

CIxoKey* CIxoKey::sm_pInstance = nullptr;
int32_t CIxoKey::sm_iRefCount = 0;

namespace
{
// The constructor of CIxoKey is protected, so make_unique cannot call it; this subclass has a
// public one.
struct CIxoKeyMaker : CIxoKey
{
};

std::unique_ptr<CIxoKey> s_pKeyOwner;
} // namespace

CIxoKey::~CIxoKey() = default;

bool CIxoKey::Initialize()
{
	if (sm_iRefCount == 0)
	{
		s_pKeyOwner = std::make_unique<CIxoKeyMaker>();
		sm_pInstance = s_pKeyOwner.get();
	}
	++sm_iRefCount;
	return sm_pInstance != nullptr;
}

// Two Initialize calls need two of these: the count goes 2, 1, 0, and a third call returns false.
bool CIxoKey::Uninitialize()
{
	if (sm_iRefCount <= 0)
		return false;
	if (--sm_iRefCount > 0)
		return true;
	sm_pInstance = nullptr;
	s_pKeyOwner.reset();
	return true;
}

void CIxoKey::SetFocus(CIxoKeyListener* pListener, CIxoWindow* pWindow)
{
	if (pListener == m_pTarget)
		return;
	// Stored before the calls below, so code they run already sees the new target.
	m_pTarget = pListener;
	m_pWindow = pWindow;
	if (pWindow != nullptr && pWindow->GetKeyFocus() != nullptr)
		pWindow->GetKeyFocus()->RemoveSystemKeyFocus();
	if (pListener != nullptr)
		pListener->OnIxoKeyGetFocus(this);
}

// The target is a bare pointer, so a listener has to be released before it dies.
void CIxoKey::ReleaseFocus()
{
	m_pTarget = nullptr;
	m_pWindow = nullptr;
}

bool CIxoKey::OnKeyDown(int32_t iCode, int32_t iMods)
{
	return m_pTarget != nullptr && m_pTarget->OnIxoKeyDown(this, iCode, iMods);
}

bool CIxoKey::OnKeyUp(int32_t iCode, int32_t iMods) { return m_pTarget != nullptr && m_pTarget->OnIxoKeyUp(this, iCode, iMods); }

bool CIxoKey::OnKeyChar(int32_t iCode, int32_t iMods)
{
	return m_pTarget != nullptr && m_pTarget->OnIxoKeyChar(this, iCode, iMods);
}

void CIxoKey::OnKeyLostFocus()
{
	CIxoKeyListener* pTarget = m_pTarget;
	if (pTarget == nullptr)
		return;
	// Cleared first, so a target that picks a new one in the notice keeps it.
	m_pTarget = nullptr;
	m_pWindow = nullptr;
	pTarget->OnIxoKeyLostFocus(this);
}

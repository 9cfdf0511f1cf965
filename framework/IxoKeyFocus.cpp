/*
 * Routes the keys of a platform window to one listener by giving the platform focus to a hidden
 * key sink and translating what the sink reports. SetFocus builds a handler and sink pair; the
 * sink calls the handler, which forwards to OnSinkFocus and OnSinkKey, and these call the
 * listener. A replaced or released pair is detached at once but stays queued until the repeating
 * timer or the destructor disposes of it. Methods that hold the UI lock call others that take it
 * again, so the lock has to be re-entrant.
 */
#include "framework/IxoKeyFocus.h"

#include "foundation/IxoCriticalSection.h"
#include "framework/IxoKeyFocusListener.h"
#include "framework/IxoTypes.h"
#include "framework/IxoWindow.h"

const std::array<int32_t, 4> CIxoKeyFocus::sm_amMacEventList{7, 1, 2, 3};

namespace
{
constexpr uint32_t kDeletionPeriodMs = 1000;

struct tagVirtualKeyEntry
{
	int32_t virtualKey;
	int32_t keyCode;
};

constexpr std::array<tagVirtualKeyEntry, 8> s_aVirtualKeys{{
    {51, kIxoKeyBackspace},
    {53, kIxoKeyEscape},
    {76, kIxoKeyReturn},
    {117, kIxoKeyDelete},
    {123, kIxoKeyLeft},
    {124, kIxoKeyRight},
    {125, kIxoKeyDown},
    {126, kIxoKeyUp},
}};

constexpr int32_t kPlatformEnterCharacter = 3;
} // namespace

// The handler installed on one hidden sink; removing it (Detach) silences the sink for good.
class CIxoKeyFocus::CSinkHandler : public CIxoPlatformKeySinkListener
{
public:
	explicit CSinkHandler(CIxoKeyFocus* pOwner) : m_pOwner(pOwner) {}
	void Detach() { m_pOwner = nullptr; }

	void OnKeySinkFocusGained() override
	{
		if (m_pOwner != nullptr)
			m_pOwner->OnSinkFocus(true);
	}
	void OnKeySinkFocusLost() override
	{
		if (m_pOwner != nullptr)
			m_pOwner->OnSinkFocus(false);
	}
	bool OnKeySinkKey(const tagIxoPlatformKeyEvent& event) override
	{
		return m_pOwner != nullptr && m_pOwner->OnSinkKey(event);
	}

private:
	CIxoKeyFocus* m_pOwner;
};

CIxoKeyFocus::CIxoKeyFocus()
{
	CIxoUiLock lock;
	m_pTimerPlatform = IxoGetPlatform();
	// Without a platform there is no timer, and queued sinks wait for the destructor.
	if (m_pTimerPlatform == nullptr)
		return;
	// The callback captures this, so the destructor has to destroy the timer before the object
	// goes.
	m_iTimer = m_pTimerPlatform->CreateTimer([this]() { DisposeQueuedSinks(); }, false);
	if (m_iTimer != 0)
		m_pTimerPlatform->StartTimer(m_iTimer, kDeletionPeriodMs, kDeletionPeriodMs);
}

CIxoKeyFocus::~CIxoKeyFocus()
{
	CIxoUiLock lock;
	// The id belongs to the platform that issued it. If that platform is no longer the current
	// one, the stored pointer is only compared and not used.
	if (m_iTimer != 0 && m_pTimerPlatform == IxoGetPlatform())
		m_pTimerPlatform->DestroyTimer(m_iTimer);
	// Cleared before the sink drops its focus, so that OnSinkFocus finds no listener and calls
	// nobody during destruction.
	m_pListener = nullptr;
	DestroySystemEditText();
	DisposeQueuedSinks();
}

int32_t CIxoKeyFocus::ConvertVirtualKey(int32_t iVirtualKey)
{
	for (const tagVirtualKeyEntry& entry : s_aVirtualKeys)
	{
		if (entry.virtualKey == iVirtualKey)
			return entry.keyCode;
	}
	return 0;
}

bool CIxoKeyFocus::SetFocus(CIxoKeyFocusListener* pListener, CIxoWindow* pWindow)
{
	CIxoUiLock lock;
	if (pListener == nullptr || pWindow == nullptr || pWindow->GetPlatformWindow() == nullptr)
		return false;
	if (pListener == m_pListener && m_pSink != nullptr)
	{
		SetSystemKeyFocus();
		return true;
	}
	// The current holder hears of the loss through its sink, then the sink goes.
	RemoveSystemKeyFocus();
	// CreateSystemEditText refuses to run while a handler is present, so the old pair has to be
	// queued first.
	DestroySystemEditText();
	// Assigned only after the old sink is detached, so the loss reaches the old listener and not
	// the new one.
	m_pListener = pListener;
	if (!CreateSystemEditText(pWindow))
		return false;
	// The result is not checked: true from here means that the listener and its sink are in place,
	// while HasFocus tells whether the platform focus was taken.
	SetSystemKeyFocus();
	return true;
}

void CIxoKeyFocus::ReleaseFocus()
{
	CIxoUiLock lock;
	CIxoKeyFocusListener* pListener = m_pListener;
	if (pListener == nullptr)
		return;
	// The listener is told directly and then cleared before the sink is dropped, so the sink's own
	// loss report does not tell it a second time.
	pListener->OnIxoKeyLostFocus(this);
	m_pListener = nullptr;
	DestroySystemEditText();
}

bool CIxoKeyFocus::CreateSystemEditText(CIxoWindow* pWindow)
{
	CIxoUiLock lock;
	if (m_pHandler != nullptr || pWindow == nullptr || pWindow->GetPlatformWindow() == nullptr)
		return false;
	// The handler comes first because the sink is given its raw pointer. Both stay in locals until
	// the sink exists, so a failed creation leaves the members empty for another attempt.
	auto pHandler = std::make_unique<CSinkHandler>(this);
	std::unique_ptr<CIxoPlatformKeySink> pSink = pWindow->GetPlatformWindow()->CreateKeySink(pHandler.get());
	if (pSink == nullptr)
		return false;
	m_pHandler = std::move(pHandler);
	m_pSink = std::move(pSink);
	return true;
}

void CIxoKeyFocus::DestroySystemEditText()
{
	CIxoUiLock lock;
	if (m_pSink == nullptr)
		return;
	// The loss is reported while the handler is still installed.
	m_pSink->DropFocus();
	m_bHasFocus = false;
	// From here on, late events of the queued sink end in the handler. The moves below leave both
	// members null, which lets CreateSystemEditText run again.
	m_pHandler->Detach();
	// The sink may be running one of our handlers right now: it goes when the timer comes round.
	m_aDeletionQueue.push_back(tagQueuedSink{std::move(m_pHandler), std::move(m_pSink)});
}

bool CIxoKeyFocus::SetSystemKeyFocus()
{
	CIxoUiLock lock;
	if (m_pSink == nullptr)
		return false;
	if (!m_pSink->HasFocus() && !m_pSink->TakeFocus())
		return false;
	m_bHasFocus = true;
	return true;
}

void CIxoKeyFocus::RemoveSystemKeyFocus()
{
	CIxoUiLock lock;
	if (m_pSink != nullptr && m_pSink->HasFocus())
		m_pSink->DropFocus();
}

void CIxoKeyFocus::DisposeQueuedSinks()
{
	CIxoUiLock lock;
	// Sinks go before their handlers.
	std::vector<tagQueuedSink> queue;
	// The member queue is emptied before any sink is destroyed, so a sink queued meanwhile lands
	// there and not in the vector being walked.
	queue.swap(m_aDeletionQueue);
	for (tagQueuedSink& entry : queue)
		entry.sink.reset();
}

void CIxoKeyFocus::OnSinkFocus(bool bGained)
{
	CIxoUiLock lock;
	// Set before the callbacks, so a listener that asks HasFocus already sees the new state.
	m_bHasFocus = bGained;
	if (m_pListener == nullptr)
		return;
	if (bGained)
		m_pListener->OnIxoKeySetFocus(this);
	else
		m_pListener->OnIxoKeyLostFocus(this);
}

bool CIxoKeyFocus::OnSinkKey(const tagIxoPlatformKeyEvent& event)
{
	CIxoUiLock lock;
	if (m_pListener == nullptr)
		return false;
	// Only the low byte counts, read as signed: 0x41 gives 65, while 0xE9 gives -23, which fails
	// the range check below and so produces no OnIxoKeyChar.
	int32_t iCharacter = static_cast<int8_t>(static_cast<uint8_t>(event.character & 0xFF));
	if (iCharacter == kPlatformEnterCharacter)
		iCharacter = kIxoKeyReturn;
	const int32_t iKeyCode = ConvertVirtualKey(event.virtualKey);
	const int32_t iMods = IxoConvertModifiers(event.modifiers);
	// The press and its character are offered separately: the character is sent even when the
	// press was consumed, and the result is true if either was.
	bool bConsumed = false;
	switch (event.kind)
	{
	case EIxoPlatformKeyKind::Down: bConsumed = m_pListener->OnIxoKeyDown(this, iCharacter, iKeyCode, iMods); break;
	case EIxoPlatformKeyKind::Repeat: bConsumed = m_pListener->OnIxoKeyRepeat(this, iCharacter, iKeyCode, iMods); break;
	// Returns at once, so a release produces no character.
	case EIxoPlatformKeyKind::Up: return m_pListener->OnIxoKeyUp(this, iCharacter, iKeyCode, iMods);
	}
	// The press may have handed the focus on; the character goes to whoever holds it now.
	if (iCharacter >= 32 && iCharacter <= 126 && m_pListener != nullptr)
		bConsumed = m_pListener->OnIxoKeyChar(this, iCharacter) || bConsumed;
	return bConsumed;
}

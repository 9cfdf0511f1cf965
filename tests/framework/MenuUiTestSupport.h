#pragma once
// The framework fixture with the scripted user-interface services current.
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/IxoAppBase.h"
#include "platform/headless/IxoHeadlessUi.h"

namespace framework_test
{
class CUiServicesTest : public CFrameworkTest
{
protected:
	CUiServicesTest() : m_ui(Platform()) {}
	CIxoHeadlessUi* Ui() const { return CIxoHeadlessUi::Get(); }

private:
	CIxoPlatformUiScope m_ui;
};

// An application object that records the commands it is handed; the instance while it lives.
class CCommandApp : public CIxoAppBase
{
public:
	CCommandApp() : m_pPrevious(sm_pInstance) { sm_pInstance = this; }
	~CCommandApp() override { sm_pInstance = m_pPrevious; }
	int32_t OnMacCommand(uint32_t uCommand) override
	{
		m_vCommands.push_back(uCommand);
		return kIxoEventHandled;
	}
	std::vector<uint32_t> m_vCommands;

private:
	CIxoAppBase* m_pPrevious;
};
} // namespace framework_test

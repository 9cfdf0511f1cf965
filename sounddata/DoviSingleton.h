#pragma once

#include <memory>

// Reference-counted process-wide instance: the first CreateInstance makes the object, each later
// one adds a reference; DestroyInstance deletes it with the last reference. Main thread only.
template <class T> class CDoviSingleton
{
public:
	static T* CreateInstance()
	{
		if (!sm_pInstance) {
			sm_pInstance = std::make_unique<T>();
			sm_iRefCount = 0;
		}
		++sm_iRefCount;
		return sm_pInstance.get();
	}

	static void DestroyInstance()
	{
		if (sm_iRefCount <= 0)
			return;
		if (--sm_iRefCount == 0)
			sm_pInstance.reset();
	}

	static T* GetInstance() { return sm_pInstance.get(); }
	static int GetRefCount() { return sm_iRefCount; }

private:
	static inline std::unique_ptr<T> sm_pInstance;
	static inline int sm_iRefCount = 0;
};

#pragma once

// The object that hosts the engine; the engine only keeps a pointer to it (DoviSetHost).
class CDoviHost
{
public:
	CDoviHost() = default;
	virtual ~CDoviHost() = default;

	CDoviHost(const CDoviHost&) = delete;
	CDoviHost& operator=(const CDoviHost&) = delete;
};

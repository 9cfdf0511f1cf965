#pragma once

#include <cstdint>

// Base of the editor framework's objects: an integer and a name of up to 31 characters.
class CVemoObject
{
public:
	static constexpr int kNameSize = 32;

	CVemoObject();
	virtual ~CVemoObject();

	void SetMyName(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
	const char* GetMyName() const { return m_acName; }
	int32_t GetObjectValue() const { return m_iObjectValue; }

private:
	int32_t m_iObjectValue;
	char m_acName[kNameSize];
};

// Base of every sound-data object: format and parameter versions and the modified flag.
class CVemoData : public CVemoObject
{
public:
	CVemoData();
	~CVemoData() override;

	virtual void Clear();
	virtual void Initialize();
	virtual bool Assign(const CVemoData* pOther);
	virtual int32_t GetParameterVersion() const;
	virtual void SetParameterVersion(int32_t iVersion);
	virtual int32_t GetFileFormatVersion() const;
	virtual void SetFileFormatVersion(int32_t iVersion);
	virtual int32_t GetParameterMinorVersion() const;
	virtual void SetParameterMinorVersion(int32_t iVersion);
	virtual void SetModified(bool bModified);
	virtual bool IsModified() const;
	virtual CVemoData& operator=(const CVemoData& other);

	CVemoData(const CVemoData& other);

private:
	int32_t m_iFileFormatVersion;
	int32_t m_iParameterVersion;
	int32_t m_iParameterMinorVersion;
	bool m_bModified;
};

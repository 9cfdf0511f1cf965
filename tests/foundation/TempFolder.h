/*
 * Gives each test a folder of its own, plus helpers that write and read whole files byte for byte.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// A fresh folder under the system temp folder, removed with everything in it at the end.
class CTempFolder
{
public:
	CTempFolder()
	{
		std::string sTemplate = (std::filesystem::temp_directory_path() / "lyrant-foundation-XXXXXX").string();
		// Replaces the X characters in place, hence the writable string; on failure m_path stays
		// empty.
		if (::mkdtemp(sTemplate.data()) != nullptr)
			m_path = sTemplate;
	}
	~CTempFolder()
	{
		// Passing an error code keeps remove_all from throwing file system errors out of the
		// destructor.
		std::error_code error;
		std::filesystem::remove_all(m_path, error);
	}
	// A copy would delete the folder while the other object still uses it.
	CTempFolder(const CTempFolder&) = delete;
	CTempFolder& operator=(const CTempFolder&) = delete;

	const std::filesystem::path& Path() const { return m_path; }
	std::string File(const std::string& sName) const { return (m_path / sName).string(); }

	static void Write(const std::string& sPath, const std::string& sBytes)
	{
		std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
		out.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
	}
	static std::string Read(const std::string& sPath)
	{
		std::ifstream in(sPath, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

private:
	std::filesystem::path m_path;
};

#pragma once
// IniFile: a small INI reader/writer. Section and key names compare without
// case; the file's order of sections and keys is kept; text is UTF-8; Save
// writes atomically (temporary file + rename). Keys and values are trimmed
// of surrounding blanks; comment lines (";" or "#") and blank lines are
// kept in place when the file is saved again.

#include <optional>
#include <string>
#include <vector>

namespace tav {

class IniFile {
public:
    // Loads path; a missing or unreadable file gives an empty IniFile.
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives def.
    long ReadInteger(const std::string& section, const std::string& key, long def) const;
    // ReadInteger(def ? 1 : 0) != 0, so "1", "-1" and "0x10" are true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Throws CoreError for an empty key, a key holding "=", or a section, key
    // or value holding a line break (they would change the file's layout).
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, long value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void EraseKey(const std::string& section, const std::string& key);
    // Writes the file (creating its folder); throws FileError on failure.
    void Save() const;

private:
    struct Entry { std::string key, value; };
    struct Section { std::string name; std::vector<Entry> entries; };
    std::string path_;
    std::vector<Section> sections_;
};

} // namespace tav

#pragma once
// IniFile: a small INI reader/writer. Section and key names compare without
// case; the file's order of sections and keys is kept; text is UTF-8; Save
// writes atomically (temporary file + rename). Keys and values are trimmed
// of surrounding blanks. Every line that no write changed is saved back
// exactly as it was read (comments, blank lines, lines the reader does not
// understand, stray carriage returns, a byte-order mark), so saving never
// changes what the rest of the file means; changed and new keys are written
// as key=value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class IniFile {
public:
    // A settings file holds a few hundred lines; one past this size is no
    // settings file of the program's.
    static constexpr uint64_t kMaxBytes = uint64_t(4) << 20;
    // Loads path; a missing or unreadable file gives an empty IniFile, and
    // so does one larger than kMaxBytes (refused before it is read, with a
    // line in the log): every setting then reads as its default.
    explicit IniFile(std::string path);
    // An IniFile read from text, with no file behind it (what the file's
    // constructor reads).
    static IniFile FromText(const std::string& text);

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
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void EraseKey(const std::string& section, const std::string& key);
    // Every (section, key) that the file holds, in file order.
    std::vector<std::pair<std::string, std::string>> Keys() const;
    // The text Save writes.
    std::string Text() const;
    // Writes the file (creating its folder); throws FileError on failure.
    void Save() const;

private:
    // A line as read (without its "\n"); empty for a written key, which is
    // saved as key=value. A line that is no key has an empty key.
    struct Entry { std::string key, value, raw; };
    // header: the section's line as read; empty for a section made by a
    // write, and for the lines before the first section.
    struct Section { std::string name, header; std::vector<Entry> entries; };
    IniFile() = default;
    void Parse(std::string text);

    std::string path_;
    bool bom_ = false;  // the file began with a UTF-8 byte-order mark
    std::vector<Section> sections_;
};

} // namespace tav

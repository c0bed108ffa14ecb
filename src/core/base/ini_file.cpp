/*
 * Keeps a settings file as a list of sections, each holding entries of key, value and the line as
 * read, so that unchanged lines can be written back exactly. Parse fills that list; reads search
 * it with case-blind names; writes change an entry in place or append one. Text rebuilds the file
 * from the kept lines and from key=value for written keys, and Save writes that text through
 * WriteFileAtomic. The constructor falls back to an empty list when the file cannot be read or is
 * over kMaxBytes.
 */
#include "core/base/ini_file.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace tav {

namespace {

// Section and key names compare without case (ASCII letters; other UTF-8
// text compares as it is).
bool SameName(const std::string& a, const std::string& b) {
    // Only ASCII letters fold, so "Key" matches "KEY", while bytes of 128 and up must be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && !(x < 128 && y < 128 && std::tolower(x) == std::tolower(y))) return false;
    }
    return true;
}

// Only spaces and tabs are stripped: "  a b\t" gives "a b", and an all-blank line gives "".
std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

} // namespace

// path is copied rather than moved here because the early returns must leave path_ set while path
// is still needed below.
IniFile::IniFile(std::string path) : path_(path) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path_, kMaxBytes);
    } catch (const FileError&) {
        return; // a missing or unreadable file reads as empty
    } catch (const LimitError& e) {
        LogLine(std::string("设置文件太大, 未读取, 使用默认设置: ") + e.what());
        return;
    }
    *this = FromText(std::string(bytes.begin(), bytes.end()));
    path_ = std::move(path);
}

IniFile IniFile::FromText(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    return ini;
}

void IniFile::Parse(std::string text) {
    // The mark is remembered so that Text writes it back; text shorter than three bytes simply
    // fails the comparison.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom_ = true;
        text.erase(0, 3);
    }
    size_t start = 0;
    while (start < text.size()) {
        // A last line without "\n" ends at the text's end; a final "\n" adds no empty entry, since
        // start then equals the size. Text ends every line with "\n", so a last line that lacked
        // one gains it on save.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        // raw keeps a trailing "\r" so that the line is saved unchanged; only the parsed copy
        // drops it.
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        // "[ a ]" gives the section name "a", and "[]" gives an empty name.
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            sections_.push_back({Trim(trimmed.substr(1, trimmed.size() - 2)), raw, {}});
            continue;
        }
        // Lines before the first header go into an unnamed section with no header line.
        if (sections_.empty()) sections_.push_back({"", "", {}});
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c"; a line starting
        // with "=" is kept as unparsed text.
        const size_t eq = trimmed.find('=');
        // Comments and other lines are kept as they are (empty key) so that
        // saving keeps them in place.
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#' || eq == std::string::npos || eq == 0)
            sections_.back().entries.push_back({"", "", raw});
        else
            sections_.back().entries.push_back({Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1)), raw});
    }
}

// Every section with the name is searched in file order, so the first matching key wins, even
// across repeated sections.
std::optional<std::string> IniFile::ReadValue(const std::string& section, const std::string& key) const {
    for (const Section& s : sections_) {
        if (!SameName(s.name, section)) continue;
        for (const Entry& e : s.entries)
            if (!e.key.empty() && SameName(e.key, key)) return e.value;
    }
    return std::nullopt;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    return ReadValue(section, key).value_or(def);
}

long IniFile::ReadInteger(const std::string& section, const std::string& key, long def) const {
    const std::optional<std::string> v = ReadValue(section, key);
    if (!v || v->empty()) return def;
    const std::string& s = *v;
    size_t i = 0;
    const bool negative = s[0] == '-';
    if (s[0] == '-' || s[0] == '+') i = 1;
    int base = 10;
    if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (s.compare(i, 1, "$") == 0) {
        base = 16;
        i += 1;
    }
    // A bare sign or prefix such as "0x" gives def, and so do blanks or stray characters caught by
    // the loop below: "-0x10" gives -16, but " 5" gives def.
    if (i >= s.size()) return def;
    for (size_t j = i; j < s.size(); ++j) {
        const bool digit = base == 16 ? std::isxdigit(static_cast<unsigned char>(s[j])) != 0
                                      : std::isdigit(static_cast<unsigned char>(s[j])) != 0;
        if (!digit) return def;
    }
    // errno is cleared first because strtoull sets it only on overflow.
    errno = 0;
    const unsigned long long magnitude = std::strtoull(s.c_str() + i, nullptr, base);
    if (errno == ERANGE) return def;
    if (!negative && magnitude > (unsigned long long)LONG_MAX) return def;
    // A negative value may reach LONG_MAX + 1, so LONG_MIN can be read.
    if (negative && magnitude > (unsigned long long)LONG_MAX + 1) return def;
    return negative ? long(0 - magnitude) : long(magnitude);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // A key with blanks around it is refused because the reader trims keys, so it could never be
    // read back as written.
    if (key.empty() || key.find('=') != std::string::npos || HasLineBreak(key) || HasLineBreak(section) ||
        HasLineBreak(value) || Trim(key) != key)
        throw CoreError("设置项无法保存: 名称或值中含有换行或等号");
    Section* target = nullptr;
    // The first matching key in any section of that name is updated; failing that, the key goes at
    // the end of the first such section, or into a new section.
    for (Section& s : sections_)
        if (SameName(s.name, section)) {
            for (Entry& e : s.entries)
                if (!e.key.empty() && SameName(e.key, key)) {
                    e.value = value;
                    // Clearing raw makes Text write the entry as key=value.
                    e.raw.clear();
                    return;
                }
            if (!target) target = &s;
        }
    if (!target) {
        sections_.push_back({section, "", {}});
        target = &sections_.back();
    }
    target->entries.push_back({key, value, ""});
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseKey(const std::string& section, const std::string& key) {
    for (Section& s : sections_) {
        if (!SameName(s.name, section)) continue;
        // The key is removed from every section of that name, while comments and other kept lines
        // stay.
        std::erase_if(s.entries, [&](const Entry& e) { return !e.key.empty() && SameName(e.key, key); });
    }
}

std::vector<std::pair<std::string, std::string>> IniFile::Keys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const Section& s : sections_)
        for (const Entry& e : s.entries)
            if (!e.key.empty()) keys.emplace_back(s.name, e.key);
    return keys;
}

std::string IniFile::Text() const {
    std::string text = bom_ ? "\xEF\xBB\xBF" : "";
    for (const Section& s : sections_) {
        if (!s.header.empty()) text += s.header + "\n";
        else if (!s.name.empty() || &s != &sections_.front()) text += "[" + s.name + "]\n";
        for (const Entry& e : s.entries) text += (e.raw.empty() && !e.key.empty() ? e.key + "=" + e.value : e.raw) + "\n";
    }
    return text;
}

void IniFile::Save() const {
    const std::string text = Text();
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    // A bare file name has no folder to create.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError("无法创建文件夹: " + folder.string());
    WriteFileAtomic(path_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace tav

#pragma once
// Temporary folders for tests: TempDir makes a fresh folder that is removed
// with the object; UseTempXdg points the XDG config and data folders at
// fresh temporary folders for the life of the object.

#include <filesystem>
#include <string>

namespace tav::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
private:
    std::string path_;
};

class UseTempXdg {
public:
    UseTempXdg();
    ~UseTempXdg();
    const TempDir& dir() const { return dir_; }
private:
    TempDir dir_;
    std::string oldConfig_, oldData_;
    bool hadConfig_ = false, hadData_ = false;
};

// A file of tests/data.
std::string TestDataPath(const std::string& name);

} // namespace tav::test

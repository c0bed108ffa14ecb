/*
 * Creates unique temporary folders removed with their owner, and points the XDG folders at fresh
 * ones, restoring prior values or absence afterwards.
 */
#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tav::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so tmpl holds the made folder's name after it.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code stops a failed removal from throwing here.
    std::filesystem::remove_all(path_, ec);
}

UseTempXdg::UseTempXdg() {
    // Absence is recorded so the destructor unsets rather than sets empty.
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) { hadConfig_ = true; oldConfig_ = c; }
    if (const char* d = std::getenv("XDG_DATA_HOME")) { hadData_ = true; oldData_ = d; }
    std::filesystem::create_directories(dir_.file("config"));
    std::filesystem::create_directories(dir_.file("data"));
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.file("data").c_str(), 1);
}

UseTempXdg::~UseTempXdg() {
    if (hadConfig_) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (hadData_) setenv("XDG_DATA_HOME", oldData_.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

std::string TestDataPath(const std::string& name) { return std::string(TAVRIN_TEST_DATA) + "/" + name; }

} // namespace tav::test

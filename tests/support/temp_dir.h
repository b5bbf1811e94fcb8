#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace dictsift::support {

// A fresh folder under the system's temporary folder, removed when the test passed and kept
// for inspection when it failed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  void write(std::string_view name, std::string_view bytes) const;
  std::optional<std::string> read(std::string_view name) const;
  // Names of the entries directly inside the folder.
  std::set<std::string> names() const;

 private:
  std::filesystem::path path_;
};

// Makes a folder the working one for as long as it lives, then goes back to the one before.
class EnteredFolder {
 public:
  explicit EnteredFolder(const std::filesystem::path& folder);
  ~EnteredFolder();
  EnteredFolder(const EnteredFolder&) = delete;
  EnteredFolder& operator=(const EnteredFolder&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace dictsift::support

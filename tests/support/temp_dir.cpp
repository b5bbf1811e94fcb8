/*
 * Gives a test its own folder to fill, read and list, and a scoped change of the working
 * directory, both undone by destructors.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>

#include "support/files.h"

namespace dictsift::support {

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so it needs a writable string, and path_ is
  // taken from it only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "dictsift-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  if (::testing::Test::HasFailure()) {
    std::fprintf(stderr, "kept the test folder %s\n", path_.c_str());
    return;
  }
  // The error_code overload reports a failed removal without throwing, which would end the process
  // from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  writeFile(path_ / name, bytes);
}

std::optional<std::string> TempDir::read(std::string_view name) const {
  return readFile(path_ / name);
}

std::set<std::string> TempDir::names() const {
  std::set<std::string> result;
  for (const auto& item : std::filesystem::directory_iterator(path_)) {
    result.insert(item.path().filename().string());
  }
  return result;
}

// The old folder is saved before the switch, so nested objects unwind correctly in reverse order.
EnteredFolder::EnteredFolder(const std::filesystem::path& folder)
    : before_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

EnteredFolder::~EnteredFolder() {
  std::error_code ignored;
  std::filesystem::current_path(before_, ignored);
}

}  // namespace dictsift::support

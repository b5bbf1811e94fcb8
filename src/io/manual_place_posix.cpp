/*
 * Finds the running program's folder through /proc/self/exe and names the page built under it when
 * that is a regular file, otherwise the installed page.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "io/manual_place.h"

namespace dictsift {

ManualPlace manualPlace(const std::string& page) {
  std::array<char, 4096> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length > 0) {
    std::string folder(self.data(), static_cast<std::size_t>(length));
    // The slash stays: /a/b/prog leaves /a/b/, ready for "man/".
    folder.erase(folder.rfind('/') + 1);
    const std::string built = folder + "man/" + page + ".1";
    struct stat status {};
    if (::stat(built.c_str(), &status) == 0 && S_ISREG(status.st_mode))
      return {.name = "man -l " + built};
  }
  return {.name = "man " + page};
}

}  // namespace dictsift

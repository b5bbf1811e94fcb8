#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/words/said.h"

// The cases of a folder that the check judges and dictsift then runs in: config.dat, the files
// beside the example dictionary (dictionary.euc), what dictsift does there, what the check must
// say and the mistakes it must name. The end-to-end tests make each folder on the disk and hold
// the check to the run; the analysis's tests make it in a folder held in memory and hold the
// findings to the mistakes named.
namespace dictsift::support {

// One thing in a case's folder: a file and its bytes, a folder, a link and where it leads, a named
// pipe, what may not be written; the example dictionary under another name, after some bytes.
struct Made {
  enum class Kind { File, Folder, Link, Pipe, ReadOnly, Example };
  Kind kind = Kind::File;
  std::string path;
  std::string bytes{};  // a file's bytes, a link's target, the bytes before the example
};

Made file(const std::string& path, std::string_view bytes);
Made folder(const std::string& path);
Made link(const std::string& path, const std::string& target);
Made pipe(const std::string& path);
Made readOnly(const std::string& path);
Made example(const std::string& path, std::string_view before = "");

// Where dictsift would wait on a named pipe: it is not run.
inline constexpr int kWaits = -2;

struct CheckCase {
  const char* what;
  std::optional<std::string> config;  // config.dat's bytes; none when missing
  std::vector<Made> made;             // beside the example dictionary, in order
  int status;  // dictsift's; -1 where it depends on the user (root or not), kWaits where it waits
  std::vector<std::string> phrases;              // what the check must say
  std::optional<std::vector<Mistake>> mistakes;  // what it names; none where it depends on the user
};

const std::vector<CheckCase>& checkCases();

// The example dictionary's bytes.
std::string exampleDictionary();

}  // namespace dictsift::support

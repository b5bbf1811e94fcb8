#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "check/analysis/findings.h"
#include "check/folder/folder.h"
#include "driver/run_config.h"
#include "parse/byte_string.h"

namespace dictsift {

// The names that the mends of one answer write at, so that no two of them take the same.
using ClaimedNames = std::vector<ByteString>;

// The files that no mend may write at: the run's own (config.dat, the dictionary, the output,
// report.euc), the file the dictionary was converted from, and the names claimed already.
struct TakenFiles {
  const Folder& folder;
  const RunConfig& config;
  ClaimedNames& claimed;
  ByteString original{};  // the dictionary's original, where it is a converted copy
};

// A free name, or one taken by a file that may be used as it is.
struct FreeName {
  ByteString name;
  bool reused = false;
};

// Whether the file at a name that is taken may be used as it is.
using Reusable = std::function<bool(std::string_view name)>;

// The first of the names that nameAt gives for attempts 0 to 99 that is free (nothing there, not
// even a link that leads nowhere, its folder takes a new file, and none of the taken files), or
// that `reusable` takes as it is (a plain file, not a link, and none of the taken files), claimed
// for --fix; nothing when none is, with why in `why`: every name taken, or a folder that lets no
// file be made or a name too long, which the first name shows already.
std::optional<FreeName> firstFreeName(const std::function<ByteString(unsigned)>& nameAt,
                                      const TakenFiles& taken, NoMend& why,
                                      const Reusable& reusable = {});

// The name of attempt n of a series: the name itself for 0, then with "-2", "-3" and so on
// before its last dot ("dict-2.euc"), or at its end when it has none.
ByteString numberedName(std::string_view name, unsigned attempt);

// The names a converted copy of the dictionary at path may take in the working folder, whichever
// folder the dictionary is in, the first one preferred: "edict.euc" for "edict",
// "dict.converted.euc" for "dict.euc", then "edict-2.euc" and so on. A name that is not
// printable ASCII is not carried over: the copy is then "dictionary.euc".
ByteString convertedName(std::string_view path, unsigned attempt);

// The names an unpacked copy of the dictionary at path may take in the working folder: its name
// without ".gz" ("edict" for "edict.gz"), or with ".unpacked" before its last dot where it has
// none ("dict.unpacked.euc"), then numbered; "dictionary" where it is not printable ASCII.
ByteString unpackedName(std::string_view path, unsigned attempt);

// The names that the old config.dat is kept at when --fix rewrites it: config-old.dat,
// config-old-2.dat, and so on.
ByteString keptSettingsName(unsigned attempt);

// The names of a link, in the working folder, to the file at path, whose name holds spaces: the
// name with a hyphen for each space, or "dictionary.euc" when it is not printable ASCII.
ByteString linkName(std::string_view path, unsigned attempt);

// The names of a list of the lines that a rule keeps: verbs.euc, then verbs-2.euc ...
ByteString listName(std::int32_t selectMode, unsigned attempt);

}  // namespace dictsift

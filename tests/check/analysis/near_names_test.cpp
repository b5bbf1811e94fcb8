#include "check/analysis/near_names.h"

#include <gtest/gtest.h>

#include "support/virtual_folder.h"

namespace dictsift {
namespace {

TEST(NearNames, NamesTheFileOfANearSpelling) {
  support::VirtualFolder folder;
  folder.file("edict", "x").file("EDICT2", "x").file("dict", "x").file("verbs.euc", "x");
  folder.folder("edicts").file("sub/kanjidic", "x").file("my dict", "x").file("\xE8\xBE\x9E", "x");
  struct Case {
    const char* path;
    std::optional<std::string> near;
  };
  for (const Case& c : {
           Case{"edcit", "edict"},               // two letters swapped
           Case{"edicct", "edict"},              // one added
           Case{"edict3", "EDICT2"},             // the case of letters is no slip
           Case{"dcit", "dict"},                 // a name of four: one slip at most
           Case{"dx", std::nullopt},             // two letters: one slip is too many
           Case{"verbs.eu", std::nullopt},       // the output is never the dictionary
           Case{"my_dict", std::nullopt},        // a space would end the token
           Case{"\xE8\xBE\x9F", std::nullopt},   // a name beyond ASCII
           Case{"sub/kanjdic", "sub/kanjidic"},  // in its own folder
           Case{"nothing-near", std::nullopt},
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(nearlyNamed(folder, c.path, {"./verbs.euc"}), c.near);
  }
}

TEST(NearNames, TakesTheLargestFileForTheDictionary) {
  support::VirtualFolder folder;
  EXPECT_EQ(likelyDictionary(folder), std::nullopt);
  folder.file("config.dat", std::string(100, 'x')).file("report.euc", std::string(100, 'x'));
  folder.file("config-old.dat", std::string(100, 'x')).file("small", "x");
  folder.file("edict", std::string(50, 'x')).folder("big");
  EXPECT_EQ(likelyDictionary(folder), "edict");
}

}  // namespace
}  // namespace dictsift

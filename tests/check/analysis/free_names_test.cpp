#include "check/analysis/free_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/virtual_folder.h"

namespace dictsift {
namespace {

TEST(FreeNames, NameTheSeriesOfEachKind) {
  EXPECT_EQ(convertedName("edict", 0), "edict.euc");
  EXPECT_EQ(convertedName("dicts/edict", 1), "edict-2.euc");
  EXPECT_EQ(convertedName("dict.euc", 0), "dict.converted.euc");
  EXPECT_EQ(convertedName("\xBC\xAD\xBD\xF1", 2), "dictionary-3.euc");
  EXPECT_EQ(convertedName("~edict", 0), "dictionary.euc");
  EXPECT_EQ(linkName("my dict.euc", 0), "my-dict.euc");
  EXPECT_EQ(linkName("my dict.euc", 1), "my-dict-2.euc");
  EXPECT_EQ(keptSettingsName(2), "config-old-3.dat");
  EXPECT_EQ(listName(1, 0), "verbs.euc");
  EXPECT_EQ(listName(2, 1), "i-adjectives-2.euc");
  EXPECT_EQ(listName(100, 0), "glosses.euc");
  EXPECT_EQ(listName(-3, 0), "everything.euc");
  EXPECT_EQ(numberedName(".hidden", 1), ".hidden-2");
}

// The first name of a series that nothing stands at, none of the run's files, and none claimed:
// a folder, a file of any kind (one that may not be written too), a link that leads nowhere,
// are all passed over; a folder that takes no file, or a name too long, stops the series.
TEST(FreeNames, TakeTheFirstNameNothingStandsAt) {
  struct Case {
    const char* what;
    support::VirtualFolder folder;
    std::optional<ByteString> name;
    NoMend why = NoMend::None;
  };
  support::VirtualFolder readOnlyFile;
  readOnlyFile.file("edict.euc", "a user's").readOnly("edict.euc");
  std::vector<Case> cases;
  cases.push_back({"nothing there", support::VirtualFolder(), "edict.euc"});
  cases.push_back({"a folder at the first name",
                   std::move(support::VirtualFolder().folder("edict.euc")), "edict-2.euc"});
  cases.push_back({"a file that may not be written", readOnlyFile, "edict-2.euc"});
  cases.push_back({"a link that leads nowhere",
                   std::move(support::VirtualFolder().link("edict.euc", "x")), "edict-2.euc"});
  cases.push_back({"the output's name", support::VirtualFolder(), "edict-2.euc"});
  support::VirtualFolder refusing;
  refusing.readOnly(".");
  cases.push_back({"a folder that takes no file", refusing, std::nullopt, NoMend::FolderRefuses});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunConfig config;
    config.inputPath = "edict";
    config.outputPath = std::string(c.what) == "the output's name" ? "edict.euc" : "out.euc";
    ClaimedNames claimed;
    NoMend why = NoMend::None;
    const std::optional<FreeName> free =
        firstFreeName([](unsigned attempt) { return convertedName("edict", attempt); },
                      {c.folder, config, claimed}, why);
    EXPECT_EQ(free ? std::optional<ByteString>(free->name) : std::nullopt, c.name);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(claimed.size(), c.name ? 1U : 0U);
  }
}

// A name claimed by one mend is not given to another; a name taken by a file that holds what the
// mend would write is used as it is.
TEST(FreeNames, ClaimOneNameAMendAndReuseWhatHoldsIt) {
  support::VirtualFolder folder;
  folder.file("edict.euc", "the very copy");
  RunConfig config;
  config.inputPath = "edict";
  config.outputPath = "out.euc";
  ClaimedNames claimed;
  NoMend why = NoMend::None;
  const TakenFiles taken{folder, config, claimed};
  const auto series = [](unsigned attempt) { return convertedName("edict", attempt); };
  const std::optional<FreeName> reused =
      firstFreeName(series, taken, why,
                    [&](std::string_view at) { return folder.bytesOf(at) == "the very copy"; });
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->name, "edict.euc");
  EXPECT_TRUE(reused->reused);
  const std::optional<FreeName> next = firstFreeName(series, taken, why);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name, "edict-2.euc");
  EXPECT_FALSE(next->reused);

  // The very copy in a file that another user may write is not taken as it is: they could write
  // into the dictionary once config.dat names it.
  support::VirtualFolder shared;
  shared.file("edict.euc", "the very copy").sharedWrite("edict.euc");
  ClaimedNames none;
  const std::optional<FreeName> passed =
      firstFreeName(series, {shared, config, none}, why, [](std::string_view) { return true; });
  ASSERT_TRUE(passed);
  EXPECT_EQ(passed->name, "edict-2.euc");
  EXPECT_FALSE(passed->reused);
}

}  // namespace
}  // namespace dictsift

#include "check/mend/mend.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check/analysis/prediction.h"
#include "support/temp_dir.h"
#include "support/virtual_folder.h"

namespace dictsift {
namespace {

// UTF-16 text of ASCII, little-endian after its mark.
std::string utf16(const std::string& ascii) {
  std::string text = "\xFF\xFE";
  for (const char c : ascii) text += std::string{c, '\0'};
  return text;
}

// A dictionary that changed between the check and --fix is told as it is then: its copy is not
// written, nor config.dat, and the words say why.
TEST(Mend, ASourceChangedSinceTheCheckIsToldAsItIsNow) {
  const std::string settings = "dict.euc out.euc 0 1";
  support::VirtualFolder checked;
  checked.file("config.dat", settings).file("dict.euc", utf16("a /x/\nb /y/\n"));
  const Prediction prediction = predictRun(checked);
  ASSERT_FALSE(prediction.fixPlan.empty());
  ASSERT_EQ(prediction.fixPlan.front().kind, ActionKind::WriteCopy);
  struct Case {
    const char* what;
    std::string now;  // the dictionary as --fix finds it
    Row said;
  };
  for (const Case& c :
       {Case{"a byte too many", utf16("a /x/\n") + "\x0A", Row::NotUtf16Throughout},
        Case{"a character EUC-JP lacks", utf16("a /x/\n").append("\x3D\xD8\x00\xDE\x0A\x00", 6),
             Row::CopyStops}}) {
    SCOPED_TRACE(c.what);
    support::VirtualFolder now;
    now.file("config.dat", settings).file("dict.euc", c.now);
    support::TempDir folder;
    const support::EnteredFolder entered(folder.path());
    const std::vector<FixResult> results = carryOut(prediction, now, openWorkFolder());
    ASSERT_EQ(results.size(), 1U);
    EXPECT_TRUE(results.front().failed());
    EXPECT_EQ(results.front().said.row, c.said);
    EXPECT_TRUE(folder.names().empty());
  }
}

}  // namespace
}  // namespace dictsift

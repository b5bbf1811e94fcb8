/*
 * Checks how the numbers in config.dat become a key field and a selection rule, first through the
 * lookup functions, then through tokenizeSettings, and last against the manual page. The manual
 * test walks the same value tables that the program exposes, so a number or name changed in a
 * table without the manual fails here.
 */
#include "driver/setting_values.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "driver/run_config.h"

namespace dictsift {
namespace {

TEST(SettingValues, NameTheFieldAndTheRule) {
  EXPECT_EQ(keyFieldOf(0), KeyField::Headword);
  EXPECT_EQ(keyFieldOf(1), KeyField::Reading);
  EXPECT_EQ(keyFieldOf(2), KeyField::Gloss);
  // Numbers outside the table, the largest 32-bit value included, give None, and the table lookup
  // gives null for them.
  for (const std::int32_t value : {3, -1, 2147483647}) {
    EXPECT_EQ(keyFieldOf(value), KeyField::None) << value;
    EXPECT_EQ(keyFieldValue(value), nullptr) << value;
  }
  EXPECT_EQ(ruleOf(1), SelectionRule::SelectVerbs);
  EXPECT_EQ(ruleOf(2), SelectionRule::SelectAdjectives);
  EXPECT_EQ(ruleOf(100), SelectionRule::SelectGlossContains);
  // The neighbours of 1, 2 and 100 and their negatives: a rule needs its exact number, and the
  // rest select everything.
  for (const std::int32_t value : {0, 3, 99, 101, -1, -100, 2147483647}) {
    EXPECT_EQ(ruleOf(value), SelectionRule::SelectAll) << value;
  }
}

// The settings as config.dat reads them carry the field and the rule that their numbers name.
TEST(SettingValues, RunConfigResolvesThemOnce) {
  const RunConfig config = tokenizeSettings("in out 1 100 water").config;
  EXPECT_EQ(config.key, KeyField::Reading);
  EXPECT_EQ(config.rule, SelectionRule::SelectGlossContains);
  EXPECT_EQ(config.glossPattern, "water");
  // Mode -1 falls back to SelectAll, so the "water" after it is not taken as a pattern.
  const RunConfig other = tokenizeSettings("in out 7 -1 water").config;
  EXPECT_EQ(other.key, KeyField::None);
  EXPECT_EQ(other.rule, SelectionRule::SelectAll);
  EXPECT_EQ(other.glossPattern, "");
}

std::string manualPage() {
  std::ifstream file(DICTSIFT_SOURCE_DIR "/man/dictsift.1.in", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The paragraph of the manual's SETTINGS FILE that describes an item, as one line, with roff's
// escape for the hyphen taken off.
std::string manualItem(const std::string& manual, const std::string& item) {
  // Searching from the section heading skips an earlier use of the same item name. If the item is
  // absent, start is npos and substr throws, which fails the test.
  const std::size_t section = manual.find(".SH SETTINGS FILE");
  const std::size_t start = manual.find(".I " + item + "\n", section);
  const std::size_t end = manual.find(".TP", start);
  std::string text;
  for (const char c : manual.substr(start, end - start)) {
    if (c == '\\') continue;
    text += c == '\n' ? ' ' : c;
  }
  return text;
}

// dictsift(1) says what each number means, by the names of the table, in its order.
TEST(SettingValues, TheManualListsTheTable) {
  const std::string manual = manualPage();
  const std::string keys = manualItem(manual, "keyfield");
  std::size_t at = 0;
  for (const KeyFieldValue& value : keyFieldValues()) {
    const std::string said = std::to_string(value.value) + " by " + std::string(value.name);
    // Each search starts at the previous match, which enforces the table's order. After one miss,
    // at is npos and the later searches miss too.
    at = keys.find(said, at);
    EXPECT_NE(at, std::string::npos) << said << " in: " << keys;
  }
  const std::string modes = manualItem(manual, "selectmode");
  at = 0;
  for (const SelectModeValue& value : selectModeValues()) {
    // SelectAll stands for every unlisted number, so the manual words it without one.
    const std::string said = value.rule == SelectionRule::SelectAll
                                 ? "any other number " + std::string(value.name)
                                 : std::to_string(value.value) + " " + std::string(value.name);
    at = modes.find(said, at);
    EXPECT_NE(at, std::string::npos) << said << " in: " << modes;
  }
}

}  // namespace
}  // namespace dictsift

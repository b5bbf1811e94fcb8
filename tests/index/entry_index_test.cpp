#include "index/entry_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace dictsift {
namespace {

// The lines of entries inserted as {key, line}, in the order of the selection made of them.
std::vector<std::string> walkOf(const std::vector<std::pair<std::string, std::string>>& items) {
  KeptEntries kept = makeKeptEntries();
  for (std::size_t i = 0; i < items.size(); ++i) {
    keepEntry(kept, items[i].first, items[i].second, i);
  }
  EXPECT_EQ(kept.size, items.size());
  const Selection selection = orderSelection(std::move(kept));
  EXPECT_EQ(selection.entries.size(), items.size());
  std::vector<std::string> lines;
  for (const KeptEntry& entry : selection.entries) lines.emplace_back(entry.line);
  return lines;
}

TEST(EntryIndex, OrdersKeysAsUnsignedBytesShorterFirst) {
  EXPECT_EQ(
      walkOf({{"b", "62"}, {"a", "61 first"}, {"ab", "61 62"}, {"", "empty"}, {"a", "61 second"}}),
      (std::vector<std::string>{"empty", "61 first", "61 second", "61 62", "62"}));
  // Keys that agree in their first 8 bytes are told apart by the rest, a 0x00 byte included.
  EXPECT_EQ(walkOf({{"abcdefgh\xFF", "ff"},
                    {"abcdefgh", "short"},
                    {"abcdefgh\x01", "01"},
                    {std::string("abc\0", 4), "abc nul"},
                    {"abc", "abc"}}),
            (std::vector<std::string>{"abc", "abc nul", "short", "01", "ff"}));
}

// Keys drawn from a few bytes, 0x00 among them, and of lengths around the 8 bytes that the order
// compares at a time, so that many agree for a long stretch or differ only by how they end.
TEST(EntryIndex, OrdersLikeAStableSortOfTheKeys) {
  std::mt19937 random(8);
  const std::string alphabet("\0a\xA4", 3);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < 300; ++i) {
      std::string key(random() % 26, '\0');
      for (char& b : key) b = alphabet[random() % (round % 2 == 0 ? 2 : 3)];
      items.emplace_back(key, std::to_string(i));
    }
    std::vector<std::pair<std::string, std::string>> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> expected;
    expected.reserve(sorted.size());
    for (const auto& [key, name] : sorted) expected.push_back(name);
    EXPECT_EQ(walkOf(items), expected) << "round " << round;
  }
}

TEST(EntryIndex, SortsEucJpByCodeValue) {
  EXPECT_EQ(walkOf({{"\xB4\xC1", "kanji"},
                    {"\xA4\xA4", "hiragana i"},
                    {"\xA5\xA2", "katakana a"},
                    {"zebra", "ascii"},
                    {"\xA4\xA2", "hiragana a"},
                    {"Zebra", "capital"},
                    {"\x7F", "del"}}),
            (std::vector<std::string>{"capital", "ascii", "del", "hiragana a", "hiragana i",
                                      "katakana a", "kanji"}));
}

TEST(EntryIndex, EqualKeysKeepInsertionOrder) {
  EXPECT_EQ(
      walkOf(
          {{"k", "e1"}, {"a", "x"}, {"k", "e2"}, {"z", "y"}, {"k", "e3"}, {"", "c1"}, {"", "c2"}}),
      (std::vector<std::string>{"c1", "c2", "x", "e1", "e2", "e3", "y"}));
}

TEST(EntryIndex, AllEmptyKeysKeepInputOrder) {
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<std::string> expected;
  // More elements than one chunk holds.
  for (int i = 0; i < 40000; ++i) {
    items.emplace_back("", std::to_string((i * 7919) % 40000));
    expected.push_back(items.back().second);
  }
  EXPECT_EQ(walkOf(items), expected);
}

// The store holds copies of its own: of every line, of a key that is a run of its line as a
// view of that copy, and of a key built elsewhere. The caller's bytes may go.
TEST(EntryIndex, KeepsItsOwnCopiesOfLinesAndKeys) {
  KeptEntries kept = makeKeptEntries();
  {
    const std::string line = "head [read] the gloss";
    const std::string built = "built elsewhere";
    keepEntry(kept, std::string_view(line).substr(0, 4), line, 0);
    keepEntry(kept, built, line, 1);
    keepEntry(kept, {}, line, 2);
  }
  const Selection selection = orderSelection(std::move(kept));
  ASSERT_EQ(selection.entries.size(), 3u);
  const std::vector<std::string> keys{"", "built elsewhere", "head"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeptEntry& entry = selection.entries[i];
    EXPECT_EQ(entry.line, "head [read] the gloss") << i;
    EXPECT_EQ(entry.key, keys[i]) << i;
  }
  EXPECT_EQ(selection.entries[2].key.data(), selection.entries[2].line.data())
      << "a key that is a run of its line is a view of the kept line";
}

// Lines that a store expects fit in one block of that size; more take blocks of their own.
TEST(EntryIndex, HoldsTheExpectedBytesInOneBlock) {
  const std::string line(1000, 'x');
  KeptEntries kept = makeKeptEntries(10 * line.size());
  for (std::uint64_t i = 0; i < 10; ++i) keepEntry(kept, {}, line, i);
  EXPECT_EQ(kept.bytes.blocks.size(), 1u);
  keepEntry(kept, {}, line, 10);
  EXPECT_EQ(kept.bytes.blocks.size(), 2u);
  const std::string huge(3 << 20, 'y');
  keepEntry(kept, {}, huge, 11);
  EXPECT_EQ(orderSelection(std::move(kept)).entries.back().line, huge);
}

}  // namespace
}  // namespace dictsift

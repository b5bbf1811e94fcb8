#include "index/entry_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/entry_arena.h"

namespace dictsift {
namespace {

DictionaryEntry entryNamed(const std::string& name) {
  return {ByteString(name), "", "", ""};
}

// The sourceLine of every element, in walk order.
std::vector<std::string> walk(const EntryIndex& index) {
  std::vector<std::string> lines;
  for (const auto& [key, entry] : index) lines.emplace_back(entry.sourceLine);
  return lines;
}

EntryIndex indexOf(const std::vector<std::pair<std::string, std::string>>& keyAndName) {
  EntryIndex index;
  for (const auto& [key, name] : keyAndName) insertEntry(index, ByteString(key), entryNamed(name));
  return index;
}

TEST(EntryIndex, OrdersKeysAsUnsignedBytesShorterFirst) {
  const EntryIndex index =
      indexOf({{"b", "62"}, {"a", "61 first"}, {"ab", "61 62"}, {"", "empty"}, {"a", "61 second"}});
  EXPECT_EQ(walk(index),
            (std::vector<std::string>{"empty", "61 first", "61 second", "61 62", "62"}));
  EXPECT_EQ(index.size(), 5u);
}

TEST(EntryIndex, SortsEucJpByCodeValue) {
  const EntryIndex index = indexOf({{"\xB4\xC1", "kanji"},
                                    {"\xA4\xA4", "hiragana i"},
                                    {"\xA5\xA2", "katakana a"},
                                    {"zebra", "ascii"},
                                    {"\xA4\xA2", "hiragana a"},
                                    {"Zebra", "capital"},
                                    {"\x7F", "del"}});
  EXPECT_EQ(walk(index), (std::vector<std::string>{"capital", "ascii", "del", "hiragana a",
                                                   "hiragana i", "katakana a", "kanji"}));
}

TEST(EntryIndex, EqualKeysKeepInsertionOrder) {
  const EntryIndex index = indexOf(
      {{"k", "e1"}, {"a", "x"}, {"k", "e2"}, {"z", "y"}, {"k", "e3"}, {"", "c1"}, {"", "c2"}});
  EXPECT_EQ(walk(index), (std::vector<std::string>{"c1", "c2", "x", "e1", "e2", "e3", "y"}));
}

TEST(EntryIndex, AllEmptyKeysKeepInputOrder) {
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<std::string> expected;
  for (int i = 0; i < 1000; ++i) {
    items.emplace_back("", std::to_string((i * 7919) % 1000));
    expected.push_back(items.back().second);
  }
  EXPECT_EQ(walk(indexOf(items)), expected);
}

TEST(EntryIndex, CopyIsIndependentOfItsSource) {
  EntryIndex source = indexOf({{"b", "2"}, {"a", "1"}, {"b", "3"}});
  EntryIndex copy = indexOf({{"old", "gone"}});
  copy = source;
  source.clear();
  EXPECT_EQ(walk(copy), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(copy.size(), 3u);
  copy = EntryIndex{};
  EXPECT_EQ(copy.size(), 0u);
}

TEST(EntryIndex, ElementsLiveInTheIndexArenaAndCopiesOutliveIt) {
  for (const std::size_t reserve : {kEntryArenaReserve, std::size_t{0}}) {
    EntryIndex copy;  // default allocator
    {
      EntryArena arena(reserve);
      EntryIndex index(&arena.resource);
      insertEntry(index, ByteString("k"), entryNamed("from the heap, copied in"));
      for (int i = 0; i < 20000; ++i) {
        insertEntry(
            index, ByteString(std::to_string(i % 7)),
            {ByteString("a line long enough to leave the small-string buffer " + std::to_string(i),
                        &arena.resource),
             ByteString(&arena.resource), ByteString(&arena.resource),
             ByteString(&arena.resource)});
      }
      for (const auto& [key, entry] : index) {
        ASSERT_EQ(entry.sourceLine.get_allocator().resource(), &arena.resource);
      }
      copyIndex(index, copy);
      copyIndex(copy, copy);
    }
    ASSERT_EQ(copy.size(), 20001u) << "reserve " << reserve;
    EXPECT_EQ(copy.begin()->second.sourceLine,
              "a line long enough to leave the small-string buffer 0");
    EXPECT_EQ(std::prev(copy.end())->second.sourceLine, "from the heap, copied in");
  }
}

}  // namespace
}  // namespace dictsift

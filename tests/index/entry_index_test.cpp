#include "index/entry_index.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "index/text_store.h"

namespace dictsift {
namespace {

// An index of named entries: each entry's line is its name, kept in the store, and the index
// refers to the store's bytes.
struct NamedIndex {
  TextStore store;
  EntryIndex index;

  void add(const std::string& key, const std::string& name) {
    const std::string_view line = keepText(store, name);
    insertEntry(index, keepText(store, key), {line, {}, {}, {}});
  }
};

// The sourceLine of every element, walked in key order.
std::vector<std::string> walk(const EntryIndex& index) {
  const Selection all = wholeIndex(index);
  EXPECT_EQ(all.refs.size(), index.size);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < all.refs.size(); ++i) {
    lines.emplace_back(selectedAt(all, i).entry.sourceLine);
  }
  return lines;
}

std::vector<std::string> walkOf(const std::vector<std::pair<std::string, std::string>>& items) {
  NamedIndex named;
  for (const auto& [key, name] : items) named.add(key, name);
  return walk(named.index);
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

// Texts of the line come back as views of it; a key or field that is no run of the line comes
// back as the index's own copy, so the caller's may go.
TEST(EntryIndex, KeysAndFieldsComeBackAsInserted) {
  TextStore store;
  const std::string_view line = keepText(store, "head [read] the gloss");
  EntryIndex index;
  {
    const std::string built = "built elsewhere";
    const DictionaryEntry entry{line, line.substr(0, 4), built, line.substr(12)};
    for (const std::string_view key : {entry.headword, entry.reading, entry.gloss,
                                       std::string_view{}, std::string_view(built).substr(6)}) {
      insertEntry(index, key, entry);
    }
  }
  ASSERT_EQ(index.size, 5u);
  const std::vector<std::string> keys{"head", "built elsewhere", "the gloss", "", "elsewhere"};
  for (std::size_t position = 0; position < index.size; ++position) {
    const KeyedEntry got = entryAt(index, position);
    EXPECT_EQ(got.entry, (DictionaryEntry{line, "head", "built elsewhere", "the gloss"}));
    EXPECT_EQ(got.entry.sourceLine.data(), line.data()) << position;
    EXPECT_EQ(got.entry.gloss.data(), line.data() + 12) << position;
    EXPECT_EQ(got.key, keys[position]) << position;
    EXPECT_EQ(keyAt(index, position), keys[position]) << position;
    EXPECT_EQ(lineAt(index, position).data(), line.data()) << position;
  }
}

// Lines of 4 GiB or more, and fields that lie so far into their line, do not fit the 32 bits of
// an element's own offsets: they are kept whole. The bytes are never read, so an inaccessible
// mapping stands in for such a line.
TEST(EntryIndex, KeepsTextsPast4GiB) {
  constexpr std::size_t kBig = (std::size_t{4} << 30) + 100;
  void* mapped = mmap(nullptr, kBig, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) GTEST_SKIP() << "no room for a 4 GiB mapping";
  const std::string_view huge{static_cast<const char*>(mapped), kBig};
  const std::string_view nearEnd = huge.substr(kBig - 10, 5);
  const std::string_view past4GiB = huge.substr(0xFFFFFFF0u, 5);
  const std::vector<KeyedEntry> entries{
      {nearEnd, {huge, huge.substr(0, 3), {}, nearEnd}},            // far too long
      {past4GiB, {huge.substr(0, 0xFFFFFFFFu), {}, past4GiB, {}}},  // too long by one byte
      {{}, {huge.substr(0, 0xFFFFFFFEu), {}, {}, huge.substr(0xFFFFFFFDu, 1)}},  // just fits
  };
  EntryIndex index;
  for (const KeyedEntry& e : entries) insertEntry(index, e.key, e.entry);
  for (std::size_t position = 0; position < entries.size(); ++position) {
    const KeyedEntry got = entryAt(index, position);
    EXPECT_EQ(lineAt(index, position).size(), entries[position].entry.sourceLine.size());
    for (const auto& [a, b] : {std::pair{got.key, entries[position].key},
                               {got.entry.sourceLine, entries[position].entry.sourceLine},
                               {got.entry.headword, entries[position].entry.headword},
                               {got.entry.reading, entries[position].entry.reading},
                               {got.entry.gloss, entries[position].entry.gloss}}) {
      EXPECT_EQ(a.size(), b.size()) << position;
      if (!b.empty()) {
        EXPECT_EQ(a.data(), b.data()) << position;
      }
    }
  }
  munmap(mapped, kBig);
}

TEST(EntryIndex, CopyIsIndependentOfItsSource) {
  NamedIndex source;
  for (const auto& [key, name] :
       std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "1"}, {"b", "3"}}) {
    source.add(key, name);
  }
  NamedIndex old;
  old.add("old", "gone");
  EntryIndex& copy = old.index;
  copyIndex(source.index, copy);
  copyIndex(copy, copy);
  // A key that is no run of its line, in the source's own store, which then goes.
  {
    const std::string key = "c";
    insertEntry(source.index, key, {keepText(source.store, "4"), {}, {}, {}});
  }
  copyIndex(source.index, copy);
  source.index = EntryIndex{};
  insertEntry(source.index, "z", {"added to the source later", {}, {}, {}});
  EXPECT_EQ(walk(copy), (std::vector<std::string>{"1", "2", "3", "4"}));
  copyIndex(EntryIndex{}, copy);
  EXPECT_EQ(copy.size, 0u);
  EXPECT_TRUE(walk(copy).empty());
}

}  // namespace
}  // namespace dictsift

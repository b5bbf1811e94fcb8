#include "index/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dictsift {
namespace {

using namespace std::string_literals;

// The keys sorted, against a stable sort that compares them whole: the positions in order.
std::vector<std::uint64_t> sortedPositions(const std::vector<std::string>& keys) {
  std::vector<KeptEntry> entries;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    entries.push_back({keyChunk(keys[i], 0), keys[i], keys[i], i});
  }
  sortByKey(entries);
  std::vector<std::uint64_t> positions(entries.size());
  std::transform(entries.begin(), entries.end(), positions.begin(),
                 [](const KeptEntry& entry) { return entry.position; });
  return positions;
}

std::vector<std::uint64_t> referencePositions(const std::vector<std::string>& keys) {
  std::vector<std::uint64_t> positions(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) positions[i] = i;
  // std::string_view compares its bytes as unsigned char.
  std::stable_sort(positions.begin(), positions.end(), [&](std::uint64_t a, std::uint64_t b) {
    return std::string_view(keys[a]) < std::string_view(keys[b]);
  });
  return positions;
}

std::string randomBytes(std::mt19937& random, std::size_t size, std::string_view alphabet) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
  return bytes;
}

// The keys that a sort by chunks can get wrong: equal keys, keys that are the start of others,
// 00 bytes against the padding, FF against 7F, long shared beginnings, and sizes across chunks.
TEST(KeySort, OrdersAsAStableSortOfWholeKeys) {
  std::mt19937 random(7);
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string shared = "/(v5k,vt) to " + std::string(40, 'x');
  std::vector<std::vector<std::string>> sets;
  sets.push_back({"b", "a", "", "a", "ab", "a\0"s, "a\0\0"s, "", "\xff", "\x7f", "a"});
  for (const int size : {2, 33, 1000, 20000}) {
    std::vector<std::string> mixed;
    std::vector<std::string> prefixes;
    std::vector<std::string> sharedStart;
    std::vector<std::string> equal(static_cast<std::size_t>(size), "same key");
    for (int i = 0; i < size; ++i) {
      mixed.push_back(randomBytes(random, random() % 20, every));
      prefixes.push_back(std::string(random() % 24, 'a') + (random() % 2 ? "\0"s : ""s));
      sharedStart.push_back(shared + randomBytes(random, random() % 4, "ab\xa4\xa2"));
    }
    sets.push_back(mixed);
    sets.push_back(prefixes);
    sets.push_back(sharedStart);
    sets.push_back(equal);
  }
  std::vector<std::string> ascending(5000);  // sorted already, then reversed
  for (std::size_t i = 0; i < ascending.size(); ++i) ascending[i] = std::to_string(100000 + i);
  sets.push_back(ascending);
  std::reverse(ascending.begin(), ascending.end());
  sets.push_back(ascending);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sortedPositions(sets[i]), referencePositions(sets[i])) << "set " << i;
  }
}

// Many copies of one long key take a pass per chunk over few entries, and stay exact.
TEST(KeySort, LongEqualKeys) {
  const std::string longKey(1 << 20, '\xa4');
  std::vector<std::string> keys(40, longKey);
  keys[17] += "a";
  keys[3].pop_back();
  EXPECT_EQ(sortedPositions(keys), referencePositions(keys));
}

}  // namespace
}  // namespace dictsift

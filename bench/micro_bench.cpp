// Micro-benchmarks of the hot paths: cutting lines into units, parsing a line, keeping lines and
// putting them in key order, and the selection rules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "driver/setting_values.h"
#include "index/entry_index.h"
#include "index/key_sort.h"
#include "index/selection_rules.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// Lines shaped like those of a real dictionary: kanji headword, hiragana reading, English gloss.
std::vector<std::string> sampleLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string headword = "\xB4\xC1\xBB\xFA";
    headword += static_cast<char>(0xB0 + i % 64);
    headword += static_cast<char>(0xA1 + (i / 64) % 90);
    headword += i % 3 == 0 ? "\xA4\xEB" : "\xA4\xA4";
    lines.push_back(headword + " \xA1\xDA\xA4\xAB\xA4\xF3\xA4\xB8\xA4\xEB\xA1\xDB /(v1,vt) to " +
                    "think about something for a while/" + std::to_string(i) + "/");
  }
  return lines;
}

void BM_TakeEucChar(benchmark::State& state) {
  const std::vector<std::string> lines = sampleLines(1000);
  for ([[maybe_unused]] auto _ : state) {
    std::size_t units = 0;
    for (const std::string& line : lines) {
      for (std::size_t position = 0; position < line.size(); ++units) {
        benchmark::DoNotOptimize(takeEucChar(line, position));
      }
    }
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TakeEucChar);

void BM_ParseEntryLine(benchmark::State& state) {
  const std::vector<std::string> lines = sampleLines(1000);
  for ([[maybe_unused]] auto _ : state) {
    ByteString built;
    for (const std::string& line : lines)
      benchmark::DoNotOptimize(parseEntryLine(line, KeyField::Headword, built));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParseEntryLine);

// Parsing and keeping every line, then putting them in key order, by the key field in the
// argument: 0 headword, 1 reading, 2 gloss.
void BM_KeepAndOrder(benchmark::State& state) {
  const std::vector<std::string> lines = sampleLines(100000);
  const KeyField key = keyFieldOf(static_cast<std::int32_t>(state.range(0)));
  for ([[maybe_unused]] auto _ : state) {
    KeptEntries kept = makeKeptEntries();
    ByteString built;
    std::uint64_t position = 0;
    for (const std::string& line : lines) {
      keepEntry(kept, parseEntryLine(line, key, built).key, line, position++);
    }
    benchmark::DoNotOptimize(orderSelection(std::move(kept)).entries.data());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_KeepAndOrder)->Arg(0)->Arg(1)->Arg(2);

// Parsing every line and judging it by the rule of the select mode in the argument.
void BM_JudgeEntry(benchmark::State& state) {
  const std::vector<std::string> lines = sampleLines(100000);
  const SelectionRule rule = ruleOf(static_cast<std::int32_t>(state.range(0)));
  for ([[maybe_unused]] auto _ : state) {
    ByteString built;
    std::size_t kept = 0;
    for (const std::string& line : lines) {
      if (judgeEntry(rule, "while", parseEntryLine(line, KeyField::Headword, built).entry).kept) {
        ++kept;
      }
    }
    benchmark::DoNotOptimize(kept);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_JudgeEntry)->Arg(0)->Arg(1)->Arg(2)->Arg(100);

// Keys to sort: those of a real dictionary by its argument's field (0 headword, 1 reading, 2
// gloss), read from the file that DICTSIFT_BENCH_DICTIONARY names; or made to be hard for a sort
// by chunks: 3 a long shared beginning, 4 keys that are the start of one another, 5 one key
// over and over.
std::vector<std::string> keysToSort(std::int64_t kind) {
  std::vector<std::string> keys;
  if (kind <= 2) {
    const char* path = std::getenv("DICTSIFT_BENCH_DICTIONARY");
    if (path == nullptr) return keys;
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    ByteString built;
    const KeyField key = keyFieldOf(static_cast<std::int32_t>(kind));
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
      end = std::min(text.find('\n', start), text.size());
      keys.emplace_back(
          parseEntryLine(std::string_view(text).substr(start, end - start), key, built).key);
    }
    return keys;
  }
  for (int i = 0; i < 250000; ++i) {
    switch (kind) {
      case 3:
        keys.push_back("/(v5k,vt) to write something down for a while/" +
                       std::to_string(i * 7919 % 250000));
        break;
      case 4:
        keys.emplace_back(static_cast<std::size_t>(i * 7919 % 300), '\xa4');
        break;
      default:
        keys.emplace_back("\xbf\xa9\xa4\xd9\xa4\xeb");
        break;
    }
  }
  return keys;
}

std::vector<KeptEntry> entriesOf(const std::vector<std::string>& keys) {
  std::vector<KeptEntry> entries;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    entries.push_back({keyChunk(keys[i], 0), keys[i], keys[i], i});
  }
  return entries;
}

// The sort by chunks, against std::sort comparing the first chunk and then the rest of the keys
// whole, with the position breaking ties: the sort that came before it.
void BM_SortByKey(benchmark::State& state) {
  const std::vector<std::string> keys = keysToSort(state.range(0));
  if (keys.empty()) state.SkipWithError("DICTSIFT_BENCH_DICTIONARY names no dictionary");
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    std::vector<KeptEntry> entries = entriesOf(keys);
    state.ResumeTiming();
    sortByKey(entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SortByKey)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SortWholeKeys(benchmark::State& state) {
  const std::vector<std::string> keys = keysToSort(state.range(0));
  if (keys.empty()) state.SkipWithError("DICTSIFT_BENCH_DICTIONARY names no dictionary");
  const auto inOrder = [](const KeptEntry& a, const KeptEntry& b) {
    if (a.keyPrefix != b.keyPrefix) return a.keyPrefix < b.keyPrefix;
    const std::size_t same = std::min({a.key.size(), b.key.size(), kChunkBytes});
    const int order = a.key.substr(same).compare(b.key.substr(same));
    return order != 0 ? order < 0 : a.position < b.position;
  };
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    std::vector<KeptEntry> entries = entriesOf(keys);
    state.ResumeTiming();
    std::sort(entries.begin(), entries.end(), inOrder);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SortWholeKeys)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dictsift

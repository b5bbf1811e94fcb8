// Micro-benchmarks of the hot paths: cutting lines into units, parsing a line, keeping lines and
// putting them in key order, and the selection rules.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "driver/setting_values.h"
#include "index/entry_index.h"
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

}  // namespace
}  // namespace dictsift

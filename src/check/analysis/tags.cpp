#include "check/analysis/tags.h"

#include <algorithm>
#include <array>

namespace dictsift {
namespace {

using namespace std::string_view_literals;

constexpr std::array<std::string_view, 8> kOtherVerbCodes{
    "vk"sv, "vn"sv, "vr"sv, "vs-c"sv, "vs-i"sv, "vs-s"sv, "vz"sv, "v-unspec"sv,
};
constexpr std::array<std::string_view, 2> kAdjectiveCodes{"adj-i"sv, "adj-ix"sv};
// How a verb takes an object, and a noun that takes suru.
constexpr std::array<std::string_view, 3> kVerbLikeCodes{"vi"sv, "vt"sv, "vs"sv};
// How a word is used, as the dictionary marks it: the codes that a learner picks words by.
constexpr std::array<std::string_view, 22> kUsageCodes{
    "uk"sv,   "abbr"sv, "arch"sv, "chn"sv,  "col"sv,  "derog"sv, "fam"sv,  "fem"sv,
    "hon"sv,  "hum"sv,  "id"sv,   "joc"sv,  "male"sv, "obs"sv,   "obsc"sv, "on-mim"sv,
    "poet"sv, "pol"sv,  "rare"sv, "sens"sv, "sl"sv,   "vulg"sv,
};

template <std::size_t n>
bool holds(const std::array<std::string_view, n>& codes, std::string_view code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool isVerbCode(std::string_view code) {
  if (code.size() >= 2 && code[0] == 'v' && code[1] >= '0' && code[1] <= '9') return true;
  return holds(kOtherVerbCodes, code);
}

bool isAdjectiveCode(std::string_view code) {
  return holds(kAdjectiveCodes, code);
}

bool isKnownCode(std::string_view code) {
  return isVerbCode(code) || isAdjectiveCode(code) || holds(kVerbLikeCodes, code) ||
         holds(kUsageCodes, code);
}

bool isCommonEntry(const DictionaryEntry& entry) {
  // The marker's bytes are ASCII, which no character of two or three bytes holds.
  if (entry.headword.find("(P)") != std::string_view::npos ||
      entry.reading.find("(P)") != std::string_view::npos) {
    return true;
  }
  for (std::string_view gloss = entry.gloss;;) {
    const std::size_t slash = gloss.find('/');
    if (isCommonMark(gloss.substr(0, slash))) return true;
    if (slash == std::string_view::npos) return false;
    gloss.remove_prefix(slash + 1);
  }
}

}  // namespace dictsift

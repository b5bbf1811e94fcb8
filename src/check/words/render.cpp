#include "check/words/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "check/text/text_code.h"
#include "io/file.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

bool isPrintableAscii(unsigned char b) {
  return b >= 0x20 && b <= 0x7E;
}

void appendEscaped(std::string& text, unsigned char b, char quote) {
  if (b == '\t') {
    text += "\\t";
  } else if (b == '\r') {
    text += "\\r";
  } else if (b == '\n') {
    text += "\\n";
  } else if (quote != '\0' && (b == '\\' || b == static_cast<unsigned char>(quote))) {
    text += '\\';
    text += static_cast<char>(b);
  } else if (isPrintableAscii(b)) {
    text += static_cast<char>(b);
  } else {
    text += "\\x";
    text += hexDigits(b, 2, true);
  }
}

// The length of the EUC-JP character of two or three bytes that begins at p, or 0 when none
// does.
std::size_t eucJpCharAt(std::string_view bytes, std::size_t p) {
  return byteAt(bytes, p) >= 0x80 ? eucJpCharLength(bytes, p) : 0;
}

// The length of the run of EUC-JP characters of two or three bytes that begins at p.
std::size_t eucJpRunAt(std::string_view bytes, std::size_t p) {
  std::size_t end = p;
  for (std::size_t length = eucJpCharAt(bytes, end); length > 0; length = eucJpCharAt(bytes, end)) {
    end += length;
  }
  return end - p;
}

// The characters of a run of EUC-JP, one by one, each converted once however often it comes, so
// that a run with characters that have no UTF-8 form costs no more than its length: those are
// shown as their bytes.
void appendCharacters(std::string& text, std::string_view run, char quote) {
  std::unordered_map<std::uint32_t, std::optional<std::string>> converted;
  for (std::size_t p = 0; p < run.size();) {
    const std::size_t length = eucJpCharAt(run, p);
    const std::string_view character = run.substr(p, length);
    std::uint32_t code = 0;
    for (const char c : character) code = (code << 8) | static_cast<unsigned char>(c);
    auto known = converted.find(code);
    if (known == converted.end()) {
      known =
          converted.emplace(code, convertText(character, TextCode::EucJp, TextCode::Utf8)).first;
    }
    if (known->second) {
      text += *known->second;
    } else {
      for (const char c : character) appendEscaped(text, static_cast<unsigned char>(c), quote);
    }
    p += length;
  }
}

std::string bytesText(std::string_view bytes, char quote, bool asCharacters) {
  std::string text;
  if (quote != '\0') text += quote;
  // A byte order mark is shown as the bytes it is, whatever they would read as.
  const std::size_t mark = encodingMark(bytes) == EncodingMark::Utf8ByteOrderMark ? 3 : 0;
  for (std::size_t p = 0; p < mark; ++p) appendEscaped(text, byteAt(bytes, p), quote);
  for (std::size_t p = mark; p < bytes.size();) {
    // A run of characters is converted at once, or, when one of them has no UTF-8 form, one by
    // one.
    const std::size_t run = asCharacters ? eucJpRunAt(bytes, p) : 0;
    if (run > 0) {
      const std::string_view characters = bytes.substr(p, run);
      if (!appendConverted(characters, TextCode::EucJp, TextCode::Utf8, text)) {
        appendCharacters(text, characters, quote);
      }
      p += run;
      continue;
    }
    appendEscaped(text, byteAt(bytes, p), quote);
    ++p;
  }
  if (quote != '\0') text += quote;
  return text;
}

// The characters that a terminal shows as nothing, or that change how what follows shows: the C1
// controls, those that Unicode has show nothing by default (soft hyphens, joiners, fillers,
// variation selectors, tags, the byte order mark), direction marks and overrides, the line and
// paragraph separators, and those for private use, which show as nothing known.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 21> kUnshownCharacters{{
    {0x80, 0x9F},       {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xE000, 0xF8FF},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
    {0x2800, 0x2800},
}};

// Whether the UTF-8 character is one that a terminal shows as it is, and that shows, so that two
// names that look alike are alike.
bool isShownCharacter(const Utf8Character& character) {
  if (character.length < 2) return false;
  const std::uint32_t code = character.codePoint;
  return std::none_of(
      kUnshownCharacters.begin(), kUnshownCharacters.end(),
      [code](const auto& range) { return code >= range.first && code <= range.second; });
}

// The UTF-8 character at p where a UTF-8 display shows it, and none elsewhere.
Utf8Character shownCharacterAt(std::string_view bytes, std::size_t p, const Display& display) {
  if (!display.utf8) return {};
  const Utf8Character character = utf8CharacterAt(bytes, p);
  return isShownCharacter(character) ? character : Utf8Character{};
}

// bytes as show shows them, or their first kShownTokenBytes so and " ... (N bytes)".
std::string clipped(std::string_view bytes,
                    const std::function<std::string(std::string_view)>& show) {
  if (bytes.size() <= kShownTokenBytes) return show(bytes);
  return show(bytes.substr(0, kShownTokenBytes)) + " ... (" + groupedCount(bytes.size()) +
         " bytes)";
}

// The pattern of config.dat: EUC-JP text as shownText shows it, or, when it is UTF-8 text, as the
// UTF-8 it is.
std::string patternText(std::string_view pattern, char quote, const Display& display) {
  return textKind(pattern) == TextKind::Utf8 ? nameText(pattern, quote, display)
                                             : shownText(pattern, quote, display);
}

// A UTF-8 character by its code point, and as itself where the display shows it: "𠮟 (U+20B9F)".
std::string characterText(std::string_view character, const Display& display) {
  const std::string point = "U+" + hexDigits(utf8CharacterAt(character, 0).codePoint, 4, true);
  return shownCharacterAt(character, 0, display).length == character.size()
             ? std::string(character) + " (" + point + ")"
             : point;
}

// Items in a sentence: "a", "a and b", "a, b and c", with `last` before the last one and ", "
// between the others.
std::string listed(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : ", ";
    text += items[i];
  }
  return text;
}

// bytes as one word of a POSIX shell: as they are when that is safe, in single quotes otherwise.
std::string shellWord(std::string_view bytes) {
  const auto safe = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./,+=:@%").find(c) != std::string_view::npos;
  };
  if (!bytes.empty() && !bytes.starts_with('-') && std::all_of(bytes.begin(), bytes.end(), safe)) {
    return std::string(bytes);
  }
  // In single quotes every byte stands for itself but the quote, which closes them.
  std::string word = "'";
  for (const char c : bytes) word += c == '\'' ? "'\\''"s : std::string(1, c);
  return word + "'";
}

// A folder's name as one word of the shell at hand, that no program takes for an option; nothing
// for a name that does not copy from the display as it is, or that the Windows command prompt
// would change (a '%' it expands, a '"').
std::optional<std::string> folderWord(std::string_view name, const Display& display) {
  if (name.empty() || !showsAsItIs(name, display)) return std::nullopt;
  if (!display.posixShell) {
    if (!dictsift::isPrintableAscii(name) || name.find_first_of("\"%") != std::string_view::npos) {
      return std::nullopt;
    }
    return "\"" + std::string(name) + "\"";
  }
  return shellWord(name.starts_with('-') ? "./" + std::string(name) : std::string(name));
}

const std::vector<Said>& saidsOf(const FactValue& value) {
  static const std::vector<Said> kNone;
  const auto* list = std::get_if<std::vector<Said>>(&value);
  return list != nullptr ? *list : kNone;
}

std::int64_t numberOf(const FactValue& value) {
  const auto* number = std::get_if<std::int64_t>(&value);
  return number != nullptr ? *number : 0;
}

std::string_view bytesOf(const FactValue& value) {
  const auto* bytes = std::get_if<ByteString>(&value);
  return bytes != nullptr ? std::string_view(*bytes) : std::string_view();
}

std::string renderedList(const FactValue& value, std::string_view last, std::string_view between,
                         const Display& display) {
  std::vector<std::string> items;
  for (const Said& said : saidsOf(value)) items.push_back(rendered(said, display));
  if (between == last) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : std::string(between)) + item;
    return text;
  }
  return listed(items, last);
}

// A fact as the display shows it.
std::string shownFact(const GivenFact& given, const Display& display) {
  const FactValue& value = given.value;
  const std::string_view bytes = bytesOf(value);
  switch (shownAs(given.fact)) {
    case Shown::Path:
      return pathText(bytes, display);
    case Shown::RunPath:
      if (isFileName(bytes)) return pathText(bytes, display);
      return clipped(bytes, [&](std::string_view shown) { return nameText(shown, '"', display); });
    case Shown::Name:
      return clipped(bytes, [&](std::string_view shown) { return nameText(shown, '\'', display); });
    case Shown::QuotedName:
      return clipped(bytes, [&](std::string_view shown) { return nameText(shown, '"', display); });
    case Shown::Text:
      return shownText(bytes, '\0', display);
    case Shown::QuotedText:
      return shownText(bytes, '"', display);
    case Shown::Pattern:
      return clipped(bytes,
                     [&](std::string_view shown) { return patternText(shown, '\'', display); });
    case Shown::QuotedPattern:
      return clipped(bytes,
                     [&](std::string_view shown) { return patternText(shown, '"', display); });
    case Shown::Escaped:
      return escapedBytes(bytes, '\'');
    case Shown::Hex:
      return clipped(bytes, [](std::string_view shown) { return hexBytes(shown); });
    case Shown::Character:
      return characterText(bytes, display);
    case Shown::Plain:
      return std::string(bytes);
    case Shown::Count:
      return groupedCount(static_cast<std::uint64_t>(numberOf(value)));
    case Shown::Lines:
      return groupedCount(static_cast<std::uint64_t>(numberOf(value))) +
             (numberOf(value) == 1 ? " line" : " lines");
    case Shown::Number:
      return std::to_string(numberOf(value));
    case Shown::Error:
      return std::strerror(static_cast<int>(numberOf(value)));
    case Shown::Brackets: {
      const std::string_view left = kLeftLenticularBracket.view();
      const std::string_view right = kRightLenticularBracket.view();
      if (display.utf8) return shownText(std::string(left) + std::string(right), '\0', display);
      return rendered(Said(Row::LenticularBytes).with(Fact::hex, left).with(Fact::second, right),
                      display);
    }
    case Shown::Command:
      return commandText(bytes, display).value_or("it");
    case Shown::Said:
      return saidsOf(value).empty() ? "" : rendered(saidsOf(value).front(), display);
    case Shown::And:
      return renderedList(value, " and ", ", ", display);
    case Shown::CommaAnd:
      return renderedList(value, ", and ", ", ", display);
    case Shown::Or:
      return renderedList(value, " or ", ", ", display);
    case Shown::Comma:
      return renderedList(value, ", ", ", ", display);
    case Shown::Semicolons:
      return renderedList(value, "; ", "; ", display);
  }
  return {};
}

const GivenFact* givenFact(const Said& said, Fact fact) {
  const auto found = std::find_if(said.facts.begin(), said.facts.end(),
                                  [&](const GivenFact& given) { return given.fact == fact; });
  return found == said.facts.end() ? nullptr : &*found;
}

}  // namespace

std::string rendered(const Said& said, const Display& display) {
  const std::string_view row = rowText(said.row, !display.posixShell);
  std::string text;
  for (std::size_t at = 0; at < row.size();) {
    const std::size_t open = row.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : row.find('}', open);
    if (close == std::string_view::npos) {
      text.append(row.substr(at));
      break;
    }
    text.append(row.substr(at, open - at));
    const std::string_view inBraces = row.substr(open + 1, close - open - 1);
    const std::size_t colon = inBraces.find(':');
    const std::optional<Fact> fact = factNamed(inBraces.substr(0, colon));
    const GivenFact* given = fact ? givenFact(said, *fact) : nullptr;
    if (given == nullptr) {
      text.append(row.substr(open, close - open + 1));
    } else if (colon == std::string_view::npos) {
      text.append(shownFact(*given, display));
    } else {
      // {fact:one|other}: the first where the fact counts one, the second otherwise.
      const std::string_view forms = inBraces.substr(colon + 1);
      const std::size_t bar = forms.find('|');
      text.append(numberOf(given->value) == 1 ? forms.substr(0, bar) : forms.substr(bar + 1));
    }
    at = close + 1;
  }
  return text;
}

std::string renderedLines(const Said& said, const Display& display, std::string_view first,
                          std::string_view rest) {
  return wrapped(rendered(said, display), first, rest);
}

std::optional<std::string> commandText(std::string_view options, const Display& display) {
  std::string command = "dictsift-check " + std::string(options);
  if (display.commandFolder.empty()) return command;
  const std::optional<std::string> folder = folderWord(display.commandFolder, display);
  if (!folder) return std::nullopt;
  return command + " " + *folder;
}

std::string shownText(std::string_view bytes, char quote, const Display& display) {
  return bytesText(bytes, quote, display.utf8);
}

std::string escapedBytes(std::string_view bytes, char quote) {
  return bytesText(bytes, quote, false);
}

bool showsAsItIs(std::string_view bytes, const Display& display) {
  for (std::size_t p = 0; p < bytes.size();) {
    const Utf8Character character = shownCharacterAt(bytes, p, display);
    if (character.length > 0) {
      p += character.length;
    } else if (isPrintableAscii(byteAt(bytes, p))) {
      ++p;
    } else {
      return false;
    }
  }
  return true;
}

std::string nameText(std::string_view bytes, char quote, const Display& display) {
  std::string text;
  if (quote != '\0') text += quote;
  for (std::size_t p = 0; p < bytes.size();) {
    const Utf8Character character = shownCharacterAt(bytes, p, display);
    if (character.length > 0) {
      text += bytes.substr(p, character.length);
      p += character.length;
    } else if (!display.posixShell && bytes[p] == '\\') {
      // A Windows path is shown as it is written: its backslashes separate its folders.
      text += '\\';
      ++p;
    } else {
      appendEscaped(text, byteAt(bytes, p), quote);
      ++p;
    }
  }
  if (quote != '\0') text += quote;
  return text;
}

bool isPrintableAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return isPrintableAscii(static_cast<unsigned char>(c)); });
}

std::string pathText(std::string_view path, const Display& display) {
  if (path.empty()) return "\"\"";
  return clipped(path, [&](std::string_view shown) { return nameText(shown, '\0', display); });
}

std::string hexDigits(std::uint64_t value, std::size_t fewest, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  for (std::uint64_t rest = value; rest != 0 || text.size() < fewest; rest >>= 4) {
    text.insert(text.begin(), digits[rest & 0xFU]);
  }
  return text;
}

std::string hexBytes(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (!text.empty()) text += ' ';
    text += hexDigits(static_cast<unsigned char>(c), 2, false);
  }
  return text;
}

std::string groupedCount(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::size_t columnsOf(std::string_view word) {
  std::size_t columns = 0;
  for (const char c : word) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80 || b >= 0xC0) ++columns;
    if (b >= 0xE1) ++columns;
  }
  return columns;
}

std::string wrapped(std::string_view text, std::string_view first, std::string_view rest) {
  std::string result(first);
  std::size_t column = first.size();
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    if (!lineStart && column + 1 + columnsOf(word) > kLineWidth) {
      result += '\n';
      result += rest;
      column = rest.size();
      lineStart = true;
    }
    if (!lineStart) {
      result += ' ';
      ++column;
    }
    result += word;
    column += columnsOf(word);
    lineStart = false;
  }
  return result + "\n";
}

}  // namespace dictsift

#include "check/commands.h"

#include "parse/euc_char.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// Bytes as sed writes them in a replacement: \xHH each, so that the command is plain ASCII.
std::string sedBytes(std::string_view bytes) {
  constexpr const char* kHex = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    escaped += "\\x";
    escaped += kHex[b >> 4];
    escaped += kHex[b & 0x0F];
  }
  return escaped;
}

// The sed expression that turns a reading written as [READING] after the first field and one
// space into one in the lenticular brackets that the parser reads, run in the C locale so that
// sed takes every byte as it is.
std::string bracketsToLenticular() {
  return "s/^\\([^ ]*\\) \\[\\([^]]*\\)\\]/\\1 " + sedBytes(kLeftLenticularBracket.view()) + "\\2" +
         sedBytes(kRightLenticularBracket.view()) + "/";
}

const char* iconvName(SourceEncoding from) {
  return from == SourceEncoding::Utf16 ? "UTF-16" : "UTF-8";
}

}  // namespace

std::string shellWord(std::string_view bytes) {
  const auto safe = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./,+=:@%").find(c) != std::string_view::npos;
  };
  bool plain = !bytes.empty() && !bytes.starts_with('-');
  for (const char c : bytes) plain = plain && safe(c);
  if (plain) return std::string(bytes);
  // In single quotes every byte stands for itself but the quote, which closes them.
  std::string word = "'";
  for (const char c : bytes) word += c == '\'' ? "'\\''"s : std::string(1, c);
  return word + "'";
}

std::string conversionCommand(const Conversion& conversion) {
  const std::string file = shellWord(conversion.source);
  const std::string out = shellWord(conversion.copy.name);
  const std::string sed = "LC_ALL=C sed '" + bracketsToLenticular() + "' ";
  // tail leaves out the byte order mark, the file's first three bytes, and hands on the rest.
  const bool dropMark = conversion.copy.dropMark;
  const std::string lead = dropMark ? "tail -c +4 " + file + " | " : "";
  const std::string input = dropMark ? "" : file + " ";
  if (conversion.from == SourceEncoding::EucJp) return lead + sed + input + "> " + out;
  // The converted text goes to a part file first: when a character has no EUC-JP form, iconv
  // says so and fails, and the chain stops before the copy is written.
  const std::string part = shellWord(conversion.copy.name + ".part");
  const std::string iconv =
      lead + "iconv -f " + iconvName(conversion.from) + " -t EUC-JP " + input + "> " + part;
  if (!conversion.brackets) return iconv + " && mv " + part + " " + out;
  return iconv + " && " + sed + part + " > " + out + " && rm " + part;
}

std::string nameWithoutSpaces(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

std::string linkCommand(std::string_view path) {
  return "ln -s " + shellWord(path) + " " + shellWord(nameWithoutSpaces(path));
}

std::string settingsLine(std::string_view inputPath, const RunConfig& config) {
  std::string line = std::string(inputPath) + " " + std::string(config.outputPath) + " " +
                     std::to_string(config.keyField) + " " + std::to_string(config.selectMode);
  if (config.rule == SelectionRule::SelectGlossContains) line += " " + config.glossPattern;
  return line;
}

}  // namespace dictsift

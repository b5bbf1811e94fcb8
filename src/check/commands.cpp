#include "check/commands.h"

#include <vector>

#include "check/system/path_judgement.h"
#include "check/system/text_code.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

constexpr const char* kHex = "0123456789ABCDEF";

// Bytes as sed writes them in an expression: \xHH each, so that the command is plain ASCII.
std::string sedBytes(std::string_view bytes) {
  std::string escaped;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    escaped += "\\x";
    escaped += kHex[b >> 4];
    escaped += kHex[b & 0x0F];
  }
  return escaped;
}

// Bytes as printf's format writes them: printable ASCII as it is but for the quote, the backslash
// and the percent sign, every other byte as an octal escape; a '-' that begins them too, so that
// printf cannot take its format for an option.
std::string printfBytes(std::string_view bytes) {
  std::string escaped;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const bool first = escaped.empty();
    if (b >= 0x20 && b <= 0x7E && c != '\'' && c != '\\' && c != '%' && !(first && c == '-')) {
      escaped += c;
      continue;
    }
    escaped += '\\';
    escaped += static_cast<char>('0' + (b >> 6));
    escaped += static_cast<char>('0' + ((b >> 3) & 7));
    escaped += static_cast<char>('0' + (b & 7));
  }
  return escaped;
}

// The sed expression that puts a reading written as [READING] after the first field and one space
// into the lenticular brackets that the parser reads, in the encoding of the text, and the one
// that drops the UTF-8 byte order mark; run in the C locale, so that sed takes every byte as it
// is.
std::string sedExpression(bool brackets, bool dropMark, SourceEncoding text) {
  std::string expression;
  if (dropMark) expression = "1s/^" + sedBytes("\xEF\xBB\xBF") + "//";
  if (brackets) {
    std::string left(kLeftLenticularBracket.view());
    std::string right(kRightLenticularBracket.view());
    if (text == SourceEncoding::Utf8) {
      left = convertText(left, TextCode::EucJp, TextCode::Utf8).value_or(left);
      right = convertText(right, TextCode::EucJp, TextCode::Utf8).value_or(right);
    }
    if (!expression.empty()) expression += ";";
    expression +=
        "s/^\\([^ ]*\\) \\[\\([^]]*\\)\\]/\\1 " + sedBytes(left) + "\\2" + sedBytes(right) + "/";
  }
  return expression;
}

const char* iconvName(SourceEncoding from) {
  return from == SourceEncoding::Utf16 ? "UTF-16" : "UTF-8";
}

// The steps, run once each of the names they write is created anew: the shell's noclobber
// refuses a name that something took after the check, and the chain then stops without touching
// it. When a step fails, the chain removes what it created, and fails.
std::string chain(const std::string& steps, const std::vector<std::string>& written) {
  std::string text;
  std::string created;
  for (const std::string& name : written) {
    const std::string claim = "(set -C; : > " + name + ")";
    if (created.empty()) {
      text = claim;
    } else {
      text.append(" && { ").append(claim).append(" || { rm -f -- ").append(created);
      text += "; false; }; }";
      created += ' ';
    }
    created += name;
  }
  return text + " && { " + steps + " || { rm -f -- " + created + "; false; }; }";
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

std::optional<std::string> commandWord(std::string_view name, const Display& display) {
  if (name.empty() || name.ends_with('\n')) return std::nullopt;
  const std::string path = name.starts_with('-') ? "./" + std::string(name) : std::string(name);
  if (showsAsItIs(path, display)) return shellWord(path);
  return "\"$(printf '" + printfBytes(path) + "')\"";
}

std::optional<std::string> conversionCommand(const Conversion& conversion, const Display& display) {
  const std::optional<std::string> source = commandWord(conversion.source, display);
  const std::optional<std::string> copy = commandWord(conversion.copy, display);
  const std::optional<std::string> part = commandWord(conversion.part, display);
  if (!source || !copy) return std::nullopt;
  const std::string sed = sedExpression(conversion.brackets, conversion.dropMark, conversion.from);
  if (conversion.from == SourceEncoding::EucJp) {
    return chain("LC_ALL=C sed '" + sed + "' -- " + *source + " > " + *copy, {*copy});
  }
  const std::string iconv = "iconv -f "s + iconvName(conversion.from) + " -t EUC-JP -- ";
  // A copy that takes its source's place is written at the part first.
  if (conversion.copy == conversion.source) {
    if (!part) return std::nullopt;
    return chain(iconv + *source + " > " + *part + " && mv -- " + *part + " " + *copy, {*part});
  }
  if (sed.empty()) return chain(iconv + *source + " > " + *copy, {*copy});
  // sed first, on the UTF-8 text, then iconv: each step's failure stops the chain, as a pipe
  // would not.
  if (!part) return std::nullopt;
  return chain("LC_ALL=C sed '" + sed + "' -- " + *source + " > " + *part + " && " + iconv + *part +
                   " > " + *copy + " && rm -- " + *part,
               {*part, *copy});
}

std::optional<std::string> linkCommand(std::string_view path, std::string_view link,
                                       const Display& display) {
  const std::optional<std::string> target = commandWord(path, display);
  const std::optional<std::string> name = commandWord(link, display);
  if (!target || !name) return std::nullopt;
  return "ln -s -- " + *target + " " + *name;
}

std::optional<std::string> promptWord(std::string_view name) {
  if (name.empty() || !isPrintableAscii(name) || name.find_first_of("\"%") != std::string::npos) {
    return std::nullopt;
  }
  return "\"" + std::string(name) + "\"";
}

std::optional<std::string> copyCommand(std::string_view path, std::string_view copy,
                                       const Display& display) {
  const std::optional<std::string> source = promptWord(path);
  const std::optional<std::string> name = promptWord(copy);
  if (!source || !name) return std::nullopt;
  const std::string command = "copy " + *source + " " + *name;
  if (display.commandFolder.empty()) return command;
  const std::optional<std::string> folder = promptWord(display.commandFolder);
  if (!folder) return std::nullopt;
  return "pushd " + *folder + " && (" + command + " & popd)";
}

std::optional<std::string> promptSettingsCommand(std::string_view line, const Display& display) {
  if (line.empty() || !isPrintableAscii(line) ||
      line.find_first_of("&|<>^%\"") != std::string_view::npos || line.starts_with('/')) {
    return std::nullopt;
  }
  const std::string_view first = line.substr(0, line.find(' '));
  if (sameIgnoringAsciiCase(first, "on") || sameIgnoringAsciiCase(first, "off"))
    return std::nullopt;
  std::string target = "config.dat";
  if (!display.commandFolder.empty()) {
    const std::optional<std::string> inFolder =
        promptWord(display.commandFolder + "\\" + std::string(kConfigFileName));
    if (!inFolder) return std::nullopt;
    target = *inFolder;
  }
  return "> " + target + " echo " + std::string(line);
}

std::string settingsCommand(const NewSettings& settings) {
  const std::string part = shellWord(settings.part);
  return chain("printf '" + printfBytes(settingsLine(settings.config) + "\n") + "' > " + part +
                   " && mv -- " + part + " config.dat",
               {part});
}

std::optional<std::string> checkCommand(const std::string& options, const Display& display) {
  std::string command = "dictsift-check " + options;
  if (display.commandFolder.empty()) return command;
  const std::string_view folder = display.commandFolder;
  if (!display.posixShell) {
    const std::optional<std::string> word = promptWord(folder);
    if (!word) return std::nullopt;
    return command + " " + *word;
  }
  const std::optional<std::string> word = commandWord(folder, display);
  if (!word) return std::nullopt;
  return command + " " + *word;
}

std::optional<std::string> whyInUtf8Command(std::string_view word, const Display& display) {
  // The shell drops the line feeds that end what a command substitution prints.
  if (word.ends_with('\n')) return std::nullopt;
  const std::optional<std::string> command =
      checkCommand("--why \"$(printf '" + printfBytes(word) + "')\"", display);
  if (!command) return std::nullopt;
  return "LC_ALL=C.UTF-8 " + *command;
}

std::optional<std::string> inFolder(const std::string& command, const Display& display) {
  if (display.commandFolder.empty()) return command;
  const std::optional<std::string> folder = commandWord(display.commandFolder, display);
  if (!folder) return std::nullopt;
  return "(cd -- " + *folder + " && " + command + ")";
}

}  // namespace dictsift

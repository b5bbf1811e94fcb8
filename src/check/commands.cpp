#include "check/commands.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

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

std::optional<std::string> promptWord(std::string_view name) {
  if (name.empty() || !isPrintableAscii(name) || name.find_first_of("\"%") != std::string::npos) {
    return std::nullopt;
  }
  return "\"" + std::string(name) + "\"";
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

}  // namespace dictsift

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dictsift::support {

// The words of a command line as a POSIX shell splits them at white space outside quotes, each
// with its quotes taken off (nothing else is expanded): what a program gets as its arguments,
// near enough to tell whether one begins with '-'.
inline std::vector<std::string> shellWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = '\0';
  for (const char c : command) {
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      } else {
        word += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\'' || c == '"') {
      quote = c;
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Whether every word of a command that begins with '-' is one of the command's own options
// (iconv's -f and -t, rm's -f, ln's -s, the shell's -C, and --), so that no name in it is read
// as an option.
inline bool readsNoNameAsOption(std::string_view command) {
  for (const std::string& word : shellWords(command)) {
    if (word.starts_with('-') && word != "-f" && word != "-t" && word != "-s" && word != "-C;" &&
        word != "--") {
      return false;
    }
  }
  return true;
}

}  // namespace dictsift::support

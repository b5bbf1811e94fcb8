#include "e2e/check_e2e.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "support/files.h"
#include "support/raw_control.h"

namespace dictsift::e2e {

// Every entry under dir, links not followed.
Snapshot snapshot(const fs::path& dir) {
  Snapshot entries;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    struct stat status {};
    if (lstat(item.path().c_str(), &status) != 0) continue;
    EntryState state;
    state.mode = status.st_mode;
    state.modifiedNs = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    if (S_ISLNK(status.st_mode)) {
      state.kind = 'l';
      state.content = fs::read_symlink(item.path()).string();
    } else if (S_ISREG(status.st_mode)) {
      state.kind = 'f';
      state.content = support::readFile(item.path()).value_or("<unreadable>");
    } else if (S_ISDIR(status.st_mode)) {
      state.kind = 'd';
    }
    entries[item.path().lexically_relative(dir).string()] = state;
  }
  return entries;
}

// The names whose entries differ, folders left out: a folder changes with what is made in it.
std::set<std::string> changedFiles(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const Snapshot* side : {&before, &after}) {
    for (const auto& [name, state] : *side) {
      const auto other = (side == &before ? after : before).find(name);
      const bool differs =
          other == (side == &before ? after : before).end() || !(other->second == state);
      if (differs && state.kind != 'd') changed.insert(name);
    }
  }
  return changed;
}

// Text with its wrapped lines joined: a line break and the indent after it read as one space.
std::string unwrapped(const std::string& text) {
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      joined += text[i];
      continue;
    }
    std::size_t next = i + 1;
    while (next < text.size() && text[next] == ' ') ++next;
    joined += next > i + 1 ? ' ' : '\n';
    i = next - 1;
  }
  return joined;
}

// The number after the first label in text.
std::optional<std::uint64_t> numberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::stoull(text.substr(at + label.size()));
}

// The file that a line of the Files section names as changed, relative to dir; empty when the
// file is not changed or lies outside dir.
std::string changedFileOf(const std::string& line, const fs::path& dir) {
  const std::size_t colon = line.find(": ");
  if (line.size() < 14 || colon == std::string::npos) return "";
  std::string path = line.substr(14, colon - 14);
  const std::string fate = line.substr(colon + 2);
  if (!fate.starts_with("created") && !fate.starts_with("emptied") &&
      !fate.starts_with("replaced")) {
    return "";
  }
  if (const std::size_t at = fate.find("(at "); at != std::string::npos) {
    path = fate.substr(at + 4, fate.find(',', at) - at - 4);
  }
  const fs::path place = fs::weakly_canonical(dir / path);
  const fs::path relative = place.lexically_relative(fs::weakly_canonical(dir));
  return relative.empty() || relative.string().starts_with("..") ? "" : relative.string();
}

CheckAnswer answerOf(const support::ToolRun& run, const fs::path& dir) {
  CheckAnswer answer{
      run, {}, numberAfter(run.out, "Lines In: "), numberAfter(run.out, "Lines Out: "), {}};
  std::istringstream lines(run.out.substr(run.out.find("Files, in the order")));
  std::string line;
  std::getline(lines, line);
  bool replaced = false;
  while (std::getline(lines, line) && line.starts_with("  ")) {
    if (std::string name = changedFileOf(line, dir); !name.empty()) answer.changes.insert(name);
    if (line.starts_with("  output") && (line.find(": created, then") != std::string::npos ||
                                         line.find(": emptied, then") != std::string::npos)) {
      answer.output = changedFileOf(line, dir);
    }
    replaced = replaced || line.find("replaced") != std::string::npos;
  }
  if (replaced) answer.output.clear();
  return answer;
}

void setUpFolder(const support::TempDir& folder, const support::CheckCase& c) {
  folder.write("dictionary.euc", support::exampleDictionary());
  if (c.config) folder.write("config.dat", *c.config);
  for (const support::Made& made : c.made) {
    const fs::path path = folder / made.path;
    switch (made.kind) {
      case support::Made::Kind::File:
        folder.write(made.path, made.bytes);
        break;
      case support::Made::Kind::Folder:
        fs::create_directory(path);
        break;
      case support::Made::Kind::Link:
        fs::create_symlink(made.bytes, path);
        break;
      case support::Made::Kind::Pipe:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
      case support::Made::Kind::ReadOnly:
        fs::permissions(path, fs::is_directory(path) ? fs::perms::owner_read | fs::perms::owner_exec
                                                     : fs::perms::owner_read);
        break;
      case support::Made::Kind::Example:
        folder.write(made.path, made.bytes + support::exampleDictionary());
        break;
    }
  }
}

std::size_t columns(std::string_view line) {
  std::size_t count = 0;
  for (const char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80 || b >= 0xC0) ++count;
    if (b >= 0xE1) ++count;
  }
  return count;
}

// From a dictionary as it is published to a list: the command that the check prints converts it,
// in any locale, and dictsift then makes from the copy the list it makes from the dictionary
// written with 【】.

const std::vector<Entry>& entries() {
  static const std::vector<Entry> kEntries{
      {"\xBF\xA9\xA4\xD9\xA4\xEB", "\xA4\xBF\xA4\xD9\xA4\xEB", "/(v1,vt) to eat/"},
      {"", "\xA4\xA2\xA4\xE4\xA4\xB9", "/(v5s,vt) to cuddle/"},
      {"\xC0\xD6\xA4\xA4", "\xA4\xA2\xA4\xAB\xA4\xA4", "/(adj-i) red/"},
      {"\xB8\xAB\xA4\xEB", "\xA4\xDF\xA4\xEB", "/(v1,vt) to see/"},
      {"\xBF\xE5", "\xA4\xDF\xA4\xBA", "/(n) water/"},
  };
  return kEntries;
}

// The dictionary as published, "HEADWORD [READING] GLOSS", or as dictsift reads it, with the
// reading in 【】.
std::string dictionaryOf(const std::vector<Entry>& list, bool published) {
  std::string bytes;
  for (const Entry& e : list) {
    if (e.headword.empty()) {
      bytes += e.reading + " " + e.gloss + "\n";
    } else if (published) {
      bytes += e.headword + " [" + e.reading + "] " + e.gloss + "\n";
    } else {
      bytes += e.headword + " \xA1\xDA" + e.reading + "\xA1\xDB " + e.gloss + "\n";
    }
  }
  return bytes;
}

std::string inUtf8(const std::string& eucJp) {
  const std::optional<std::string> utf8 = iconvText(eucJp, "EUC-JP", "UTF-8");
  EXPECT_TRUE(utf8.has_value());
  return utf8.value_or("");
}

// The first token of settings: the input path.
std::string inputOf(const std::string& settings) {
  return settings.substr(0, settings.find(' '));
}

// The second token of settings: the output path.
std::string outputOf(const std::string& settings) {
  std::istringstream tokens(settings);
  std::string input;
  std::string output;
  tokens >> input >> output;
  return output;
}

// The list that dictsift makes from the dictionary written with 【】 under settings, named
// dict.euc in them, and its report.
std::pair<std::optional<std::string>, std::optional<std::string>> referenceRun(
    const std::string& settings, const std::string& moreLines) {
  support::TempDir reference;
  reference.write("dict.euc", dictionaryOf(entries(), false) + moreLines);
  reference.write("config.dat", settings);
  EXPECT_EQ(support::runTool(reference.path()).exitStatus, 0) << settings;
  return {reference.read(outputOf(settings)), reference.read("report.euc")};
}

// --fix in folder: it ends 0, dictsift then makes the list that the reference settings give (from
// the dictionary with moreLines after it), and a second --fix writes nothing.
std::string expectFixLeadsToTheList(const fs::path& folder, const std::string& referenceSettings,
                                    const std::vector<std::string>& environment,
                                    const std::string& moreLines) {
  const support::ToolRun fix = support::runCheck(folder, {"--fix"}, {}, environment);
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_FALSE(support::holdsRawControl(fix.out)) << fix.out;
  const Snapshot fixed = snapshot(folder);
  const support::ToolRun again = support::runCheck(folder, {"--fix"}, {}, environment);
  EXPECT_EQ(again.exitStatus, 0) << again.out;
  EXPECT_TRUE(again.out.starts_with("Nothing to write: there is no mistake to mend.")) << again.out;
  EXPECT_EQ(snapshot(folder), fixed) << "a second --fix wrote";
  EXPECT_EQ(support::runTool(folder).exitStatus, 0);
  const auto [list, report] = referenceRun(referenceSettings, moreLines);
  const std::optional<std::string> settings = support::readFile(folder / "config.dat");
  EXPECT_EQ(support::readFile(folder / outputOf(settings.value_or(""))), list) << *settings;
  EXPECT_EQ(support::readFile(folder / "report.euc"), report);
  return fix.out;
}

}  // namespace dictsift::e2e

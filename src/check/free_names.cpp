#include "check/free_names.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "check/system/path_judgement.h"
#include "check/terminal_text.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

// The bytes that end a folder's name in a path: '/', and on Windows '\\' too.
#if defined(_WIN32)
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

// As many names as are tried before the check gives up on a command.
constexpr unsigned kNamesTried = 100;

// What stands in the way of a command writing at name, where something does.
NoMend obstacleAt(std::string_view name, const RunConfig& config, const ClaimedNames& claimed) {
  const WriteJudgement judgement = judgeWrite(name);
  if (judgement.target == WriteTarget::Fails) {
    if (judgement.error == ENAMETOOLONG) return NoMend::NameTooLong;
    if (judgement.error == EACCES || judgement.error == EPERM || judgement.error == EROFS) {
      return NoMend::FolderRefuses;
    }
  }
  if (judgement.target != WriteTarget::Created || !judgement.linkTarget.empty()) {
    return NoMend::NoFreeName;
  }
  const std::array<std::string_view, 4> runFiles{kConfigFileName, config.inputPath,
                                                 config.outputPath, kReportFileName};
  const auto same = [&](std::string_view file) { return sameFile(name, file); };
  const bool free = std::none_of(runFiles.begin(), runFiles.end(), same) &&
                    std::none_of(claimed.begin(), claimed.end(), same);
  return free ? NoMend::None : NoMend::NoFreeName;
}

// Whether the file at a taken name may be used as it is: a plain file of its own, none of the
// run's files.
bool isReusable(std::string_view name, const RunConfig& config) {
  const WriteJudgement judgement = judgeWrite(name);
  if (judgement.target != WriteTarget::Emptied || isLinked(name)) return false;
  const std::array<std::string_view, 4> runFiles{kConfigFileName, config.inputPath,
                                                 config.outputPath, kReportFileName};
  return std::none_of(runFiles.begin(), runFiles.end(),
                      [&](std::string_view file) { return sameFile(name, file); });
}

}  // namespace

std::optional<FreeName> firstFreeName(const std::function<ByteString(unsigned)>& nameAt,
                                      const RunConfig& config, ClaimedNames& claimed, NoMend* why,
                                      const Reusable& reusable) {
  for (unsigned attempt = 0; attempt < kNamesTried; ++attempt) {
    FreeName free{nameAt(attempt)};
    const NoMend obstacle = obstacleAt(free.name, config, claimed);
    free.reused = obstacle == NoMend::NoFreeName && reusable && isReusable(free.name, config) &&
                  reusable(free.name);
    if (obstacle == NoMend::None || free.reused) {
      claimed.push_back(free.name);
      return free;
    }
    // A folder that refuses a file, or a name too long already, refuses every later name too.
    if (obstacle != NoMend::NoFreeName) {
      if (why != nullptr) *why = obstacle;
      return std::nullopt;
    }
  }
  if (why != nullptr) *why = NoMend::NoFreeName;
  return std::nullopt;
}

ByteString plainName(std::string_view name, std::string_view fallback) {
  // A '~' is a home folder to a shell that the name is typed in, and a short name on Windows.
  const bool plain = !name.empty() && isPrintableAscii(name) && name.find('~') == name.npos;
  return ByteString(plain ? name : fallback);
}

ByteString numberedName(std::string_view name, unsigned attempt) {
  if (attempt == 0) return ByteString(name);
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: "a.b/dict" becomes "a.b/dict-2". A dot that
  // opens the whole name starts no extension either: ".euc" becomes ".euc-2".
  const std::size_t at =
      dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) || dot == 0
          ? name.size()
          : dot;
  return ByteString(name.substr(0, at)) + "-" + std::to_string(attempt + 1) +
         ByteString(name.substr(at));
}

ByteString convertedName(std::string_view path, unsigned attempt) {
  constexpr std::string_view kEuc = ".euc";
  // The copy goes to the working folder, whichever folder its source is in.
  const std::size_t slash = path.find_last_of(kFolderSeparators);
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  ByteString stem = plainName(base, "dictionary");
  if (stem.ends_with(kEuc)) stem = stem.substr(0, stem.size() - kEuc.size()) + ".converted";
  return numberedName(stem + ByteString(kEuc), attempt);
}

ByteString textCopyName(std::string_view path, unsigned attempt) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string_view stem = base.substr(0, base.rfind('.'));
  const bool plain =
      !stem.empty() && stem.front() != '-' && std::all_of(stem.begin(), stem.end(), [](char c) {
        return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
      });
  return numberedName((plain ? ByteString(stem) : ByteString("list")) + ".txt", attempt);
}

ByteString keptSettingsName(unsigned attempt) {
  return numberedName("config-old.dat", attempt);
}

ByteString linkName(std::string_view path, std::string_view fallback, unsigned attempt) {
  const std::size_t slash = path.rfind('/');
  ByteString name =
      plainName(slash == std::string_view::npos ? path : path.substr(slash + 1), fallback);
  // Spaces are printable ASCII, so plainName keeps them and they are replaced here: "my dict.euc"
  // at attempt 1 gives "my-dict-2.euc".
  std::replace(name.begin(), name.end(), ' ', '-');
  return numberedName(name, attempt);
}

}  // namespace dictsift

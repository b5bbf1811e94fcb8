#include "check/analysis/free_names.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "driver/setting_values.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

// As many names as are tried before the check gives up on a command.
constexpr unsigned kNamesTried = 100;

bool isTakenFile(std::string_view name, const TakenFiles& taken) {
  const std::array<std::string_view, 5> files{kConfigFileName, taken.config.inputPath,
                                              taken.config.outputPath, kReportFileName,
                                              taken.original};
  const auto same = [&](std::string_view file) {
    return !file.empty() && taken.folder.sameFile(name, file);
  };
  return std::any_of(files.begin(), files.end(), same) ||
         std::any_of(taken.claimed.begin(), taken.claimed.end(), same);
}

// What stands in the way of a command writing at name, where something does. A name taken by a
// file of its own, whatever its permissions, is taken: the next name is tried.
NoMend obstacleAt(std::string_view name, const TakenFiles& taken) {
  if (taken.folder.factsOf(name).kind != PathKind::None) return NoMend::NoFreeName;
  const WriteJudgement judgement = taken.folder.judgeWrite(name);
  if (judgement.target == WriteTarget::Fails) {
    if (judgement.error == ENAMETOOLONG) return NoMend::NameTooLong;
    if (judgement.error == EACCES || judgement.error == EPERM || judgement.error == EROFS) {
      return NoMend::FolderRefuses;
    }
  }
  if (judgement.target != WriteTarget::Created || !judgement.linkTarget.empty()) {
    return NoMend::NoFreeName;
  }
  return isTakenFile(name, taken) ? NoMend::NoFreeName : NoMend::None;
}

// Whether the file at a taken name may be used as it is: a plain file of its own, none of the
// taken files, that only the user may change (another could write into it once it is named).
bool isReusable(std::string_view name, const TakenFiles& taken) {
  const PathFacts facts = taken.folder.factsOf(name);
  return facts.kind == PathKind::File && !facts.linked && !facts.othersMayWrite &&
         !isTakenFile(name, taken);
}

// A name that any terminal shows and a person can type as it is: printable ASCII with no '~'
// (a home folder to a shell, a short name on Windows). For another, the fallback.
ByteString plainName(std::string_view name, std::string_view fallback) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return c >= 0x20 && c <= 0x7E && c != '~';
  });
  return ByteString(plain ? name : fallback);
}

}  // namespace

std::optional<FreeName> firstFreeName(const std::function<ByteString(unsigned)>& nameAt,
                                      const TakenFiles& taken, NoMend& why,
                                      const Reusable& reusable) {
  for (unsigned attempt = 0; attempt < kNamesTried; ++attempt) {
    FreeName free{nameAt(attempt)};
    const NoMend obstacle = obstacleAt(free.name, taken);
    free.reused = obstacle == NoMend::NoFreeName && reusable && isReusable(free.name, taken) &&
                  reusable(free.name);
    if (obstacle == NoMend::None || free.reused) {
      taken.claimed.push_back(free.name);
      return free;
    }
    // A folder that refuses a file, or a name too long already, refuses every later name too.
    if (obstacle != NoMend::NoFreeName) {
      why = obstacle;
      return std::nullopt;
    }
  }
  why = NoMend::NoFreeName;
  return std::nullopt;
}

ByteString numberedName(std::string_view name, unsigned attempt) {
  if (attempt == 0) return ByteString(name);
  const std::size_t dot = name.rfind('.');
  const std::size_t at = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
  return ByteString(name.substr(0, at)) + "-" + std::to_string(attempt + 1) +
         ByteString(name.substr(at));
}

ByteString convertedName(std::string_view path, unsigned attempt) {
  constexpr std::string_view kEuc = ".euc";
  // The copy goes to the working folder, whichever folder its source is in.
  ByteString stem = plainName(nameIn(path), "dictionary");
  if (stem.ends_with(kEuc)) stem = stem.substr(0, stem.size() - kEuc.size()) + ".converted";
  return numberedName(stem + ByteString(kEuc), attempt);
}

ByteString unpackedName(std::string_view path, unsigned attempt) {
  ByteString name = plainName(nameIn(path), "dictionary");
  const auto endsGz = [&] {
    return name.size() > 3 && name[name.size() - 3] == '.' &&
           (name[name.size() - 2] | 0x20) == 'g' && (name[name.size() - 1] | 0x20) == 'z';
  };
  if (endsGz()) {
    name.resize(name.size() - 3);
  } else {
    const std::size_t dot = name.rfind('.');
    name.insert(dot == ByteString::npos || dot == 0 ? name.size() : dot, ".unpacked");
  }
  return numberedName(name, attempt);
}

ByteString keptSettingsName(unsigned attempt) {
  return numberedName("config-old.dat", attempt);
}

ByteString linkName(std::string_view path, unsigned attempt) {
  ByteString name = plainName(nameIn(path), "dictionary.euc");
  std::replace(name.begin(), name.end(), ' ', '-');
  return numberedName(name, attempt);
}

ByteString listName(std::int32_t selectMode, unsigned attempt) {
  return numberedName(ByteString(selectModeValue(selectMode).list) + ".euc", attempt);
}

}  // namespace dictsift

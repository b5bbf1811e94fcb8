#include "check/command/show.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "check/command/cards.h"
#include "check/text/text_code.h"
#include "driver/run_config.h"
#include "driver/run_plan.h"
#include "io/console.h"

namespace dictsift {
namespace {

using F = Fact;

int refuse(const Said& said, const Display& display) {
  writeText(stderr, rendered(said, display) + "\n");
  return static_cast<int>(ExitStatus::FileError);
}

// Where a piece of a long line may end: after a whole character, the last few bytes kept for the
// next piece so that a character is always read whole, and never where what follows could begin
// with EF BB BF, which would be shown as a byte order mark.
std::size_t pieceEnd(std::string_view pending) {
  std::size_t cut = 0;
  std::size_t before = 0;  // the cut one character earlier
  while (cut + 3 <= pending.size()) {
    before = cut;
    cut += std::max<std::size_t>(1, eucJpCharLength(pending, cut));
  }
  const std::string_view rest = pending.substr(cut, 3);
  if (!rest.empty() && kUtf8Mark.starts_with(rest)) cut = before;
  return cut;
}

}  // namespace

int showOutput(const Folder& folder, const Display& display, const ListForm& form) {
  const bool cards = form.cards;
  const OpenedFile settingsFile = folder.openToRead(kConfigFileName);
  SettingsFile settings;
  if (isOpen(settingsFile)) {
    Source source = sourceOf(settingsFile);
    settings = readRunConfig(source);
  }
  const ByteString& path = settings.config.outputPath;
  if (!isOpen(settingsFile) || settings.error != 0 || path.empty()) {
    return refuse(Said(Row::ShowNoSettings), display);
  }
  if (path == "-") return refuse(Said(Row::ShowDash), display);
  const OpenedFile output = folder.openToRead(path);
  if (output.special != SpecialFile::None)
    return refuse(say(Row::ShowSpecial, F::path, path), display);
  if (!isOpen(output)) {
    return refuse(Said(output.error == ENOENT ? Row::ShowNoFileYet : Row::ShowNoFile)
                      .with(F::path, path)
                      .with(F::error, output.error),
                  display);
  }
  std::string pending;  // bytes read and not yet shown
  std::string shown;
  CardMaker maker{.commonOnly = form.common};
  if (cards) writeBytesAsTheyAre(stdout);
  if (cards && form.headers) shown += deckHeaders();
  const auto showLines = [&](std::string_view bytes) {
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         start = end + 1, end = bytes.find('\n', start)) {
      std::string_view line = bytes.substr(start, end - start);
      if (cards) {
        appendCard(line, maker, shown);
        continue;
      }
      if (form.common && !isCommonLine(line, maker.built)) continue;
      if (line.ends_with('\r')) line.remove_suffix(1);
      shown += shownText(line, '\0', display) + "\n";
    }
    return start;
  };
  Source source = sourceOf(output);
  const IoError error =
      readBlocks(source, regularFileSize(source), kBlockBytes, [&](std::string_view block) {
        pending.append(block);
        pending.erase(0, showLines(pending));
        // A line longer than a block is shown in pieces; a card, or a line that is shown only
        // where it is marked common, needs its line whole.
        if (pending.size() >= kBlockBytes && !cards && !form.common) {
          const std::size_t cut = pieceEnd(pending);
          shown += shownText(std::string_view(pending).substr(0, cut), '\0', display);
          pending.erase(0, cut);
        }
        if (shown.size() >= kBlockBytes) writeText(stdout, std::exchange(shown, {}));
        return true;
      });
  if (error != 0) {
    writeText(stdout, shown);
    return refuse(Said(Row::ShowNoFile).with(F::path, path).with(F::error, error), display);
  }
  if (!pending.empty()) showLines(pending + "\n");
  writeText(stdout, shown);
  return 0;
}

}  // namespace dictsift

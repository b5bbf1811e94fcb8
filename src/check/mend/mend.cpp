#include "check/mend/mend.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "check/analysis/sayings.h"
#include "check/analysis/settings_mistakes.h"

namespace dictsift {
namespace {

using F = Fact;

// Why a file to read could not be opened: the system's reason, or EINVAL for a named pipe or a
// device, which is not read.
IoError openErrorOf(const OpenedFile& opened) {
  return opened.special != SpecialFile::None ? EINVAL : opened.error;
}

// Why a file could not be made, after its name: the cause as the user can act on it.
Said failureOf(const NewFileError& error, std::string_view source) {
  switch (error.error) {
    case EEXIST:
      return say(error.step == NewFileStep::Name ? Row::TakenMeanwhile : Row::TakenNow, F::command,
                 "--fix");
    case EACCES:
    case EPERM:
    case EROFS:
      return say(error.step == NewFileStep::Name ? Row::CannotBeNamed : Row::CannotBeMade, F::error,
                 error.error);
    case ENAMETOOLONG:
      return say(Row::NameTooLongHere, F::error, error.error);
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return Said(Row::DiskFull)
          .with(F::error, error.error)
          .with(F::source, source)
          .with(F::command, "--fix");
    case EFBIG:
      return say(Row::PastLimit, F::error, error.error);
    default:
      break;
  }
  return say(Row::WriteFails, F::error, error.error);
}

// What the conversion changed: "its readings put in 【】 and turned from UTF-8 into EUC-JP".
std::vector<Said> changesOf(const Conversion& conversion) {
  std::vector<Said> changes;
  if (conversion.unpack) changes.emplace_back(Row::UnpackedChange);
  if (conversion.dropMark) changes.emplace_back(Row::MarkLeftOut);
  if (conversion.brackets) changes.push_back(say(Row::ReadingsPut, F::brackets, ""));
  if (conversion.from == SourceEncoding::Utf8) changes.emplace_back(Row::FromUtf8);
  if (conversion.from == SourceEncoding::Utf16) changes.emplace_back(Row::FromUtf16);
  return changes;
}

Said copySaid(const FixResult& result, const Conversion& conversion) {
  if (result.outOfMemory) return say(Row::CopyOutOfMemory, F::copy, conversion.copy);
  if (result.readError != 0) {
    return Said(Row::SourceUnreadable)
        .with(F::source, conversion.source)
        .with(F::error, result.readError);
  }
  if (!result.copy.whole()) {
    if (result.copy.unpack != UnpackFault::None)
      return say(Row::NotUnpacked, F::source, conversion.source);
    if (result.copy.firstStopLines.front().number == 0) {
      return say(Row::NotUtf16Throughout, F::source, conversion.source);
    }
    return Said(Row::CopyStops)
        .with(F::count, result.copy.stopLines)
        .with(F::source, conversion.source)
        .with(F::stops, stopLinesOf(result.copy.stopLines, result.copy.firstStopLines));
  }
  if (result.writeError) {
    return Said(Row::CopyNotWritten)
        .with(F::copy, conversion.copy)
        .with(F::failure, failureOf(result.writeError, conversion.source));
  }
  return Said(Row::WroteCopy)
      .with(F::copy, conversion.copy)
      .with(F::count, result.copy.lines)
      .with(F::source, conversion.source)
      .with(F::changes, changesOf(conversion));
}

Said linkSaid(const FixResult& result, const Conversion& link) {
  if (result.copied && !result.failed()) {
    return Said(Row::Copied).with(F::target, link.source).with(F::link, link.copy);
  }
  if (result.readError != 0 || result.outOfMemory) {
    return say(Row::NoCopyMade, F::target, link.source);
  }
  if (result.writeError) {
    return Said(Row::NoLinkMade)
        .with(F::link, link.copy)
        .with(F::failure, failureOf(result.writeError, link.source));
  }
  return Said(Row::MadeLink).with(F::link, link.copy).with(F::target, link.source);
}

// What rewriting config.dat changes in its old text: each token replaced (a pattern written in
// EUC-JP is told so, as its new bytes show as no text of the terminal's), and its encoding.
std::vector<Said> settingsChanges(const SettingsRewrite& rewrite, const SettingsFile& old) {
  std::vector<Said> changes;
  for (const SettingsEdit& edit : rewrite.edits) {
    const std::string_view word =
        std::string_view(old.text).substr(edit.span.offset, edit.span.length);
    const bool pattern =
        std::any_of(old.tokens.begin(), old.tokens.end(), [&](const SettingsToken& t) {
          return t.setting == Setting::GlossPattern && t.span.offset == edit.span.offset;
        });
    changes.push_back(pattern
                          ? say(Row::PatternInEucJp, F::word, word)
                          : Said(Row::TokenReplaced).with(F::word, word).with(F::next, edit.bytes));
  }
  if (rewrite.recode == SettingsRecode::DropMark) changes.emplace_back(Row::MarkLeftOut);
  if (rewrite.recode == SettingsRecode::FromUtf16) changes.emplace_back(Row::Utf16MadeAscii);
  return changes;
}

Said settingsSaid(const FixResult& result, const SettingsRewrite& rewrite,
                  const SettingsFile& old) {
  if (result.outOfMemory) return Said(Row::SettingsOutOfMemory);
  if (result.readError != 0) return say(Row::SettingsUnreadable, F::error, result.readError);
  if (result.changed) return Said(Row::SettingsChanged);
  if (result.writeError) {
    const bool kept =
        result.writeError.step != NewFileStep::Create || result.writeError.error != EEXIST;
    return Said(Row::SettingsNotWritten)
        .with(F::name, kept ? "config.dat" : rewrite.keptAs)
        .with(F::failure, failureOf(result.writeError, "config.dat"));
  }
  return Said(Row::WroteSettings)
      .with(F::changes, settingsChanges(rewrite, old))
      .with(F::kept, rewrite.keptAs);
}

// The conversion written whole at its name, or nothing.
FixResult writeCopy(const Conversion& conversion, const Folder& folder, const WorkFolder& work,
                    ActionKind kind) {
  FixResult result{.kind = kind};
  result.outOfMemory = !runsWithinMemory([&] {
    const OpenedFile source = folder.openToRead(conversion.source);
    if (!isOpen(source)) {
      result.readError = openErrorOf(source);
      return;
    }
    NewFile copy;
    const Ownership owner = ownershipOf(source.file);
    result.writeError = startNewFile(work, conversion.copy, owner.permissions, copy);
    if (result.writeError) return;
    // The user's dictionary stays theirs, should root mend their folder.
    takeOwnership(copy, owner, false);
    Source from = sourceOf(source);
    result.readError = convertFile(from, conversion, result.copy, [&](std::string_view bytes) {
      result.writeError = writeNewFile(copy, bytes);
      return !result.writeError;
    });
    // Written whole or not at all.
    if (result.readError == 0 && !result.writeError && result.copy.whole()) {
      result.writeError = finishNewFile(copy);
    } else {
      dropNewFile(copy);
    }
    result.leftBehind = copy.leftBehind;
  });
  if (result.outOfMemory) result.copy = {};
  return result;
}

FixResult makeLinkTo(const Conversion& link, const Folder& folder, const WorkFolder& work) {
  const IoError error = makeLink(work, link.source, link.copy);
  if (error == 0 || error == EEXIST) {
    return {.kind = ActionKind::MakeLink, .writeError = {NewFileStep::Create, error}};
  }
  // A file system that makes no link here (FAT, another drive on Windows): a copy of the file,
  // its bytes as they are, made as safely as any.
  FixResult result = writeCopy(link, folder, work, ActionKind::MakeLink);
  result.copied = true;
  return result;
}

// config.dat read whole, its edits made, and put in place of the one read, which is kept first.
FixResult rewriteSettings(const Prediction& prediction, const Folder& folder,
                          const WorkFolder& work) {
  const SettingsRewrite& rewrite = prediction.settings;
  FixResult result{.kind = ActionKind::RewriteSettings};
  result.outOfMemory = !runsWithinMemory([&] {
    OpenedFile old = folder.openToRead(kConfigFileName);
    if (!isOpen(old)) {
      result.readError = openErrorOf(old);
      return;
    }
    // The file as opened, whatever its name leads to by now.
    FileId read;
    if (!identityOf(old.file, read)) {
      result.changed = true;
      return;
    }
    // Every byte, those after a 0x1A too; grown past what the check read, it is not cut down.
    ByteString bytes;
    Source source = sourceOf(old);
    result.readError =
        readBlocks(source, kLargestSettings + 1, kBlockBytes, [&](std::string_view block) {
          bytes.append(block);
          return true;
        });
    if (result.readError != 0) return;
    const std::optional<ByteString> text = rewrittenSettings(bytes, rewrite.edits, rewrite.recode);
    if (bytes.size() > kLargestSettings || !bytes.starts_with(prediction.plan.settings.text) ||
        !text) {
      result.changed = true;
      return;
    }
    // config.dat and the old one kept beside it are the user's as config.dat was: its owner
    // and group, and its mode as the user set it.
    const Ownership owner = ownershipOf(old.file);
    // Closed before anything takes its place, which Windows refuses for an open file.
    closeFile(old.file);
    NewFile kept;
    FileId keptIdentity;
    result.writeError = startNewFile(work, rewrite.keptAs, owner.permissions, kept);
    takeOwnership(kept, owner, true);
    if (!result.writeError) result.writeError = writeNewFile(kept, bytes);
    if (!result.writeError && !identityOf(kept.file, keptIdentity)) {
      result.writeError = {NewFileStep::Write, EIO};
    }
    if (!result.writeError) result.writeError = finishNewFile(kept);
    if (result.writeError) return;
    NewFile settings;
    result.writeError =
        startNewFile(work, kConfigFileName, owner.permissions, settings, {.replaces = true});
    takeOwnership(settings, owner, true);
    if (!result.writeError) result.writeError = writeNewFile(settings, *text);
    if (!result.writeError) result.writeError = replaceWithNewFile(settings, {read, bytes});
    result.changed =
        result.writeError.step == NewFileStep::Name && result.writeError.error == EEXIST;
    result.leftBehind = kept.leftBehind;
    result.leftBehind.insert(result.leftBehind.end(), settings.leftBehind.begin(),
                             settings.leftBehind.end());
    // config.dat stays as it is: the old one kept beside it is no copy of anything replaced.
    if (result.writeError && !removeIfStill(work, rewrite.keptAs, keptIdentity)) {
      result.leftBehind.push_back(rewrite.keptAs);
    }
  });
  return result;
}

// config.dat saved under another name, renamed config.dat, which must still be free.
FixResult renameSettings(const Conversion& saved, const WorkFolder& work) {
  FixResult result{.kind = ActionKind::RenameSettings};
  result.readError = renameWithoutReplacing(work, saved.source, kConfigFileName);
  result.said =
      result.readError != 0
          ? Said(Row::NotRenamed).with(F::original, saved.source).with(F::error, result.readError)
          : say(Row::Renamed, F::original, saved.source);
  return result;
}

}  // namespace

std::vector<FixResult> carryOut(const Prediction& prediction, const Folder& folder,
                                const WorkFolder& work) {
  std::vector<FixResult> results;
  // Taken now, so that no allocation can fail once a file is written.
  results.reserve(prediction.fixPlan.size());
  for (const Action& action : prediction.fixPlan) {
    switch (action.kind) {
      case ActionKind::WriteCopy:
        results.push_back(writeCopy(action.conversion, folder, work, action.kind));
        results.back().said = copySaid(results.back(), action.conversion);
        break;
      case ActionKind::MakeLink:
        results.push_back(makeLinkTo(action.conversion, folder, work));
        results.back().said = linkSaid(results.back(), action.conversion);
        break;
      case ActionKind::RenameSettings:
        results.push_back(renameSettings(action.conversion, work));
        break;
      case ActionKind::RewriteSettings:
        results.push_back(rewriteSettings(prediction, folder, work));
        results.back().said =
            settingsSaid(results.back(), prediction.settings, prediction.plan.settings);
        break;
    }
    FixResult& result = results.back();
    if (!result.leftBehind.empty()) result.left = namingFiles(Row::LeftBehind, result.leftBehind);
    if (result.failed()) break;
  }
  return results;
}

}  // namespace dictsift

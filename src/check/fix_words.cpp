/*
 * Turns the outcome of each --fix write into sentences for the terminal. fixText walks the results
 * in order and hands each to the function for its step, which returns at the first outcome that
 * holds. Copies, links and config.dat share newFileFailureText for errors in making a file: it
 * gives the end of a sentence whose subject the caller supplies. Nothing here writes a file; the
 * results are only read.
 */
#include "check/fix_words.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "check/answer.h"
#include "check/commands.h"
#include "check/finding_words.h"
#include "check/setting_words.h"
#include "check/system/new_file.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// What the conversion changed: "its readings put in 【】 and turned from UTF-8 into EUC-JP".
std::string changesOf(const Conversion& conversion, const Display& display) {
  // The changes are listed in the order the conversion makes them. An EUC-JP source never gets the
  // last one, as its text keeps its encoding.
  std::vector<std::string> changes;
  if (conversion.dropMark) changes.emplace_back("its byte order mark left out");
  if (conversion.brackets) changes.push_back("its readings put in " + lenticularBrackets(display));
  if (conversion.from != SourceEncoding::EucJp) {
    changes.push_back("the text turned from "s +
                      (conversion.from == SourceEncoding::Utf8 ? "UTF-8" : "UTF-16") +
                      " into EUC-JP");
  }
  return listed(changes, " and ");
}

// Why a copy could not be made, after its name: the cause as the user can act on it.
std::string newFileFailureText(const NewFileError& error, const std::string& source,
                               const Display& display) {
  // Copied into a string at once, since strerror may reuse its buffer on a later call.
  const std::string reason = std::strerror(error.error);
  const std::optional<std::string> again = checkCommand("--fix", display);
  const std::string rerun = again ? ", then run " + *again + " again" : ", then run it again";
  switch (error.error) {
    // One error number tells of two events: at the Name step the copy was already written when
    // another file took its name; at any other step the name was found taken.
    case EEXIST:
      return error.step == NewFileStep::Name
                 ? "was taken by another file while the copy was written: that file is left as "
                   "it was, and the copy removed" +
                       rerun
                 : "is taken now, though it was free when the check looked: it is left as it "
                   "was" +
                       rerun;
    case EACCES:
    case EPERM:
    case EROFS:
      return "cannot be created: the folder does not let a file be made in it (" + reason + ")";
    case ENAMETOOLONG:
      return "cannot be created: the name is too long for this file system (" + reason + ")";
    case ENOSPC:
#if defined(EDQUOT)
    // Guarded because EDQUOT is not defined on every platform; a quota used up is told as a full
    // disk.
    case EDQUOT:
#endif
      return "cannot be written whole: the disk is full (" + reason +
             "). Make room for a copy as large as " + source + rerun;
    case EFBIG:
      return "cannot be written whole: it would pass the file-size limit that this shell sets (" +
             reason + ")";
    default:
      break;
  }
  return "cannot be written: " + reason;
}

// Expects a Copy result: finding and its mend.copy are read without a test, so both must be there.
std::string copyText(const FixResult& result, const Display& display) {
  const Conversion& conversion = *result.finding->mend.copy;
  const std::string source = pathText(conversion.source, display);
  const std::string copy = pathText(conversion.copy, display);
  if (result.outOfMemory) {
    return "Nothing was written: memory ran out while " + copy + " was being made.";
  }
  if (result.readError != 0) {
    return "Nothing was written: " + source +
           " cannot be read: " + std::strerror(result.readError) + ".";
  }
  if (!result.copy.whole()) {
    // A stop line numbered 0 stands for a source that is not UTF-16 throughout, so no lines are
    // listed. front() relies on at least one stop line being kept whenever stopLines is not 0.
    if (result.copy.firstStopLines.front().number == 0) {
      return "Nothing was written: " + source + " is not UTF-16 text throughout.";
    }
    // The total comes from stopLines, since firstStopLines holds only the first few; it also picks
    // between "it" and "them".
    const std::uint64_t stops = result.copy.stopLines;
    return "Nothing was written: " + lineCount(stops) + " of " + source +
           " cannot be converted into EUC-JP: " +
           stopLinesList(stops, result.copy.firstStopLines, display) + ". Change or " +
           (stops == 1 ? "remove it" : "remove them") + ", then run dictsift-check again.";
  }
  if (result.writeError) {
    // The failure text begins with its verb and has no final full stop, so the name goes before it
    // and the stop after.
    return "Nothing was written: " + copy + " " +
           newFileFailureText(result.writeError, source, display) + ".";
  }
  return "Wrote " + copy + ": " + groupedCount(result.copy.lines) +
         (result.copy.lines == 1 ? " line" : " lines") + " of " + source + ", " +
         changesOf(conversion, display) + ". " + source + " is left as it is.";
}

std::string linkText(const FixResult& result, const Display& display) {
  const Finding& finding = *result.finding;
  const std::string link = pathText(finding.mend.link, display);
  const std::string target = pathText(finding.mend.linkTarget, display);
  // copied alone does not mean success: when failed() holds too, the result falls through to the
  // reasons below.
  if (result.copied && !result.failed()) {
    return "Copied " + target + " to " + link + ": the file system makes no link here.";
  }
  if (result.readError != 0 || result.outOfMemory) {
    return "No copy was made: " + target + " cannot be read.";
  }
  if (result.writeError) {
    return "No link was made: " + link + " " +
           newFileFailureText(result.writeError, target, display) + ".";
  }
  return "Made " + link + (display.posixShell ? ", a link to " : ", a hard link to ") + target +
         ".";
}

std::string settingsText(const FixResult& result, const Prediction& prediction,
                         const Display& display) {
  const SettingsRewrite& rewrite = prediction.settings;
  if (result.outOfMemory) return "config.dat was not rewritten: memory ran out.";
  if (result.readError != 0) {
    return "config.dat was not rewritten: it cannot be read: "s + std::strerror(result.readError) +
           ".";
  }
  if (result.changed) {
    return "config.dat was not rewritten: it changed after the check read it. Run "
           "dictsift-check --fix again.";
  }
  if (result.writeError) {
    // Picks the file the sentence is about. EEXIST at the Create step means the name for the old
    // settings was taken, so keptAs is named; any other failure, such as ENOSPC, is told of
    // config.dat.
    const bool kept =
        result.writeError.step != NewFileStep::Create || result.writeError.error != EEXIST;
    return "config.dat was not rewritten: " +
           (kept ? "config.dat "s : pathText(rewrite.keptAs, display) + " ") +
           newFileFailureText(result.writeError, "config.dat", display) + ".";
  }
  // Ends in a colon because fixText puts the new settings lines right after it.
  return "Wrote config.dat, the old one kept as " + pathText(rewrite.keptAs, display) + ":";
}

}  // namespace

std::string renameText(const SettingsRename& rename, const Display& display) {
  if (rename.from.empty()) return "";
  const std::string from = pathText(rename.from, display);
  if (rename.error != 0) {
    return wrapped("Nothing was renamed: " + from +
                       " cannot take the name config.dat: " + std::strerror(rename.error) + ".",
                   "", "");
  }
  return wrapped("Renamed " + from +
                     " to config.dat: an editor had added .txt to the name as "
                     "it saved it.",
                 "", "") +
         "\n";
}

std::string stoppedText() {
  return wrapped("dictsift-check --fix stopped with more to mend: run it again.", "", "");
}

std::string fixFailedText(ExitStatus status) {
  return "dictsift-check ends with status " + std::to_string(static_cast<int>(status)) +
         ": a file could not be written, and none is left of it.";
}

std::string fixText(const std::vector<FixResult>& results, const Prediction& prediction,
                    const Display& display) {
  std::string text;
  for (const FixResult& result : results) {
    switch (result.step) {
      case FixStep::Copy:
        text += wrapped(copyText(result, display), "", "");
        break;
      case FixStep::Link:
        text += wrapped(linkText(result, display), "", "");
        break;
      case FixStep::Settings:
        text += wrapped(settingsText(result, prediction, display), "", "");
        // The new text is shown only once it is written; after a failure config.dat does not hold
        // it.
        if (!result.failed()) text += settingsLines(prediction.settings.text, display);
        break;
    }
  }
  return text;
}

std::string nothingToWriteText(const Prediction& prediction) {
  // The other sentence speaks of mistakes below, so it is kept for when there are findings to show
  // after it.
  if (prediction.findings.empty()) return "Nothing to write: there is no mistake to mend.\n";
  return wrapped("Nothing was written: dictsift-check --fix mends none of the mistakes below.", "",
                 "");
}

}  // namespace dictsift

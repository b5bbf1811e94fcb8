/*
 * Turns a finished Prediction into the English text of the check's answer, and changes nothing in
 * it. predictionText sets the order: settings, files, counts, reach, mistakes, fix, outcome, and
 * last how to read the list. The text for one file goes from fileLine to fateText and, where the
 * plan has it written, on to writtenText. Later parts lean on earlier ones: settings and counts
 * appear only when the plan got that far, and the outcome speaks of mistakes named "above", so the
 * mistakes have to be printed first.
 */
#include "check/answer.h"

#include "check/commands.h"
#include "check/finding_words.h"
#include "check/free_names.h"
#include "check/reach_words.h"
#include "check/setting_words.h"
#include "output/run_report.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// A setting's bytes, quoted as show gives them, and in hexadecimal too when some of them are not
// printable ASCII; a long one by its first bytes.
std::string settingBytes(std::string_view bytes,
                         const std::function<std::string(std::string_view)>& show) {
  // substr stops at the end of a short setting, so the two sizes differ only when bytes were left
  // out, and only then does the hexadecimal end in "...".
  const std::string_view start = bytes.substr(0, kShownTokenBytes);
  return clipped(bytes, show) +
         (isPrintableAscii(bytes)
              ? ""
              : " (bytes " + hexBytes(start) + (start.size() < bytes.size() ? " ...)" : ")"));
}

std::string settingsSection(const RunConfig& config, const Display& display) {
  std::string text = "Settings, as read from config.dat:\n";
  const auto name = [&](std::string_view shown) { return nameText(shown, '"', display); };
  text += "  input path   " + settingBytes(config.inputPath, name) + "\n";
  text += "  output path  " + settingBytes(config.outputPath, name) + "\n";
  text += "  key field    " + std::to_string(config.keyField) + " (" + keyMeaning(config.keyField) +
          ")\n";
  text += "  select mode  " + std::to_string(config.selectMode) + " (" +
          ruleMeaning(config.selectMode, config.glossPattern, display) + ")\n";
  // A Japanese pattern in EUC-JP is not ASCII, so settingBytes adds its bytes in hexadecimal,
  // which stay readable where the characters themselves cannot be shown.
  if (config.rule == SelectionRule::SelectGlossContains) {
    text += "  pattern      " +
            settingBytes(config.glossPattern,
                         [&](std::string_view shown) { return patternText(shown, '"', display); }) +
            "\n";
  }
  return text;
}

// Each phrase brings its own leading space or comma, because writtenText appends it straight after
// "the report" or the line count.
std::string whereWritten(WriteTarget target) {
  switch (target) {
    case WriteTarget::StandardStream:
      return " on dictsift's own standard output or error (a file it is redirected to is emptied "
             "first; a closed pipe gives status 1)";
    case WriteTarget::StandardInput:
      return " into dictsift's own standard input (a file it reads from is emptied first)";
    case WriteTarget::NamedPipe:
      return ", once a reader opens the pipe (dictsift waits for one)";
    // A device ends up here. Created and emptied files do not: writtenText words them itself and
    // returns before it calls this.
    default:
      return " (a device: nothing is created or emptied)";
  }
}

// What the write sequence did with the output or the report.
std::string writtenText(const Prediction& prediction, FileRole role, const Display& display) {
  const JudgedFile& file = writeOf(prediction, role);
  const bool report = role == FileRole::Report;
  const std::string then = ", then " + lineCount(file.lines) + " written";
  const WriteTarget target = file.judgement.target;
  // The role's numeric value is the index, so the order of the FileRole values and that of the
  // replaced array must stay in step.
  const bool replaced = prediction.replaced[static_cast<std::size_t>(role)];
  // Where a file is created or written over through a link: the file the link leads to.
  const std::string link =
      file.judgement.linkTarget.empty()
          ? ""s
          : " (at " + pathText(file.judgement.linkTarget, display) + ", where the link leads)";
  switch (target) {
    case WriteTarget::Created:
      // With a created file only the report can be called replaced; for the output the flag counts
      // only when the file is emptied.
      if (report && replaced) return "replaced by the report" + link;
      return (report ? "created, holding the report"s : "created" + then) + link;
    case WriteTarget::Emptied:
      if (replaced) return (report ? "replaced by the report"s : "replaced: emptied" + then) + link;
      return (report ? "emptied, then the report written"s : "emptied" + then) + link;
    case WriteTarget::Device:
    case WriteTarget::StandardStream:
    case WriteTarget::StandardInput:
    case WriteTarget::NamedPipe:
    case WriteTarget::Fails:
      break;
  }
  // The targets that are no ordinary file share this form, as in "written to, the report, once a
  // reader opens the pipe (dictsift waits for one)".
  return "written to, " + (report ? "the report"s : lineCount(file.lines)) + whereWritten(target);
}

// Whether the run ran out of memory while it was reading this file.
bool ranOutReading(const Prediction& prediction, FileRole role) {
  // Only these two files are read. Without this return the choice below would map the output and
  // the report to the dictionary's stage and blame them for its failure.
  if (role != FileRole::Settings && role != FileRole::Dictionary) return false;
  const RunStage stage = role == FileRole::Settings ? RunStage::Settings : RunStage::Dictionary;
  // When the check itself ran out, the plan was already made, so the shortage says nothing about
  // the run's reading of a file.
  return prediction.plan.status == ExitStatus::OutOfMemory && !prediction.checkRanOutOfMemory &&
         prediction.plan.stage == stage;
}

std::string fileLine(std::string_view name, const Prediction& prediction, FileRole role,
                     const Display& display) {
  std::string line = "  " + std::string(name);
  // Pads the name so that the paths line up: "  settings" has 10 characters and gets 4 spaces, "
  // dictionary" has 12 and gets 2. A name of more than 12 characters would be cut by resize.
  line.resize(14, ' ');
  return line + pathText(pathOf(prediction.plan, role), display) + ": " +
         fateText(prediction, role, display) + "\n";
}

std::string filesSection(const Prediction& prediction, const Display& display) {
  std::string text = "Files, in the order dictsift uses them:\n";
  text += fileLine("settings", prediction, FileRole::Settings, display);
  // The input and output paths come from config.dat, so when it was not read there is nothing to
  // list after it.
  if (fileIn(prediction.plan, FileRole::Settings).step != FileStep::Read) return text;
  text += fileLine("dictionary", prediction, FileRole::Dictionary, display);
  text += fileLine("output", prediction, FileRole::Output, display);
  text += fileLine("report", prediction, FileRole::Report, display);
  return text;
}

// Needs a plan whose report lines are filled in, which predictionText makes sure of with
// isCounted. The first report line, index 0, is left out.
std::string reportSection(const Prediction& prediction) {
  const RunPlan& plan = prediction.plan;
  std::string text = fileIn(plan, FileRole::Report).step == FileStep::Written
                         ? "The report, in its own words:\n"s
                         : "The counts, as a report would hold them (dictsift stops before it "
                           "writes one):\n"s;
  return text + "  " + plan.reportLines[1] + "\n  " + plan.reportLines[2] + "\n";
}

// What dictsift-check --fix would write, and the command, where it writes anything.
std::string fixSection(const Prediction& prediction, const Display& display) {
  const std::optional<std::string> fix = checkCommand("--fix", display);
  // Either lack is enough to drop the section: a fix that would write nothing, or no command that
  // can be shown for it.
  if (!prediction.fixWrites || !fix) return "";
  const SettingsRewrite& rewrite = prediction.settings;
  std::string text = "\n";
  // Only a rewrite of config.dat that is done has a new text and a name for the old file to quote;
  // other fixes get the shorter wording. settingsLines ends with a blank line, so "then checks
  // again" starts on a line of its own.
  if (rewrite.done()) {
    text += wrapped("dictsift-check --fix writes what is said above, keeps the old config.dat as " +
                        pathText(rewrite.keptAs, display) + ", and writes config.dat as:",
                    "", "") +
            settingsLines(rewrite.text, display) + "then checks again and mends what that shows:\n";
  } else {
    text += wrapped(
        "dictsift-check --fix writes what is said above, then checks again and mends "
        "what that shows:",
        "", "");
  }
  return text + "\n      " + *fix + "\n";
}

// What a run that completes writes over and loses, where a mistake named says so: ", but the
// dictionary is replaced by the selected lines".
std::string lossText(const Prediction& prediction) {
  // The losses are taken from the findings alone, in their order, so an overwritten file is
  // mentioned here only if a mistake was recorded for it. An output that is the dictionary gives
  // ", but the dictionary is replaced by the selected lines".
  std::vector<std::string> lost;
  for (const Finding& finding : prediction.findings) {
    switch (finding.mistake) {
      case Mistake::OutputIsDictionary:
        // An original that is not empty means that the dictionary was converted from another file,
        // and that other file is the one lost.
        lost.emplace_back(finding.original.empty()
                              ? "the dictionary is replaced by the selected lines"
                              : "the file the dictionary was converted from is replaced by the "
                                "selected lines");
        break;
      case Mistake::OutputIsSettings:
        lost.emplace_back("config.dat is replaced by the selected lines");
        break;
      case Mistake::OutputIsReport:
        lost.emplace_back("the selected lines are replaced by the report");
        break;
      case Mistake::ReportIsInput:
        // This one mistake covers three files: finding.file singles out config.dat, and the
        // original then tells the dictionary from its source.
        lost.push_back(std::string(finding.file == FileRole::Settings ? "config.dat"
                                   : finding.original.empty()
                                       ? "the dictionary"
                                       : "the file the dictionary was converted from") +
                       " is replaced by the report");
        break;
      case Mistake::WrittenToInput:
        lost.emplace_back("whatever dictsift reads from is written over");
        break;
      default:
        break;
    }
  }
  return lost.empty() ? "" : ", but " + listed(lost, " and ");
}

}  // namespace

// Lays a settings text out as an indented block with a line break before it and a blank line after
// it. Each line goes through shownText, so bytes are displayed as the rest of the answer displays
// them.
std::string settingsLines(std::string_view text, const Display& display) {
  std::string lines = "\n";
  // For "a\r\nb" the first pass finds the line feed at 2, shows "a" and moves start to 3. The
  // second finds none, takes end as 4, shows "b", and start becomes 5, which ends the loop. A
  // final line feed therefore adds no empty line.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // The carriage return of a Windows line ending belongs to the line break, so it is not shown
    // as part of the setting.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines += "      " + shownText(line, '\0', display) + "\n";
    start = end + 1;
  }
  return lines + "\n";
}

std::string mistakesText(const Prediction& prediction, std::string_view heading,
                         const Display& display) {
  // The heading is left out when there are no findings, so callers can add this text without
  // checking first.
  if (prediction.findings.empty()) return "No mistake found.\n";
  std::string text = std::string(heading) + "\n";
  for (const Finding& finding : prediction.findings) {
    text += findingText(finding, prediction, display);
  }
  return text;
}

// Says what becomes of one file, from the step that the plan recorded for it. Only a written file
// needs the details of its write, so that case alone leaves the switch and goes to writtenText.
std::string fateText(const Prediction& prediction, FileRole role, const Display& display) {
  const FileInPlan& file = fileIn(prediction.plan, role);
  switch (file.step) {
    case FileStep::NotReached:
      // A file whose reading used up the memory is also recorded as not reached, so this has to be
      // asked first; otherwise it would be called "not touched".
      if (ranOutReading(prediction, role)) return "memory ran out while reading it";
      return prediction.leftUnread ? "not judged: the check cannot tell what the run reads"
                                   : "not touched";
    case FileStep::LeftUnread:
      return file.special == SpecialFile::NamedPipe ? "a named pipe, left unread"s
                                                    : "a device, left unread"s;
    case FileStep::Read:
      return role == FileRole::Dictionary
                 ? "read, " + lineCount(prediction.encoding.lines) + " checked"
                 : "read"s;
    case FileStep::CannotOpen:
      return "cannot be opened: " + reasonText(prediction, role, false, display);
    case FileStep::CannotRead:
      return "cannot be read: " + reasonText(prediction, role, false, display);
    case FileStep::CannotWrite:
      return "cannot be written: " + reasonText(prediction, role, false, display);
    case FileStep::Written:
      break;
  }
  return writtenText(prediction, role, display);
}

// The order of the tests matters. A run that fails returns from the switch, then a run that cannot
// be judged returns, and only what remains may be said to end with status 0.
std::string outcomeText(const Prediction& prediction, AnswerShown shown, const Display& display) {
  switch (prediction.plan.status) {
    case ExitStatus::Completed:
      break;
    case ExitStatus::OutOfMemory:
      // Both shortages carry the same plan status. This one happened in the check after planning,
      // so nothing may be claimed about how dictsift ends.
      if (prediction.checkRanOutOfMemory) {
        return "dictsift-check ran out of memory while checking, once the plan of the run was "
               "made: it cannot tell how the run ends, and ends with status 2.";
      }
      return "dictsift would end with status 2: memory ran out " + memoryStage(prediction) +
             ". This check holds the same data as dictsift and ran out too; dictsift takes all "
             "its memory before it opens the output, so no file is created or emptied.";
    case ExitStatus::FileError: {
      // The stopping file may be unset, and then the general words "a file fails" stand in for a
      // reason.
      const std::optional<FileRole> role = prediction.plan.stoppedAt;
      std::string text = "dictsift would end with status 1: " +
                         (role ? reasonText(prediction, *role, true, display) : "a file fails"s) +
                         ".";
      // Added only when the run stops before the report. An old report.euc may still lie in the
      // folder, and its counts could be taken for those of this run; when the report itself is
      // what fails, this note is omitted.
      if (fileIn(prediction.plan, FileRole::Report).step == FileStep::NotReached) {
        text +=
            "\nreport.euc is not touched: an old one stays as it was, and its counts are not "
            "this run's.";
      }
      return text;
    }
  }
  // The plan's status is still Completed here, but a file that was left unread makes that status
  // unproven, so this must come before the status 0 sentence.
  if (prediction.leftUnread) {
    return "This check cannot tell how dictsift would end: a named pipe or a device stands where "
           "it reads or writes. "
           "dictsift-check ends with status 3.";
  }
  std::string text =
      "dictsift would end with status 0: the run completes" + lossText(prediction) + ".";
  if (prediction.status == kMistakeFound) {
    text += "\ndictsift-check ends with status 3: ";
    // The caller tells what it has printed, since the sentence points the reader to it: a partial
    // answer has not shown the mistake and names the way to see it instead.
    switch (shown) {
      case AnswerShown::Whole:
        text += "it names a mistake above.";
        break;
      case AnswerShown::Part:
        text += "run it without options to see the mistake.";
        break;
      case AnswerShown::Fix:
        text += "it names a mistake above that is left.";
        break;
    }
  }
  return text;
}

// Where there is no POSIX shell with iconv (Windows), how to read the list that the run writes:
// dictsift-check shows it in the console, or writes it as UTF-8 text for Notepad; nothing
// elsewhere, or when the run would not write it.
std::string readingText(const Prediction& prediction, const Display& display) {
  const RunConfig& config = prediction.plan.settings.config;
  const std::optional<std::string> show = checkCommand("--show", display);
  // A status other than 0 also silences this, so a run with a mistake gets no advice on reading
  // its list. On a device no file is left to show afterwards.
  if (display.posixShell || prediction.status != 0 || !show ||
      writeOf(prediction, FileRole::Output).judgement.target == WriteTarget::Device) {
    return "";
  }
  const std::string verbatim = "\n      ";
  std::string text = "\n" +
                     wrapped("Once dictsift has written " + pathText(config.outputPath, display) +
                                 ", this shows the list in this window:",
                             "", "") +
                     verbatim + *show + "\n";
  const ByteString& copy = prediction.listCopy;
  // The copy is offered only when a name was found for it and the command needs no folder. The
  // same name goes into both commands, so Notepad opens what the first one wrote.
  if (!copy.empty() && display.commandFolder.empty()) {
    text += "\nand this writes it as UTF-8 text that Notepad opens:\n" + verbatim + *show + " > " +
            copy + verbatim + "notepad " + copy + "\n";
  }
  return text;
}

std::string predictionText(const Prediction& prediction, std::string_view folder,
                           const Display& display) {
  std::string text = "What a run of dictsift in " + pathText(folder, display) + " would do:\n\n";
  // Without this test the section would print settings that were never read from config.dat.
  const bool settingsRead = fileIn(prediction.plan, FileRole::Settings).step == FileStep::Read;
  if (settingsRead) text += settingsSection(prediction.plan.settings.config, display) + "\n";
  text += filesSection(prediction, display) + "\n";
  if (isCounted(prediction)) text += reportSection(prediction) + "\n";
  // The reach text can be empty, and then its blank line is left out too.
  if (const std::string reach = reachText(prediction, display, ReachShown::InAnswer);
      !reach.empty()) {
    text += reach + "\n";
  }
  text +=
      mistakesText(prediction, "Mistakes found:", display) + fixSection(prediction, display) + "\n";
  // Whole is right here because the mistakes were added in full just before. The reading advice
  // comes last and is often empty.
  return text + outcomeText(prediction, AnswerShown::Whole, display) + "\n" +
         readingText(prediction, display);
}

}  // namespace dictsift

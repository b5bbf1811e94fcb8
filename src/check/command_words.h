#pragma once

#include <string>
#include <string_view>

#include "check/options.h"
#include "check/terminal_text.h"

// What dictsift-check says about its own command line.
namespace dictsift {

// --help: the usage, what the check does, its statuses, the options of the table, and how to
// read the manual pages of the check and of the run.
std::string helpText(const std::string& manual, const std::string& runManual);
std::string versionText(std::string_view version);

// A wrong argument: an unknown option, a second folder, --why without its word, or an option for
// a second action.
std::string usageErrorText(const CheckCommand& command, const Display& display);

// A folder argument that names a file, or that cannot be entered for reason.
std::string notAFolderText(std::string_view folder, const Display& display);
std::string folderErrorText(std::string_view folder, const std::string& reason,
                            const Display& display);

// The word of --why as typed cannot be looked for: it is not UTF-8 text, or holds a character
// that EUC-JP cannot hold.
std::string wordErrorText(std::string_view typed);

// A standard stream that goes into a file the check reads (dictsift-check --show >> verbs.euc),
// which would then grow as it is read: nothing is written.
std::string streamIntoInputText(bool errorStream, std::string_view path, const Display& display);

// --show cannot read the settings, finds "-" named as the output, or cannot read the output.
std::string showNoSettingsText();
std::string showDashText();
std::string showNoFileText(std::string_view path, int reason, const Display& display);
// --show leaves unread an output that is a named pipe or a device.
std::string showSpecialFileText(std::string_view path, const Display& display);

}  // namespace dictsift

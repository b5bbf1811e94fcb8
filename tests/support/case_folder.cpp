/*
 * Builds a check case in memory by adding the example dictionary, then config.dat if the case has
 * one, then the made things in their listed order.
 */
#include "support/case_folder.h"

namespace dictsift::support {

VirtualFolder caseFolder(const CheckCase& c) {
  VirtualFolder folder;
  folder.file("dictionary.euc", exampleDictionary());
  if (c.config) folder.file("config.dat", *c.config);
  for (const Made& made : c.made) {
    switch (made.kind) {
      case Made::Kind::File:
        folder.file(made.path, made.bytes);
        break;
      case Made::Kind::Folder:
        folder.folder(made.path);
        break;
      case Made::Kind::Link:
        folder.link(made.path, made.bytes);
        break;
      case Made::Kind::Pipe:
        folder.pipe(made.path);
        break;
      case Made::Kind::ReadOnly:
        folder.readOnly(made.path);
        break;
      case Made::Kind::Example:
        // Bytes of "x\n" here put one extra line ahead of the dictionary's first.
        folder.file(made.path, made.bytes + exampleDictionary());
        break;
    }
  }
  return folder;
}

}  // namespace dictsift::support

// Keeping what the Windows profile functions wrote into a file while a document of it was
// open: a three-way merge of the plain entries between the document, the file as it stands
// now, and the file as the document last read or wrote it.
#pragma once

#include "document.h"

namespace nestcfg {

// The key of an entry: its section's path and its name, case folded.
std::string PlainKey(const std::string& path, const std::string& name);
PlainValues CollectPlainValues(const Section& root);

// Every plain entry that the file (disk) holds differently from before (then), and that the
// document left as it was then, takes the file's state: added, changed, or removed. An
// entry the document changed itself keeps the document's value.
void MergePlainChanges(Section& root, const Section& disk, const PlainValues& then);

} // namespace nestcfg

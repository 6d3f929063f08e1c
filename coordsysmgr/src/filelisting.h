// The transformation files of a folder as the manager and the copy dialog list them: one
// stream per file ("*.XFM"), read when it is listed, shown as a level-0 item (picture 7, the
// stream as its data) with its coordinate systems at level 1 (the sequences as data).
#pragma once

#include <string>

#include "baselib/directory.h"
#include "geoxform/xform.h"
#include "winlib/sfttree.h"

constexpr char kTransformationPattern[] = "*.XFM";

// What listing one file found.
struct ListedFile {
    VXFormStream* stream = nullptr; // none when it was skipped or no stream could be made
    bool readOnly = false;          // the file has the read-only attribute
    bool readWhole = false;         // the file opened and every sequence it declares was read
};

// A new empty stream of the folder; none when the transformation library is missing.
VXFormStream* NewStream(const char* folder);
// Makes a stream for the file and reads it; with userOnly a read-only file is skipped.
ListedFile OpenListedFile(VDirectory* folder, const char* name, bool userOnly);
// Appends the file's item and its systems below it (collapsed); answers the file's item.
int AddFileItem(TSftTree& tree, VXFormStream* stream);
// The stream of a level-0 item (none for an item without one).
VXFormStream* FileStream(const TSftTree& tree, int item);
// The file item that holds the item: itself at level 0, else its nearest ancestor at level 0.
int FileItemOf(const TSftTree& tree, int item);
// Destroys the stream of every level-0 item and clears the items' data; the sequences still
// in a stream go with it.
void DestroyFileStreams(TSftTree& tree);
// Deletes every item, redrawing only at the end.
void ClearTree(TSftTree& tree);
// The file name of a stream.
std::string StreamName(VXFormStream* stream);
// The name of a coordinate system.
std::string SequenceName(VTransformSequence* sequence);

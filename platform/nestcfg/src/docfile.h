// A document's life with its file: opening (reading or creating), flushing with the merge of
// what the profile functions wrote meanwhile, and renaming.
#pragma once

#include "document.h"

#include <memory>

namespace nestcfg {

// Null, with the last error set, when the file is missing (and create is false), cannot be
// read or created, or cannot be parsed.
std::unique_ptr<Document> OpenDocument(const char* path, bool create);

// True when the file holds the document afterwards.
bool FlushDocument(Document& document);

bool RenameDocument(Document& document, const char* path);

} // namespace nestcfg

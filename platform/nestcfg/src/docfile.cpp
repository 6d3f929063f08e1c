// Opening, flushing and renaming documents.
#include "docfile.h"

#include "names.h"
#include "plainmerge.h"
#include "storage.h"
#include "textform.h"

#include <windows.h>

namespace nestcfg {

namespace {

// The error code is what callers test; the debug output names the file, the line and what
// is wrong with it, for the person who has to mend the file.
void ReportParseFailure(ParseResult result, const std::string& path, const ParseProblem& problem) {
    std::string report = "nestcfg: refused " + DescribeRefusal(path, problem) + "\n";
    OutputDebugStringA(report.c_str());
    SetLastError(result == ParseResult::UnknownVersion ? ERROR_NOT_SUPPORTED : ERROR_FILE_CORRUPT);
}

bool WriteDocument(Document& document) {
    if (!ReplaceFileSafely(document.path, FormatDocumentText(document.Root()))) return false;
    document.changed = false;
    document.plainOnDisk = CollectPlainValues(document.Root());
    return true;
}

} // namespace

std::unique_ptr<Document> OpenDocument(const char* path, bool create) {
    std::string fullPath = ResolvePath(path);
    if (fullPath.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    RemoveStaleTemporaries(fullPath);
    auto document = std::make_unique<Document>();
    document->path = fullPath;
    std::string bytes;
    switch (ReadWholeFile(fullPath, &bytes)) {
    case ReadResult::Missing:
        if (!create || !WriteDocument(*document)) return nullptr;
        return document;
    case ReadResult::Failed:
        return nullptr;
    case ReadResult::Ok:
        break;
    }
    ParseProblem problem;
    ParseResult result = ParseDocumentText(bytes, document->Root(), &problem);
    if (result != ParseResult::Ok) {
        ReportParseFailure(result, fullPath, problem);
        return nullptr;
    }
    document->plainOnDisk = CollectPlainValues(document->Root());
    return document;
}

// The file is read again first: plain entries that the profile functions wrote since are
// merged in, so the write that follows keeps them. A file that no longer parses is not
// merged from; it is replaced only when the document has changes of its own.
bool FlushDocument(Document& document) {
    std::string bytes;
    ReadResult read = ReadWholeFile(document.path, &bytes);
    if (read == ReadResult::Ok) {
        Document disk;
        if (ParseDocumentText(bytes, disk.Root()) == ParseResult::Ok) {
            MergePlainChanges(document.Root(), disk.Root(), document.plainOnDisk);
            document.plainOnDisk = CollectPlainValues(disk.Root());
        }
    }
    if (!document.changed && read != ReadResult::Missing) return true;
    return WriteDocument(document);
}

// A change of case only is a rename of the same file.
bool RenameDocument(Document& document, const char* path) {
    std::string fullPath = ResolvePath(path);
    if (fullPath.empty()) return false;
    if (fullPath == document.path) return true;
    bool sameFile = SameName(fullPath, document.path);
    if (!sameFile && IsExistingName(fullPath)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    if (IsExistingFile(document.path) && !RenameFile(document.path, fullPath)) return false;
    document.path = fullPath;
    return true;
}

} // namespace nestcfg

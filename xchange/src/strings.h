// The ids of xchange.dll's string table (xchange.rc), and of the record schema's texts that
// the converters load through a record class's class server.
#pragma once

namespace XchangeString {
enum : unsigned {
    kImportExport = 101,
    kVQXImport = 102,
    kVQXExport = 103,
    kImport = 104,
    kExport = 105,
    kReducedCoordExport = 106,
    kCardImport = 107, // no text: the card importer's description is empty
    kVQXFiles = 200,
    kVQX41Files = 201,
    kVQX57Files = 202,
    kVQX41ReducedFiles = 203,
    kVQX57ReducedFiles = 204,
    kZKCFiles = 205,
    kInvalidXFM = 210,
    kXFMFileChanged = 211,
    kDatumChanged = 212,
    kNotXFMProject = 213,
    kBackedOut = 214,
    kNotXFormFile = 215,
    kDamagedLine = 216, // "%s" the file, "%u" the line number
    kStopLine = 217,    // "%u" the line number, "%s" the file: where a text-format import stopped
    kProjectIsXForm = 230,
    kZkcTerminated = 231,
    // 232-238, 251: the faults of card records (CardFault)
    // The question of a line that cannot be read: "%u" the line, "%s" the file, "%s" why.
    kUnreadableLine = 240,
    // Why a data-collector line cannot be read.
    kNoHeaderLine = 241,
    kNoRecordCode = 242,
    kFieldFault = 244, // "%u" to "%u" the columns, "%s" their text, "%s" the kind
    kKindNumber = 245,
    kKindDigit = 246,
    kKindHexDigit = 247,
    kKindInteger = 248,
    kKindCoded = 249,
    kDamagedText = 250,
    kLineNotStored = 260, // "%u" the line number, "%s" the file, "%s" the store's reason
    kFileNotKept = 261,   // "%s" the file, "%s" the store's reason
};
} // namespace XchangeString

namespace SchemaString {
enum : unsigned {
    kAtmosCorr = 9020,
    kCRCorr = 9021,
    kSeaLevelCorr = 9023,
    kNo = 9312,
    kYes = 9313,
};
} // namespace SchemaString

namespace ExportString {
enum : unsigned {
    kPointId = 133,         // "Point ID "
    kAlphaCharacters = 134, // " contains alpha characters export is canceled"
    kTooLarge = 135,        // " is to large export is canceled"
    kTerminated = 140,      // "Export Process Terminated"
    kCannotOpen = 141,      // "Cannot open export file"
    kNullFind = 142,        // "NULL FIND": a text-format export of an empty raw-data list
    kNoRecord = 143,        // "no precord"
    kMissingData = 144,     // "Error missing required field data"
    kDestination = 145,     // "export destination field"
    kLosesPrecision = 146,  // "is smaller than source field \nexport will lose precision"
    kTruncates = 147,       // "is smaller than source field \ntruncation will occur"
    // "%u" the record number, "%s" its class, "%u" the column: a line that would not read back
    kLineDoesNotReadBack = 148,
    kAtmosCrn = 951,
    kCAndRCrn = 952,
    kSeaLevelCrn = 953,
};
} // namespace ExportString

namespace SchemaExportString {
enum : unsigned {
    kPlaneCurvatureCorrection = 9318,
};
} // namespace SchemaExportString

namespace DefinitionString {
enum : unsigned {
    kNoTdfFile = 111,
    kNotATdfFile = 112,
    kNoDescription = 113,
    kNoRecord = 114,
    kNoSeparatorSection = 115,
    kNoSeparatorSubsection = 116,
    kNoField = 117,
    kNoDirection = 118,
    kNoPass = 119,
    kNoRecordList = 121,
    kNoFieldSubsection = 122,
    kNoGroupSection = 123,
    kImportTerminated = 124,
    kCannotOpenImport = 125,
    kInvalidSeparator = 126,
    kReviewGroup = 127,
    kObjectSaveFailed = 129,
    kObjectUnloadFailed = 130,
};
} // namespace DefinitionString

// The names of a format definition file ("*.TDF", a document of the hierarchical INI
// library): its top-level sections, the entries of each and the name lists of its choice
// entries. The editor and the import and export engines share these texts; they are the
// file's own spelling ("Seperator" included) and must not change.
#pragma once

namespace tdf {

// Top-level sections, in the order a new definition creates the first four.
inline constexpr char kDescriptionSection[] = "TDF Description";
inline constexpr char kRecordSection[] = "Record";
inline constexpr char kFieldSection[] = "Field";
inline constexpr char kTerminatorSection[] = "Terminators";
inline constexpr char kSeparatorSection[] = "Seperator";
inline constexpr char kGroupSection[] = "SepGroups";
inline constexpr char kImportSection[] = "Import";
inline constexpr char kExportSection[] = "Export";

// "TDF Description".
inline constexpr char kFileType[] = "File Type"; // choice of kFileTypes
inline constexpr char kName[] = "Name";
inline constexpr char kExtension[] = "Extension";
inline constexpr char kHeader[] = "Header"; // flag
inline constexpr char kFooter[] = "Footer"; // flag

// "Record" itself: the framing of every record.
inline constexpr char kRecordId[] = "Record ID"; // choice of kRecordIds
inline constexpr char kRecordFixedLength[] = "Fixed Length";
inline constexpr char kTerminatedBy[] = "Terminated By";
inline constexpr char kMultiline[] = "Multiline"; // flag

// A record's subsection of "Record".
inline constexpr char kIdentifier[] = "Identifier";
inline constexpr char kIgnoreCase[] = "Ignorecase";                 // flag (also of a field)
inline constexpr char kLive[] = "Live";                             // flag
inline constexpr char kVariableFieldOrder[] = "Variablefieldorder"; // flag
inline constexpr char kRecordLayout[] = "Record Layout";            // list
inline constexpr char kFieldAliasLayout[] = "Field Alias Layout";   // list

// "Field" itself: the field options of the format (flags).
inline constexpr char kFieldsTagged[] = "Fields Tagged";
inline constexpr char kFieldsVariable[] = "Fields Variable";
inline constexpr char kFieldsOptional[] = "Fields Optional";

// A field's subsection of "Field".
inline constexpr char kTag[] = "Tag";
inline constexpr char kFieldProp[] = "FieldProp"; // choice of kFieldProps
inline constexpr char kFieldFixedLength[] = "Fixed Length";
inline constexpr char kFieldTerminatedBy[] = "Terminatedby";
inline constexpr char kDataType[] = "Data Type";
inline constexpr char kFullPad[] = "Full";
inline constexpr char kRightPad[] = "Right";
inline constexpr char kLeftPad[] = "Left";
inline constexpr char kAlignment[] = "Alignment";       // choice of kAlignments
inline constexpr char kSetMissingTo[] = "Setmissingto"; // choice of kMissingRules
inline constexpr char kMissingValue[] = "Value";
inline constexpr char kDecimals[] = "Decimals";
inline constexpr char kIfNullExport[] = "IfnullExport"; // "Omit", "Null", "Value" or "Error"
inline constexpr char kExportValue[] = "ExportValue";

// A separator's and a terminator's subsection: "Value"; a group's: the list "Seperators".
inline constexpr char kValue[] = "Value";
inline constexpr char kGroupMembers[] = "Seperators";

// An import or export pass subsection: the list of its records (import) or classes (export).
inline constexpr char kPassRecords[] = "Pass Records";

// Choice names, each list ended by a null entry as the library's choice calls take them.
inline const char* const kFileTypes[] = {"Coordinate", "Raw Data", nullptr};
inline const char* const kRecordIds[] = {"Fixed Length", "Terminated", nullptr};
inline const char* const kFieldProps[] = {"Fixed Length", "Terminated by", nullptr};
inline const char* const kAlignments[] = {"Left", "Right", "Center", nullptr};
inline const char* const kMissingRules[] = {"Null", "Value", nullptr};

enum FileType { ftCoordinate = 0, ftRawData = 1 };
enum RecordFraming { rfFixedLength = 0, rfTerminated = 1 };

// The three record terminators of a new definition, in the order it creates them.
struct TerminatorEntry {
    const char* name;
    const char* value; // one or two three-digit character codes
};
inline constexpr TerminatorEntry kNewTerminators[] = {
    {"< CR     >< LF     >", "013010"},
    {"< LF     >", "010"},
    {"< CR     >", "013"},
};
// The terminator a new definition is framed by.
inline constexpr char kNewTerminatedBy[] = "< CR     >";

// The file extension the editor writes.
inline constexpr char kFileExtension[] = ".TDF";

// Link source kinds besides record names and class descriptions.
inline constexpr char kLinkEquation[] = "Eqn";
inline constexpr char kLinkText[] = "Txt";
inline constexpr char kLinkNone[] = "None";
inline constexpr char kNullSource[] = "<Null>";

} // namespace tdf

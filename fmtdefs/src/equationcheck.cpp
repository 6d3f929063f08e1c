// The equation check; see equationcheck.h.
#include "equationcheck.h"

#include <vector>

#include "calcexpr/calcexpr.h"
#include "equationcallbacks.h"
#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"

namespace fmtdefs {

namespace {

// Judges an equation by compiling it against a symbol table made for that one call; nothing is
// evaluated. CheckEquation fills the table with PI, the functions and the fields that the source
// items lead to: in export mode the properties of record classes, otherwise the aliases whose data
// type the document gives. Each field carries a heap block that FieldFunc frees on release. The
// library reports errors through a plain callback, so the text travels in the global gMessage, and
// two checks must not run at the same time.
constexpr uint16_t kShownCategories = 8; // properties of a category below this are linkable
// The same number that Func_1 returns as its type, so an XYZ axis and a function result have one
// type in the check.
constexpr uint32_t kRealType = 11;
const char* const kFunctions[] = {"Tan", "Sin", "Cos", "ArcTan", "ArcSin", "ArcCos"};
// The value of the symbol "PI" in the check's table. The check only compiles an equation (names
// and types), so the figure reaches no result; the evaluator that computes equations
// (xchange's Equation_Calc) has a pi of its own for degrees, 3.141592654.
constexpr double kCheckPi = 3.14159;

std::string gMessage;

// Keeps the first message that is not empty; later ones from the same check are dropped.
// CheckEquation must therefore clear gMessage beforehand.
void KeepMessage(const char* text) {
    if (gMessage.empty() && text) gMessage = text;
}

// An equation writes a field in braces, so the name "Code" is entered as "{Code}". Without a block
// for its types the field is left out.
void AddField(SymbolTable* table, const std::string& name, uint32_t type, uint32_t baseType) {
    unsigned long block = NewFieldTypes(type, baseType);
    if (!block) return;
    if (_exp_AddField(table, ("{" + name + "}").c_str(), FieldFunc, block) != EXP_OK)
        FieldFunc(SYM_RELEASE, nullptr, block); // not held by the table: freed here
}

void AddProperty(SymbolTable* table, VMetaClass* level, uint16_t index) {
    const std::string label = level->GetPropLabel(index);
    const uint32_t type = level->GetPropType(index);
    // One coordinate property becomes three fields, "{XYZ Northing}", "{XYZ Easting}" and "{XYZ
    // Elevation}", each with the real base type in place of the property's own.
    if (label == "XYZ") {
        for (const char* axis : {" Northing", " Easting", " Elevation"})
            AddField(table, label + axis, type, kRealType);
        return;
    }
    AddField(table, label, type, TyGetBaseType(type));
}

// Finds a class by its description, as that is the text a link carries. The match is exact, and
// abstract classes and those outside VRecBase are passed over.
VMetaClass* RecordClass(const std::string& description) {
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext())
        if (!meta->IsAbstract() && meta->IsKindOf(ClassId::VRecBase) && description == meta->GetDescription())
            return meta;
    return nullptr;
}

// The class's own properties are all added, whatever their category. Those of its base classes are
// added only below the limit (7 is in, 8 is out), and the climb stops before VRecBase itself.
void AddClassFields(SymbolTable* table, VMetaClass* meta) {
    for (uint16_t index = 0; index < meta->GetPropCount(); ++index)
        AddProperty(table, meta, index);
    for (VMetaClass* level = meta->GetBase(); level && level->GetId() != ClassId::VRecBase;
         level = level->GetBase())
        for (uint16_t index = 0; index < level->GetPropCount(); ++index)
            if (level->GetPropCategory(index) < kShownCategories) AddProperty(table, level, index);
}

void AddExportFields(SymbolTable* table, const std::vector<std::string>& items) {
    std::string previous;
    for (const std::string& item : items) {
        tdf::Link link;
        // Only neighbouring items are compared: the kinds A, A, B, A add the fields of A twice. An
        // entry that the table refuses has its block freed in AddField.
        if (!tdf::SplitLink(item, link) || link.kind == previous) continue;
        previous = link.kind;
        if (VMetaClass* meta = RecordClass(link.kind)) AddClassFields(table, meta);
    }
}

// The field an alias of the record stands for: the element of the first pair whose alias is
// it (an element name equal to it first, or no pair, leaves the alias itself).
std::string FieldOfAlias(HINISECTION record, const std::string& alias) {
    const std::vector<std::string> names = tdf::SplitList(tdf::IniReadEntry(record, tdf::kRecordLayout));
    const std::vector<std::string> aliases =
        tdf::SplitList(tdf::IniReadEntry(record, tdf::kFieldAliasLayout));
    // Names and aliases are paired by position up to the end of the shorter list: with names
    // "North", "East" and aliases "N", "E", the alias "E" gives "East".
    for (size_t i = 0; i < names.size() && i < aliases.size(); ++i) {
        if (names[i] == alias) return alias;
        if (aliases[i] == alias) return names[i];
    }
    return alias;
}

// The value type named exactly as the field dialog writes it; false for none.
bool TypeNamed(const std::string& name, uint32_t& type) {
    for (uint32_t id = 0; id < kValueTypeCount; ++id) {
        if (name == TyGetName(id)) {
            type = id;
            return true;
        }
    }
    return false;
}

void AddImportFields(SymbolTable* table, const std::vector<std::string>& items, HINIFILE document,
                     const std::string& owner) {
    HINISECTION records = tdf::TdfFindSection(document, tdf::kRecordSection);
    HINISECTION fields = tdf::TdfFindSection(document, tdf::kFieldSection);
    HINISECTION ownRecord = records ? ini_FindSubSection(records, owner.c_str()) : nullptr;
    for (const std::string& item : items) {
        tdf::Link link;
        if (!tdf::SplitLink(item, link) || link.kind.empty() || link.source == tdf::kNullSource) continue;
        const std::string alias = link.source;
        // Aliases are translated only for links to the owner record; for other kinds the source is
        // itself taken as the field name.
        const std::string field = link.kind == owner && ownRecord ? FieldOfAlias(ownRecord, alias) : alias;
        HINISECTION section = fields ? ini_FindSubSection(fields, field.c_str()) : nullptr;
        uint32_t type = 0;
        if (!section || !TypeNamed(tdf::IniReadEntry(section, tdf::kDataType), type)) continue;
        // The type comes from the field's section, but the entry is made under the alias, the name
        // that the link uses.
        AddField(table, alias, type, TyGetBaseType(type));
    }
}

} // namespace

std::vector<std::string> SourceItems(const std::string& sources) {
    // A closing tab is added if missing, so "a\tb" and "a\tb\t" both give "a" and "b". Empty text
    // gives no items, while two tabs in a row give an empty one.
    std::string text = sources;
    if (!text.empty() && text.back() != '\t') text += '\t';
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', start)) {
        items.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    return items;
}

// Takes what follows the last bar without its leading spaces: "Point | North" gives "North".
// Without a bar the whole item is used, and trailing spaces stay.
std::string SourceOf(const std::string& item) {
    size_t bar = item.rfind('|');
    std::string rest = bar == std::string::npos ? item : item.substr(bar + 1);
    size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : rest.substr(start);
}

EquationResult CheckEquation(int mode, const std::string& sources, HINIFILE document,
                             const std::string& owner, const std::string& equation) {
    EquationResult result;
    gMessage.clear();
    _exp_SetErrorFunc(KeepMessage);
    SymbolTable* table = nullptr;
    if (_exp_CreateSymTab(&table) == EXP_OK && table) {
        // The table is given the address of pi, which stays in scope until the table is deleted
        // below.
        double pi = kCheckPi;
        _exp_AddSymbol(table, "PI", &pi);
        for (const char* function : kFunctions)
            _exp_AddFunc1(table, function, Func_1);
        const std::vector<std::string> items = SourceItems(sources);
        if (mode == ExportEquation)
            AddExportFields(table, items);
        else
            AddImportFields(table, items, document, owner);
        Expr* expression = nullptr;
        // At most the first 255 characters are compiled, so the verdict on a longer equation rests
        // on those alone.
        result.accepted = _exp_CompileExpr(equation.substr(0, 255).c_str(), table, &expression) == EXP_OK;
        // The expression goes before the table it was compiled against.
        _exp_DeleteExpr(expression);
        _exp_DeleteSymTab(table);
    }
    // Takes KeepMessage out again, so that errors outside a check do not reach gMessage.
    _exp_SetErrorFunc(nullptr);
    result.message = result.accepted ? std::string() : gMessage;
    return result;
}

} // namespace fmtdefs

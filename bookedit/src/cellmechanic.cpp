// Cell mechanics: the target walk, texts, parsing and the validated, undoable write.
#include "cellmechanic.h"

#include "cellclipboard.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "apptools/undolist.h"
#include "bookedit/treeedit.h"
#include "dbstore/dbstore.h"
#include "editactions.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "useraction.h"

namespace {

// These ids go to the grid's ModuleString together with a fallback text. Write also picks its
// fallback by comparing the id with the literals 20010 and 20011, so a renumbered cut or paste id
// has to be changed there too.
constexpr unsigned kCutDescription = 20010;
constexpr unsigned kPasteDescription = 20011;
constexpr unsigned kEditDescription = 20012;
// The refusals of typed values: label, typed text, example; and the hint after each.
constexpr unsigned kFormRefusal = 20013;
constexpr unsigned kRangeRefusal = 20014;
constexpr unsigned kValueRefusal = 20015;
constexpr unsigned kRefusalHint = 20016;
// RefusalText passes label, typed text and example in this order to whichever format it gets. A
// replacement string must keep the order and use nothing but %s; it may leave out trailing ones,
// as the next two formats do with the example.
const char kFormStandIn[] =
    "%s: \"%s\" cannot be read. Type the value as the cell shows it, for example \"%s\".";
const char kRangeStandIn[] = "%s: \"%s\" is out of range.";
const char kValueStandIn[] = "%s: \"%s\" is not a value this cell takes.";
const char kRefusalHintStandIn[] = "Correct it, or press Escape to keep the old value.";

// A string value read into a buffer is a reference of the reader's own.
class StringSlot {
public:
    // The slot takes over the reference whose pointer lies in the buffer. The pointer is read from
    // the buffer again at the end, so the buffer must outlive the slot and its first bytes must
    // stay unchanged until then.
    explicit StringSlot(unsigned char* buffer) : buffer_(buffer) {}
    ~StringSlot() {
        if (VString* s = Get()) s->Release();
    }
    VString* Get() const {
        VString* s = nullptr;
        memcpy(&s, buffer_, sizeof s);
        return s;
    }

private:
    unsigned char* buffer_;
};

// Copies at most length - 1 characters and always ends the text: "Easting" into a buffer of 5
// gives "East". A null text counts as empty; without a buffer or with length 0 nothing is touched.
void CopyCut(const char* text, char* buffer, uint32_t length) {
    if (!buffer || length == 0) return;
    lstrcpynA(buffer, text ? text : "", int(length));
}

} // namespace

// ---- ObjectPointer -------------------------------------------------------------------------

ObjectPointer::ObjectPointer(VDB* database, VObject* fetched)
    : database_(database), object_(static_cast<VRtti*>(fetched)) {}

ObjectPointer::~ObjectPointer() {
    Reset();
}

// The source is emptied so that a fetched object is released once, by its new holder.
ObjectPointer::ObjectPointer(ObjectPointer&& other) noexcept
    : database_(other.database_), object_(other.object_) {
    other.database_ = nullptr;
    other.object_ = nullptr;
}

ObjectPointer& ObjectPointer::operator=(ObjectPointer&& other) noexcept {
    if (this != &other) {
        Reset();
        database_ = other.database_;
        object_ = other.object_;
        other.database_ = nullptr;
        other.object_ = nullptr;
    }
    return *this;
}

// Only an object that came with a database is released through it. One without a database belongs
// to somebody else and is merely forgotten.
void ObjectPointer::Reset() {
    if (database_ && object_) database_->ReleaseObject(object_);
    database_ = nullptr;
    object_ = nullptr;
}

bool IsDatabaseObject(VRtti* object) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    return meta && meta->IsKindOf(ClassId::VDBObject);
}

// Reads property 0 of VDBObject. A null object, or one from which the property cannot be read,
// gives the null id.
int32_t DatabaseObjectId(VRtti* object) {
    int32_t id = kNullObjectId;
    if (!object || !SvrGetPropValue(object, ClassId::VDBObject, 0, &id)) return kNullObjectId;
    return id;
}

// ---- Making a mechanic ---------------------------------------------------------------------

std::unique_ptr<CellMechanic> CellMechanic::Make(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell) {
    // The value type is known only after the constructor's walk, so a plain mechanic is made first
    // to learn it. The listed types then get their own class, which walks again for itself; the
    // plain one goes away on return and releases what it fetched. Any other type keeps the plain
    // mechanic.
    std::unique_ptr<CellMechanic> mechanic(new CellMechanic(grid, binding, cell));
    switch (mechanic->ValueType()) {
    case vtEnum:
        return std::unique_ptr<CellMechanic>(new CellMechanicEnum(grid, binding, cell));
    case vtString:
        return std::unique_ptr<CellMechanic>(new CellMechanicString(grid, binding, cell));
    case vtDateTime:
        return std::unique_ptr<CellMechanic>(new CellMechanicDateTime(grid, binding, cell));
    case vtGpsSecond:
        return std::unique_ptr<CellMechanic>(new CellMechanicGpsSecond(grid, binding, cell));
    case vtLLH:
        return std::unique_ptr<CellMechanic>(new CellMechanicLLH(grid, binding, cell));
    case vtXYZ:
        return std::unique_ptr<CellMechanic>(new CellMechanicXYZ(grid, binding, cell));
    default:
        return mechanic;
    }
}

CellMechanic::CellMechanic(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
    : grid_(grid), binding_(binding), cell_(cell) {
    FindTarget();
}

// The walk from the row's object along the cell's path. A class-id valued step holds the id of
// a database object, fetched for the read and released after it; any other step holds an
// object's address. A missing object or a null value ends the walk without a target.
void CellMechanic::FindTarget() {
    // The final property is the last path step's, or the cell's own when there is no path. It and
    // the value type are settled before the walk can end early, so a mechanic without a target
    // still has its type for Make, for null values and for labels.
    const bool hasPath = cell_.PathDepth > 0 && cell_.Path;
    const CellPathStep* last = hasPath ? &cell_.Path[cell_.PathDepth - 1] : nullptr;
    finalClass_ = last ? last->ClassId : cell_.ClassId;
    finalIndex_ = last ? last->Index : cell_.Index;
    element_ = last ? last->Element : cell_.Element;
    // For an enumeration property GetPropType gives the id of the enumeration, as Enumeration()
    // uses it, and not a value type; vtEnum takes its place here.
    if (VMetaClass* meta = SvrGetMetaClass(finalClass_))
        valueType_ = meta->IsPropEnum(finalIndex_) ? uint32_t(vtEnum) : meta->GetPropType(finalIndex_);

    VDB* database = grid_.GetDatabase();
    ObjectPointer current;
    if (!binding_) return;
    // Kind 1 bindings hold a database object's id, the others the address of an object in memory.
    // The address is used without taking ownership.
    if (binding_->Kind == 1) {
        if (!database) return;
        VObject* start = database->GetObject(int32_t(binding_->ObjectId), 0);
        if (!start) return;
        current = ObjectPointer(database, start);
    } else {
        current = ObjectPointer(reinterpret_cast<VRtti*>(uintptr_t(binding_->ObjectId)));
        if (!current.Get()) return;
    }
    // With a PathDepth of 2, step 0 follows the cell's own property and step 1 follows Path[0].
    // Path[1] is the final property, which is read and written on the target and not followed.
    if (hasPath) {
        // Steps: the cell's own property, then all path steps but the last.
        for (uint32_t step = 0; step < cell_.PathDepth; ++step) {
            uint32_t classId = step == 0 ? cell_.ClassId : cell_.Path[step - 1].ClassId;
            uint16_t index = step == 0 ? cell_.Index : cell_.Path[step - 1].Index;
            uint32_t element = step == 0 ? cell_.Element : cell_.Path[step - 1].Element;
            VMetaClass* meta = SvrGetMetaClass(classId);
            if (!meta) return;
            if (meta->IsPropClassId(index)) {
                int32_t id = kNullObjectId;
                if (!database || !SvrGetPropArrayRange(current.Get(), classId, index, element, 1, &id) ||
                    id == kNullObjectId)
                    return;
                VObject* next = database->GetObject(id, 0);
                if (!next) return;
                // The move assignment releases the object of the step before, which is no longer
                // needed once its property has given the next id.
                current = ObjectPointer(database, next);
            } else {
                VObject* next = nullptr;
                if (!SvrGetPropArrayRange(current.Get(), classId, index, element, 1, &next) || !next) return;
                current = ObjectPointer(static_cast<VRtti*>(next));
            }
        }
    }
    // Only a completed walk sets the target. Each early return leaves it empty and lets the local
    // pointer release whatever was fetched so far.
    target_ = std::move(current);
}

bool CellMechanic::GetKey(CellKey& key) const {
    if (!HasTarget()) return false;
    // A database object can also be reached by its address, without a fetch. Asking its class as
    // well gives it the same id-based key on either way; anything else is keyed by its address.
    if (target_.IsDatabaseObject() || IsDatabaseObject(target_.Get())) {
        key.DatabaseFlag = 1;
        key.ObjectId = uint32_t(DatabaseObjectId(target_.Get()));
    } else {
        key.DatabaseFlag = 0;
        key.ObjectId = uint32_t(reinterpret_cast<uintptr_t>(target_.Get()));
    }
    key.ClassId = finalClass_;
    key.Index = finalIndex_;
    return true;
}

VEnumInfo* CellMechanic::Enumeration() const {
    VMetaClass* meta = SvrGetMetaClass(finalClass_);
    if (!meta || !meta->IsPropEnum(finalIndex_)) return nullptr;
    return SvrGetEnum(meta->GetPropType(finalIndex_));
}

// ---- Texts ---------------------------------------------------------------------------------

bool CellMechanic::MayChange() const {
    VMetaClass* meta = SvrGetMetaClass(finalClass_);
    return cell_.EditableFlag && meta && !meta->IsPropReadOnly(finalIndex_) && !grid_.IsRowReadOnly(binding_);
}

bool CellMechanic::MayEdit() const {
    return cell_.ValueFlag && MayChange();
}

bool CellMechanic::MayClear() const {
    // An unknown class gives false here, as it does in MayChange.
    VMetaClass* meta = SvrGetMetaClass(finalClass_);
    return MayChange() && meta && !meta->IsPropNotNull(finalIndex_);
}

std::string CellMechanic::GetLabel() {
    VMetaClass* meta = SvrGetMetaClass(finalClass_);
    return meta ? meta->GetPropLabel(finalIndex_) : "";
}

std::string CellMechanic::LabelPrefix() const {
    if (!cell_.ValueFlag) return "";
    // GetLabel is virtual and not const, hence the cast. Element 2 of an array property labelled
    // "Height" gives "Height[2]: ".
    std::string prefix = const_cast<CellMechanic*>(this)->GetLabel();
    VMetaClass* meta = SvrGetMetaClass(finalClass_);
    if (meta && meta->IsPropArray(finalIndex_)) prefix += "[" + std::to_string(element_) + "]";
    return prefix + ": ";
}

std::string CellMechanic::CellText() {
    char text[kCellTextMax + 1] = {};
    GetText(text, sizeof text);
    std::string shown = LabelPrefix() + text;
    // The limit holds for prefix and value together, so a prefix of 10 characters leaves
    // kCellTextMax - 10 for the value.
    if (shown.size() > size_t(kCellTextMax)) shown.resize(kCellTextMax);
    return shown;
}

bool CellMechanic::Format(const void* value, char* buffer, uint32_t length) {
    VFmtParse* units = grid_.GetUnitSettings();
    return units && units->Format(valueType_, value, buffer, length);
}

void CellMechanic::GetText(char* buffer, uint32_t length) {
    unsigned char value[kValueBufferSize] = {};
    // The buffer is emptied first because Format may fail without writing to it, for example when
    // the grid has no unit settings. The result of Read is not needed: a failed read leaves the
    // null of the type, which is formatted like any value.
    CopyCut("", buffer, length);
    Read(value);
    Format(value, buffer, length);
}

bool CellMechanic::Parse(const char* text, void* value) {
    VFmtParse* units = grid_.GetUnitSettings();
    return units && units->Parse(valueType_, text, value);
}

bool CellMechanicEnum::Format(const void* value, char* buffer, uint32_t length) {
    VEnumInfo* info = Enumeration();
    if (!info) return false;
    // An enumeration value is a 32-bit index in the first four bytes of the buffer; Parse stores
    // it the same way and leaves the buffer alone when no entry matches.
    uint32_t index = 0;
    memcpy(&index, value, sizeof index);
    CopyCut(info->GetValueLabel(index), buffer, length);
    return true;
}

bool CellMechanicEnum::Parse(const char* text, void* value) {
    VEnumInfo* info = Enumeration();
    uint32_t index = 0;
    if (!info || !info->FindValue(text, &index)) return false;
    memcpy(value, &index, sizeof index);
    return true;
}

void CellMechanicString::GetText(char* buffer, uint32_t length) {
    unsigned char value[kValueBufferSize] = {};
    CopyCut("", buffer, length);
    // ReadRaw brings a string reference of our own, and the slot releases it after the text has
    // been copied out.
    if (!HasTarget() || !ReadRaw(value)) return;
    StringSlot slot(value);
    if (slot.Get()) CopyCut(slot.Get()->GetText(), buffer, length);
}

// ---- Reading, committing, writing ----------------------------------------------------------

bool CellMechanic::ReadRaw(void* value) {
    // The whole buffer is cleared, not just the bytes of the type, so callers must always pass
    // kValueBufferSize bytes. When no value comes the buffer holds the null of the type.
    memset(value, 0, kValueBufferSize);
    if (HasTarget() && SvrGetPropArrayRange(Target(), finalClass_, finalIndex_, element_, 1, value))
        return true;
    TySetNull(valueType_, value);
    return false;
}

bool CellMechanic::Read(void* value) {
    bool read = ReadRaw(value);
    // AfterRead turns the stored form into the shown one in place. It is skipped for a failed
    // read, so a null stays the plain null of the type.
    if (read) AfterRead(value);
    return read;
}

void CellMechanic::CancelEdit() {
    grid_.CloseEditor();
}

void CellMechanic::FinishEdit() {
    grid_.CloseEditor();
}

void CellMechanic::Commit(const char* text) {
    if (!HasTarget()) {
        CancelEdit();
        return;
    }
    unsigned char stored[kValueBufferSize] = {};
    unsigned char typed[kValueBufferSize] = {};
    ReadRaw(stored);
    // Parsing starts from the stored value because a component cell fills in only its own part;
    // the other components must keep what is stored.
    memcpy(typed, stored, sizeof typed);
    if (!Parse(text, typed)) { // the editor stays open for a correction
        RefuseText(text);
        return;
    }
    // PrepareWrite brings the typed value into stored form, so it has to run before the comparison
    // below, which would otherwise set a shown form against a stored one.
    if (!PrepareWrite(typed)) {
        grid_.RefuseValue(RefusalText(kRangeRefusal, kRangeStandIn, text));
        return;
    }
    // Only the bytes of the value type count. An unchanged value closes the editor without a write
    // and so without an entry in the undo list.
    if (memcmp(stored, typed, TyGetSize(valueType_)) != 0)
        ValidateAndWrite(typed, text);
    else
        FinishEdit();
}

void CellMechanicString::Commit(const char* text) {
    if (!HasTarget()) {
        CancelEdit();
        return;
    }
    unsigned char stored[kValueBufferSize] = {};
    ReadRaw(stored);
    StringSlot slot(stored);
    // Strings are compared by content, since their buffers hold only pointers. A null string and
    // an empty typed text count as equal, so leaving an empty cell writes nothing; "abc" typed
    // over a null gives -1 and is written.
    int difference = slot.Get() ? slot.Get()->Compare(text) : (text && *text ? -1 : 0);
    if (difference == 0) {
        FinishEdit();
        return;
    }
    VString* typed = SvrCreateStringA(text ? text : "", 0, -1);
    if (!typed) return;
    unsigned char value[kValueBufferSize] = {};
    memcpy(value, &typed, sizeof typed);
    ValidateAndWrite(value, text ? text : "");
    // Our own reference is given back only now because the value buffer holds the bare pointer
    // throughout validation, refusal and write.
    typed->Release();
}

void CellMechanic::ValidateAndWrite(const void* value, const char* typed) {
    if (SvrValidateArrayRange(Target(), finalClass_, finalIndex_, element_, 1, value)) {
        // The edit ends before the write, so whatever the write sets off finds it already
        // finished.
        FinishEdit();
        Write(value, kEditDescription);
        return;
    }
    // The grid decides what follows a failed validation: true keeps the edit open with a refusal,
    // false gives the edit up.
    if (grid_.ValidationFailed(Target(), finalClass_, finalIndex_, element_, value))
        RefuseValue(value, typed);
    else
        CancelEdit();
}

// ---- Refused values ------------------------------------------------------------------------

std::string CellMechanic::RefusalText(unsigned id, const char* standIn, const std::string& typed) {
    std::string format = grid_.ModuleString(id, standIn);
    std::string label = GetLabel();
    std::string example = ExampleText();
    char text[512] = {};
    // The range and value formats have two placeholders, and snprintf ignores the surplus example.
    // A message longer than 511 characters is cut; the hint is added afterwards and stays whole.
    snprintf(text, sizeof text, format.c_str(), label.c_str(), typed.c_str(), example.c_str());
    return std::string(text) + "\n\n" + grid_.ModuleString(kRefusalHint, kRefusalHintStandIn);
}

// A text that reads as a number too large or too small for a value is out of range; any
// other text the unit settings cannot read is not in their form.
void CellMechanic::RefuseText(const char* text) {
    const char* start = text ? text : "";
    while (*start == ' ' || *start == '\t')
        ++start;
    char* end = nullptr;
    // strtod sets errno only on failure, so an old ERANGE has to be cleared first.
    errno = 0;
    double number = strtod(start, &end);
    // "1e999" overflows and "inf" is not finite, so both are out of range. "abc" gives no number
    // and "12abc" gives a finite 12; both are reported as not in the right form.
    bool outOfRange = end != start && (errno == ERANGE || !isfinite(number));
    grid_.RefuseValue(outOfRange ? RefusalText(kRangeRefusal, kRangeStandIn, start)
                                 : RefusalText(kFormRefusal, kFormStandIn, start));
}

void CellMechanic::RefuseValue(const void* value, const char* typed) {
    std::string shown;
    // A value that was not typed into this cell comes without text and is shown as the cell would
    // format it.
    if (typed) {
        shown = typed;
    } else {
        char text[kCellTextMax + 1] = {};
        Format(value, text, sizeof text);
        shown = text;
    }
    grid_.RefuseValue(RefusalText(kValueRefusal, kValueStandIn, shown));
}

std::string CellMechanic::ExampleText() {
    unsigned char value[kValueBufferSize] = {};
    Read(value);
    uint32_t type = valueType_;
    const unsigned char* part = value;
    ComponentDef def = {};
    // For a component cell only that component is tested for null; other cells test the whole
    // value by its own type.
    if (GetComponent(cell_.Component, def)) {
        type = def.type;
        part = value + def.offset;
    }
    // A null would give no useful example, so the whole buffer is zeroed and the zero value of the
    // type is formatted instead.
    if (TyIsNull(type, part)) memset(value, 0, sizeof value);
    char text[kCellTextMax + 1] = {};
    if (!Format(value, text, sizeof text)) return "";
    return text;
}

// The action goes into the undo list before the value is written, so that whoever undoes "the
// last action" while the write is announced undoes this very edit. A write that fails takes
// its action out again. The write, with all that the page's rules change after it, is one
// user action.
bool CellMechanic::Write(const void* value, unsigned descriptionId) {
    UserActionBlock block(grid_.GetDatabase());
    VUndoList* undo = grid_.GetUndoList();
    Action* action = nullptr;
    bool alive = false;
    if (undo) {
        std::string description = grid_.ModuleString(descriptionId, descriptionId == 20010   ? "Cut"
                                                                    : descriptionId == 20011 ? "Paste"
                                                                                             : "Edit");
        VDB* database = grid_.GetDatabase();
        // A database object is recorded together with its database, any other object by its
        // address alone.
        if (database && IsDatabaseObject(Target()))
            action =
                new ActionEditDB(database, Target(), finalClass_, element_, finalIndex_, description.c_str());
        else
            action = new ActionEditMem(Target(), finalClass_, element_, finalIndex_, description.c_str());
        // The action may be destroyed while the write is announced, for instance when the undo
        // list is used meanwhile. The flag tells whether the pointer may still be used, so it is
        // tested before every use after the write.
        alive = true;
        action->WatchLife(&alive);
        // An action that the list does not take is still ours to destroy. The value is written all
        // the same, but without undo.
        if (!undo->Add(action)) {
            action->Destroy();
            action = nullptr;
        }
    }
    bool written = SvrSetPropArrayRange(Target(), finalClass_, finalIndex_, element_, 1, value);
    if (action && alive) {
        // Undo works on the list's last action, so it is called only while the list's description
        // matches this action's. Disarm comes first because the failed write left nothing to put
        // back; the action only has to leave the list.
        if (!written && undo->GetDescription() == action->GetDescription()) {
            action->Disarm();
            undo->Undo();
        }
        // The flag is a local variable, so an action that lives on must stop watching it before
        // this method returns. Undo may just have destroyed the action, hence the second test.
        if (alive) action->WatchLife(nullptr);
    }
    return written;
}

void CellMechanic::CommitShownValue(void* value) {
    if (!HasTarget()) {
        CancelEdit();
        return;
    }
    unsigned char stored[kValueBufferSize] = {};
    ReadRaw(stored);
    // The caller's buffer is changed in place from shown to stored form. The comparison below
    // therefore needs the raw stored value: a GPS second is shown as a date and a time but
    // compared as seconds.
    if (!PrepareWrite(value)) { // the edit stays pending
        char text[kCellTextMax + 1] = {};
        Format(value, text, sizeof text);
        grid_.RefuseValue(RefusalText(kRangeRefusal, kRangeStandIn, text));
        return;
    }
    if (memcmp(stored, value, TyGetSize(valueType_)) != 0)
        ValidateAndWrite(value);
    else
        FinishEdit();
}

bool CellMechanic::Validates(const void* value) {
    return HasTarget() && SvrValidateArrayRange(Target(), finalClass_, finalIndex_, element_, 1, value);
}

// ---- Components ----------------------------------------------------------------------------

bool CellMechanic::FormatComponent(uint32_t component, const void* value, char* buffer, uint32_t length) {
    ComponentDef def = {};
    VFmtParse* units = grid_.GetUnitSettings();
    CopyCut("", buffer, length);
    // An unknown component or missing unit settings gives false with an empty text.
    if (!GetComponent(component, def) || !units) return false;
    return units->Format(def.type, static_cast<const unsigned char*>(value) + def.offset, buffer, length);
}

bool CellMechanic::ParseComponent(uint32_t component, const char* text, void* value) {
    ComponentDef def = {};
    VFmtParse* units = grid_.GetUnitSettings();
    if (!GetComponent(component, def) || !units) return false;
    // Only the bytes at the component's offset are the parser's to fill, so the caller must supply
    // a buffer that already holds the other components.
    return units->Parse(def.type, text, static_cast<unsigned char*>(value) + def.offset);
}

// ---- Clipboard -----------------------------------------------------------------------------

void CellMechanic::CopyText(ClipboardSession& clipboard, const void* value) {
    char text[kCellTextMax + 1] = {};
    Format(value, text, sizeof text);
    clipboard.PutText(text);
}

bool CellMechanic::Copy(ClipboardSession& clipboard) {
    unsigned char value[kValueBufferSize] = {};
    bool read = ReadRaw(value);
    // Composite values travel in their stored form as well, so a paste stores what was copied.
    if (IsComposite() && read) clipboard.PutValue(valueType_, value);
    // AfterRead changes the buffer in place, so it may run only after the stored form has gone to
    // the clipboard. Without a value the text of the null is copied, and the copy still counts as
    // done.
    if (read) AfterRead(value);
    CopyText(clipboard, value);
    return true;
}

bool CellMechanic::Cut(ClipboardSession& clipboard) {
    if (!HasTarget()) return false;
    unsigned char value[kValueBufferSize] = {};
    Read(value);
    // The text is on the clipboard before the value is emptied. If the write then fails, Cut
    // returns false but the copied text stays there.
    CopyText(clipboard, value);
    return Clear();
}

bool CellMechanic::Clear() {
    if (!HasTarget()) return false;
    unsigned char value[kValueBufferSize] = {};
    // The null is written without validation and without asking MayClear, so callers have to ask
    // it first.
    TySetNull(valueType_, value);
    return Write(value, kCutDescription);
}

bool CellMechanic::PastedValue(ClipboardSession& clipboard, void* value) {
    std::string text;
    if (!HasTarget() || !clipboard.GetText(text)) return false;
    Read(value); // a component cell parses into the value it shows
    // On success the buffer holds the stored form, ready for Validates and Write. After a failure
    // its content may be half changed and must not be used.
    return Parse(text.c_str(), value) && PrepareWrite(value);
}

bool CellMechanic::CanPaste(ClipboardSession& clipboard) {
    unsigned char value[kValueBufferSize] = {};
    // The same two tests as in Paste, without the write, so the answer and the later paste agree
    // for the same clipboard and target. A change to one belongs in the other.
    return PastedValue(clipboard, value) && Validates(value);
}

bool CellMechanic::Paste(ClipboardSession& clipboard) {
    unsigned char value[kValueBufferSize] = {};
    if (!PastedValue(clipboard, value) || !Validates(value)) return false;
    return Write(value, kPasteDescription);
}

// ---- Strings on the clipboard --------------------------------------------------------------

void CellMechanicString::CopyText(ClipboardSession& clipboard, const void*) {
    // The value argument is ignored; the text is read afresh through GetText because Format gives
    // nothing for strings.
    char text[kCellTextMax + 1] = {};
    GetText(text, sizeof text);
    clipboard.PutText(text);
}

bool CellMechanicString::Copy(ClipboardSession& clipboard) {
    CopyText(clipboard, nullptr);
    return true;
}

bool CellMechanicString::Cut(ClipboardSession& clipboard) {
    if (!HasTarget()) return false;
    // The inherited Cut would read the string into a plain buffer and keep its reference; here
    // GetText reads it and releases it again.
    CopyText(clipboard, nullptr);
    return Clear();
}

bool CellMechanicString::Clear() {
    // Strings are emptied to "" and not to null. Commit treats the two as equal.
    return HasTarget() && WriteString("", kCutDescription);
}

VString* CellMechanicString::PastedString(ClipboardSession& clipboard) {
    std::string text;
    if (!HasTarget() || !clipboard.GetText(text)) return nullptr;
    return SvrCreateStringA(text.c_str(), 0, -1);
}

bool CellMechanicString::CanPaste(ClipboardSession& clipboard) {
    VString* text = PastedString(clipboard);
    if (!text) return false;
    unsigned char value[kValueBufferSize] = {};
    // The buffer carries the pointer but no reference of its own; the one from PastedString is
    // released below whether or not the string is valid.
    memcpy(value, &text, sizeof text);
    bool valid = Validates(value);
    text->Release();
    return valid;
}

bool CellMechanicString::Paste(ClipboardSession& clipboard) {
    VString* text = PastedString(clipboard);
    if (!text) return false;
    unsigned char value[kValueBufferSize] = {};
    memcpy(value, &text, sizeof text);
    // A string that does not validate is never written. The release has to wait until Write is
    // done with the pointer in the buffer.
    bool written = Validates(value) && Write(value, kPasteDescription);
    text->Release();
    return written;
}

bool CellMechanicString::WriteString(const char* text, unsigned descriptionId) {
    // The new string's reference is held through the write and released whether or not the write
    // succeeds.
    VString* value = SvrCreateStringA(text, 0, -1);
    if (!value) return false;
    unsigned char buffer[kValueBufferSize] = {};
    memcpy(buffer, &value, sizeof value);
    bool written = Write(buffer, descriptionId);
    value->Release();
    return written;
}

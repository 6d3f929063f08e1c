// The field book page's loading: the header rows, one editor per record in record-number
// order with the nesting of stations, jobs and sets, and printing of the rows.
#include <string>
#include <vector>

#include "apptools/progress.h"
#include "bookedit/bookedit.h"
#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "fbwindow.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/recbase.h"
#include "recschema/recordtypes.h"

namespace {

// Fills the page from the field book's raw-data list. ReloadPage empties the page and calls
// LoadRecords, which collects the record ids, adds the header rows through a temporary header
// object and then lets a short-lived editor object insert the rows of each record whose type has
// an editor class. One Nesting object lives through the whole loop and carries the level from
// record to record, so the result depends on the order of the ids. Objects taken from the database
// are given back once their rows are in.
constexpr unsigned kStringLoading = 1027;
constexpr int32_t kNoRecordType = 0;

// How one record goes in and what it does to the nesting of the records after it.
struct Placement {
    // The level goes into the editor's construction record, the flags into its InsertRows call.
    int32_t level;
    uint32_t flags;
};

// For job, plain note, station, observation, set, observation the levels are 0, 1, 1, 2, 2, 3. The
// depth a set adds lasts until the next station or job puts the level back.
class Nesting {
public:
    // The level and flags of a record of the type; updates the nesting for the next records.
    Placement Next(int32_t type, const std::string& derivationCode) {
        Placement placement = {level_, 0};
        bool keepsAfterJob = false;
        switch (type) {
        case RecordType::RecStation:
        case RecordType::RecGPSStation:
        case RecordType::RecLLHStation:
            placement.level = 1;
            level_ = 2;
            break;
        case RecordType::RecJob:
            // The early return skips the reset at the end of Next, which would clear afterJob_
            // again at once.
            placement = {0, InsertFlags::ReadOnly};
            level_ = 1;
            afterJob_ = true;
            return placement;
        case RecordType::RecSetObservations:
            // The placement already holds the old level, so the set itself stays there and only
            // the records after it go one deeper.
            ++level_;
            break;
        case RecordType::RecScale:
            // Applies only while the job's run lasts. The scale record then ends that run, so a
            // second one takes the ordinary level.
            if (afterJob_) placement = {2, InsertFlags::ReadOnly};
            break;
        case RecordType::RecNote:
            // A "CP" note keeps the run after the job open, so further "CP" notes and a following
            // scale record also get level 2 and read-only rows.
            if (derivationCode == "CP" && afterJob_) {
                placement = {2, InsertFlags::ReadOnly};
                keepsAfterJob = true;
            } else if (derivationCode == "CC" || derivationCode == "DU") {
                placement.flags = InsertFlags::ReadOnly;
            }
            break;
        case RecordType::RecObservation:
        case RecordType::RecObservationMC:
            // Observations leave afterJob_ as it was; they neither start nor end the run.
            keepsAfterJob = true;
            break;
        default:
            break;
        }
        if (!keepsAfterJob) afterJob_ = false;
        return placement;
    }

private:
    int32_t level_ = 0;
    bool afterJob_ = false;
};

// The ids of the book's raw-data list in record-number order; false without book or list.
bool RecordIdsOf(VDB* database, int32_t fieldBookId, std::vector<int32_t>& ids) {
    // The ids are copied out so that list and book can be given back before a record is loaded.
    // The index is set before FirstId because it decides the order of the walk.
    VObject* book = database ? database->GetObject(fieldBookId, 0) : nullptr;
    if (!book) return false;
    int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetRawDataListId();
    VObject* listObject = database->GetContainer(listId, 0);
    if (listObject) {
        auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(listObject));
        list->SetIndex(kRecNumKey);
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
            ids.push_back(id);
        database->ReleaseContainer(listObject);
    }
    database->ReleaseObject(book);
    // The pointer is only tested here, not followed; the container has already been released.
    return listObject != nullptr;
}

} // namespace

void FBTab::ReloadPage(VProgress* progress) {
    // While this scope lives, OnPropertySet ignores changes, so loading does not set off the
    // page's rules.
    SuspendScope suspended(*this);
    SendMessage(WM_SETREDRAW, FALSE);
    ClearRows();
    LoadRecords(progress);
    FitColumns();
    RenumberFieldBook();
    SendMessage(WM_SETREDRAW, TRUE);
    // Turning redraw on again does not paint what changed meanwhile, so the whole window is
    // invalidated.
    InvalidateRect(GetHandle(), nullptr, TRUE);
    // InsertRecord reads this flag to decide whether a reduction is asked for.
    changedSinceReduction_ = true;
}

void FBTab::LoadRecords(VProgress* progress) {
    std::vector<int32_t> ids;
    // A book without records gets no rows at all, not even the header rows.
    if (!RecordIdsOf(database_, fieldBookId_, ids) || ids.empty()) return;
    VFBHeader::Ctor headerRecord = {0, this, database_};
    if (VObject* header = SvrCreateObject(ClassId::VFBHeader, &headerRecord)) {
        static_cast<VFBHeader*>(static_cast<VRtti*>(header))->AddHeaderRows();
        SvrDeleteObject(header);
    }
    std::string progressText = EditorString(kStringLoading);
    Nesting nesting;
    uint16_t counter = 0;
    for (int32_t id : ids) {
        VObject* object = database_->GetObject(id, 0);
        if (!object) continue;
        VRtti* record = static_cast<VRtti*>(object);
        int32_t type = kNoRecordType;
        SvrGetPropValue(record, ClassId::VRecBase, RecBaseProp::RecordType, &type);
        // The type also keeps this value when the property cannot be read. The object has to be
        // released before the loop goes on.
        if (type == kNoRecordType || type == RecordType::RecUserDefined) {
            database_->ReleaseObject(object);
            continue;
        }
        if (uint32_t editorClass = EditorClassForRecordType(type)) {
            // Next runs only for types with an editor class, so a record that gets no rows does
            // not shift the level of those after it.
            Placement placement =
                nesting.Next(type, ReadText(record, ClassId::VRecBase, RecBaseProp::DerivationCode));
            VFBInterface::Ctor editorRecord = {0, id, this, database_, placement.level, -1};
            if (VObject* editor = SvrCreateObject(editorClass, &editorRecord)) {
                static_cast<VFBInterface*>(editor)->InsertRows(placement.flags);
                SvrDeleteObject(editor);
            }
        }
        if (progress) {
            // The count runs from 1 to 100 and starts again: the 250th counted record reports 50.
            // Records skipped above are not counted.
            ++counter;
            progress->Progress(SvrCreateStringA(progressText.c_str(), 0, -1), counter);
            if (counter >= 100) counter = 0;
        }
        database_->ReleaseObject(object);
    }
}

void FBTab::FillHeaderRows() {
    // LoadRecords adds the header rows before any record row, so an empty page has none to fill.
    if (GetRowCount() == 0) return;
    VFBHeader::Ctor headerRecord = {0, this, database_};
    if (VObject* header = SvrCreateObject(ClassId::VFBHeader, &headerRecord)) {
        static_cast<VFBHeader*>(static_cast<VRtti*>(header))->FillHeaderRows();
        SvrDeleteObject(header);
    }
}

bool FBTab::PrintRows(HDC dc, RECT& area) {
    if (!dc) return false;
    return Print(dc, area, PrintAllRows);
}

bool FBTab::NextPage(RECT& rect) {
    VBookeditWin* view = window_ ? window_->GetView() : nullptr;
    return view ? view->PrintPage(&rect) : false;
}

void FBTab::PageHeader(char suffix) {
    if (VBookeditWin* view = window_ ? window_->GetView() : nullptr) view->EndPrint(suffix);
}

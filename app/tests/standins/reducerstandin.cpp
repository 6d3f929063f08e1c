// The stand-in of the reducer: each Reduce takes the next script, stores its points through
// the store as the reducer does (a reduced point record in the book's point list, its entry
// at the tail of the project's reduced point list) and answers the script's answer.
#include <string.h>

#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "reducer/reducer.h"
#include "standinclasses.h"
#include "standins.h"

namespace {

// Each Reduce call is logged, takes one script from the front of the shared queue and writes that
// script's points to the caller's store and project. StorePoint creates the record first, because
// both the book's point list and the project's list refer to it by the id the store gives it.
// Tests queue scripts beforehand and find the new ids in storedPoints.
ReducerStandInState gState;

int32_t IdOf(VObject* object) {
    // A null object gives kNullObjectId.
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

void StorePoint(const ReducerStandInPoint& point, int32_t bookId, VDBContainerBase* pointList,
                VProject* project, VDB* db) {
    VString* pointId = SvrCreateStringW(point.id.c_str(), 0, -1);
    VString* empty = SvrCreateStringW("", 0, -1);
    VRedCoord::Ctor record = {{0},     pointId, {point.xyz[0], point.xyz[1], point.xyz[2]},
                              empty,   bookId,  1,
                              pointId, empty,   {0, 0, 0}};
    VObject* stored = db->CreateObject(ClassId::VRedCoord, &record);
    // Both strings are released before the result is checked, so they are let go even when the
    // store makes no object.
    pointId->Release();
    empty->Release();
    if (!stored) return;
    int32_t id = IdOf(stored);
    pointList->Put(id, nullptr);
    ReducedPointEntry entry = {};
    entry.objectId = uint32_t(id);
    // The entry was zeroed, and at most one byte less than the array is copied, so a long id is
    // cut but still ends in a zero.
    strncpy(entry.pointId, point.id.c_str(), sizeof entry.pointId - 1);
    project->GetReducedPointList()->AddTail(&entry);
    gState.storedPoints.push_back(id);
    db->ReleaseObject(stored);
}

class StandInReducer final : public VReducer {
public:
    StandInReducer() { ++gState.created; }
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        ++gState.destroyed;
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gReducerStandInMeta; }
    uint32_t Reduce(int32_t fieldBookId, VProject* project, VDB* database, VProgress* progress,
                    HWND owner) override {
        // Logged before the queue is looked at, so calls without a script count too.
        gState.calls.push_back({fieldBookId, project, database, progress, owner});
        if (gState.scripts.empty()) return 0;
        // Copied, not referenced, because the erase below destroys the front element. With two
        // scripts queued, the third call returns 0.
        ReducerStandInScript script = gState.scripts.front();
        gState.scripts.erase(gState.scripts.begin());
        VObject* book = database->GetObject(fieldBookId, 0);
        // The script is already used up here: its points are dropped, but its answer still goes
        // back.
        if (!book) return script.answer;
        VObject* list = database->GetContainer(static_cast<VFieldBook*>(book)->GetPointListId(), 0);
        if (list) {
            for (const ReducerStandInPoint& point : script.points)
                StorePoint(point, fieldBookId, static_cast<VDBContainerBase*>(list), project, database);
            database->ReleaseContainer(list);
        }
        database->ReleaseObject(book);
        return script.answer;
    }
    VObject* Impl() override { return this; }
};

} // namespace

VMetaClass* gReducerStandInMeta = nullptr;

VObject* CreateReducerStandIn(uint32_t, void*) {
    if (gState.refuseCreation) return nullptr;
    return (new StandInReducer)->Impl();
}

void ResetReducerStandIn() {
    gState = ReducerStandInState();
}

extern "C" ReducerStandInState* ReducerStandIn() {
    return &gState;
}

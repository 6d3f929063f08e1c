// Reduces radial field books of 10 000 and 100 000 observations (known stations, each with a
// back-bearing, a target height and 20 shots; the larger book holds more than 65 535 records)
// through the reducer, and prints the seconds of each step (timed at the progress texts), the
// cost of an observation at both sizes and their ratio (near 1 when a run costs linear time),
// and the passes' points per second against a plain loop of the same reduction steps over the
// same observations held in arrays, the limit. The books are built once, inside one block of
// changes, in a project folder on a memory file system when the host has one. It leaves the
// observations and the reduced points in the build's bench folder, where host.sh recomputes
// the points on its own.
#include "baselib/angles.h"
#include "benchsupport.h"
#include "objtestkit.h"
#include "creducer.h"
#include "reduction.h"

#include "apptools/progress.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/recobservation.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"
#include "recschema/redcoord.h"
#include "testkit.h"

#include <windows.h>

#include <math.h>
#include <stdio.h>

#include <map>
#include <string>
#include <vector>

using bench::IdOf;
using bench::NewList;
using bench::Now;
using bench::WindowsPath;

namespace {

constexpr double kDeg = baselib::kRadiansPerDegree;
constexpr int kShotsPerStation = 20;

// Times each step of a run: the seconds from one progress text to the next. A report of the
// step under way costs a comparison of its text, no copy, so the clock adds little to a step.
class StepClock final : public VProgress {
public:
    bool Progress(VString* text, uint16_t) override {
        const char* step = text ? text->GetText() : "";
        if (current_ != step) {
            double now = Now();
            if (!current_.empty()) seconds[current_] += now - since_;
            current_ = step;
            since_ = now;
        }
        if (text) text->Release();
        return false;
    }
    void Stop() {
        if (!current_.empty()) seconds[current_] += Now() - since_;
        current_.clear();
    }
    std::map<std::string, double> seconds;

private:
    std::string current_;
    double since_ = 0;
};

struct Shot {
    double horizontal, vertical, slope; // radians, radians, metres
};

void Set(VRtti* r, uint32_t level, uint16_t index, double value) {
    SvrSetPropValue(r, level, index, &value);
}
void Set(VRtti* r, uint32_t level, uint16_t index, const std::string& text) {
    VString* string = SvrCreateStringW(text.c_str(), 0, -1);
    SvrSetPropValue(r, level, index, &string);
    string->Release();
}

// One radial book: station k at (1000 k, 5000, 100); shot j at 18 j degrees, zenith 88 to
// 92 degrees, 30 to 220 m.
struct Book {
    VFieldBook* fieldBook;
    int32_t id;
    std::vector<Shot> shots;
};

Book BuildBook(VDB* db, VString* profile, int observations) {
    VFieldBook::Ctor record = {{0},
                               1,
                               NewList(db, ClassId::VRawDataList),
                               NewList(db, ClassId::VPointList),
                               NewList(db, ClassId::VMru),
                               NewList(db, ClassId::VMru),
                               db,
                               profile};
    Book book;
    book.fieldBook = static_cast<VFieldBook*>(db->CreateObject(ClassId::VFieldBook, &record));
    book.id = IdOf(book.fieldBook);
    VDBContainerBase* raw =
        static_cast<VDBContainerBase*>(db->GetContainer(book.fieldBook->GetRawDataListId(), 0));
    uint32_t number = 0;
    auto add = [&](uint32_t classId, auto fill) {
        VObject* r = db->CreateObject(classId, nullptr);
        ++number;
        SvrSetPropValue(static_cast<VRtti*>(r), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
        fill(static_cast<VRtti*>(r));
        raw->Put(IdOf(r), nullptr);
        db->ReleaseObject(r);
    };
    for (int k = 0; k * kShotsPerStation < observations; ++k) {
        const std::string station = "S" + std::to_string(k);
        add(ClassId::VRecStation, [&](VRtti* r) {
            Set(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, station);
            Set(r, ClassId::VNEEBase, NEEBaseProp::Northing, 1000.0 * k);
            Set(r, ClassId::VNEEBase, NEEBaseProp::Easting, 5000.0);
            Set(r, ClassId::VNEEBase, NEEBaseProp::Elevation, 100.0);
            Set(r, ClassId::VRecStation, RecStationProp::TheodoliteHeight, 1.5);
        });
        add(ClassId::VRecBackBearing, [&](VRtti* r) {
            Set(r, ClassId::VRecBackBearing, RecBackBearingProp::SourceReducedId, station);
            Set(r, ClassId::VRecBackBearing, RecBackBearingProp::TargetReducedId, std::string("RO"));
            Set(r, ClassId::VRecBackBearing, RecBackBearingProp::Azimuth, 10 * kDeg);
            Set(r, ClassId::VRecBackBearing, RecBackBearingProp::Horizontal, 0.0);
        });
        add(ClassId::VRecTarget,
            [&](VRtti* r) { Set(r, ClassId::VRecTarget, RecTargetProp::TargetHeight, 1.3); });
        for (int j = 0; j < kShotsPerStation; ++j) {
            Shot shot = {18 * j * kDeg, (88 + (j % 5)) * kDeg, 30.0 + 10 * j};
            book.shots.push_back(shot);
            add(ClassId::VRecObservation, [&](VRtti* r) {
                const uint32_t ob = ClassId::VRecObservation;
                Set(r, ob, RecObservationProp::SourceReducedId, station);
                Set(r, ob, RecObservationProp::TargetReducedId, station + "-" + std::to_string(j));
                Set(r, ob, RecObservationProp::Horizontal, shot.horizontal);
                Set(r, ob, RecObservationProp::Vertical, shot.vertical);
                Set(r, ob, RecObservationProp::SlopeDistance, shot.slope);
            });
        }
    }
    db->ReleaseObject(raw);
    return book;
}

// The limit: the same reduction steps over the observations in arrays, no store, no search.
double PlainLoopRate(const std::vector<Shot>& shots) {
    ReductionSettings settings;
    InstrumentConstants instrument;
    ObservationRecord record = {};
    double checksum = 0;
    double start = Now();
    for (size_t i = 0; i < shots.size(); ++i) {
        const StationSetUp setUp =
            SetUpOn(LocatedAt({1000.0 * (i / kShotsPerStation), 5000, 100}, 1.5), {10 * kDeg, 0}, 1.3);
        record.rawHorizontal = shots[i].horizontal;
        record.rawVertical = shots[i].vertical;
        record.slopeDistance = shots[i].slope;
        const ReducedObservation r = ReduceObservation(record, setUp, settings, instrument);
        const Distances d =
            ReduceDistances(r.slopeDistance, r.zenithAngle, setUp.station.elevation, settings);
        checksum += ComputeTarget(setUp.station, d.horizontal, r.azimuth, d.vertical).north;
    }
    double seconds = Now() - start;
    return checksum == checksum ? shots.size() / seconds : 0;
}

void WriteFiles(const std::string& folder, VDB* db, const Book& book, int observations) {
    std::string stem = folder + "\\reducer-" + std::to_string(observations);
    FILE* shots = fopen((stem + "-shots.txt").c_str(), "w");
    for (size_t i = 0; i < book.shots.size(); ++i)
        fprintf(shots, "S%zu-%zu %zu %.17g %.17g %.17g\n", i / kShotsPerStation, i % kShotsPerStation,
                i / kShotsPerStation, book.shots[i].horizontal, book.shots[i].vertical, book.shots[i].slope);
    fclose(shots);
    FILE* points = fopen((stem + "-points.txt").c_str(), "w");
    VDBContainerBase* list =
        static_cast<VDBContainerBase*>(db->GetContainer(book.fieldBook->GetPointListId(), 0));
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
        VObject* point = db->GetObject(id, 0);
        VString* name = nullptr;
        double xyz[3];
        SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::PointId, &name);
        SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
        fprintf(points, "%s %.6f %.6f %.6f\n", name ? name->GetText() : "", xyz[0], xyz[1], xyz[2]);
        if (name) name->Release();
        db->ReleaseObject(point);
    }
    db->ReleaseObject(list);
    fclose(points);
}

} // namespace

int main() {
    const std::string bench = WindowsPath("TESSARUN_BUILD", ".") + "\\bench";
    objtest::RegisterClassServers(bench + "\\reducer_bench.lst",
                                  {"dbstore.dll", "geoxform.dll", "recschema.dll", "reducer.dll"});

    bool memory = false;
    const std::string folder =
        bench::ScratchFolder("tessarun-reducer-bench", bench + "\\reducer-project", &memory);
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    if (!db || !db->Create(folder.c_str())) {
        fprintf(stderr, "cannot make the project store in %s\n", folder.c_str());
        return 1;
    }
    printf("project store on %s\n", memory ? "a memory file system" : "the build's disk");
    VString* profile = SvrCreateStringW((bench + "\\reducer_bench.ini").c_str(), 0, -1);
    VProject* project = bench::NewProject(db, profile);

    double costs[2] = {0, 0};
    // A run holds every raw record of its book: the second book has the store hand out more
    // than 65 535 objects at once.
    const int sizes[2] = {10000, 100000};
    for (int s = 0; s < 2; ++s) {
        double start = Now();
        SvrSendBeginBlockMessage(nullptr);
        Book book = BuildBook(db, profile, sizes[s]);
        SvrSendEndBlockMessage(nullptr);
        printf("\n%d observations: book built in %.1f s\n", sizes[s], Now() - start);

        StepClock clock;
        CReducer* reducer =
            static_cast<CReducer*>(static_cast<VReducer*>(SvrCreateObject(ClassId::VReducer, nullptr)));
        start = Now();
        uint32_t result = reducer->Reduce(book.id, project, db, &clock, nullptr);
        double total = Now() - start;
        clock.Stop();
        SvrDeleteObject(reducer);
        if (result != kReduceDone) {
            fprintf(stderr, "the reduction answered %u\n", result);
            return 1;
        }
        double passes = 0;
        for (const auto& step : clock.seconds) {
            printf("  %-44s %8.3f s\n", step.first.c_str(), step.second);
            if (step.first.find("Pass") != std::string::npos) passes += step.second;
        }
        costs[s] = total / sizes[s];
        double limit = PlainLoopRate(book.shots);
        printf("  whole run %.3f s, %.2f us an observation\n", total, costs[s] * 1e6);
        printf("  passes %.0f points/s, plain loop of the same steps %.0f points/s, ratio %.3f\n",
               sizes[s] / passes, limit, (sizes[s] / passes) / limit);
        WriteFiles(bench, db, book, sizes[s]);
        db->ReleaseObject(book.fieldBook);
    }
    printf("\ncost an observation, 100 000 against 10 000: ratio %.2f (1 is linear)\n", costs[1] / costs[0]);
    db->ReleaseObject(project);
    db->Close();
    SvrDeleteObject(db);
    profile->Release();
    SvrUnregisterClient();
    testkit::RemoveTree(folder);
    return 0;
}

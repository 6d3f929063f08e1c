// A survey book in a project with a transformation: the project's transformation file written
// from sequence records ([UTM zone 31 north] on WGS84, or a record of the test's own), the
// project's names of file and sequence, and the local datum of the geodetic tests.
#pragma once

#include "surveybook.h"

#include "chainrecords.h"

#include "geoxform/kernel/xffile.h"
#include "objserver/classids.h"
#include "recschema/project.h"

#include <string>
#include <vector>

namespace rdtest {

class SequenceBook : public SurveyBook {
protected:
    // A transformation file of the named sequences, each [UTM zone 31 north] on WGS84 unless
    // given its own record.
    std::string WriteFile(const std::vector<std::string>& names, const xfctest::Bytes* own = nullptr) {
        using namespace xfctest;
        const std::string path = folder.Path() + "\\project.xfm";
        DeleteFileA(path.c_str());
        XfFile* file = XfFileCreate(XF_FILE_KIND_PLAIN, "Reduction test", path.c_str());
        EXPECT_NE(file, nullptr);
        if (!file) return path;
        for (const std::string& name : names) {
            const Bytes record =
                own ? *own : Record(1, kWgs84, {{3, 0x1802, UtmPayload(31, 1)}}, name.c_str());
            EXPECT_GT(XfFileAppendRecord(record.data(), file), 0) << name;
        }
        XfFileClose(file);
        return path;
    }
    // A grid project naming the file and the sequence; "Init Coord Setup" 0 is an arbitrary origin.
    void NameSequence(const std::string& file, const char* sequence, uint32_t initCoordSetup = 1) {
        SetProjectMode(true, true);
        VRtti* rtti = static_cast<VRtti*>(static_cast<VObject*>(project));
        SetText(rtti, ClassId::VProject, ProjectProp::XFMFileName, file.c_str());
        SetText(rtti, ClassId::VProject, ProjectProp::XFMDatumZone, sequence);
        SetU32(rtti, ClassId::VProject, ProjectProp::InitCoordSetup, initCoordSetup);
    }
    // [datum 0x1401 from WGS84 to International 1924], the figures of make-geodetic-refs.sh.
    static xfctest::Bytes LocalDatumRecord() {
        using namespace xfctest;
        return Record(1, kWgs84,
                      {{2, 0x1401,
                        DatumPayload(18, {-87, -98, -121, 0.5 * kArcSecond, -0.25 * kArcSecond,
                                          0.75 * kArcSecond, 1 + 1.5e-6})}},
                      "Local");
    }
};

} // namespace rdtest

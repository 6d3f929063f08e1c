// The stand-ins of the import and export plug-in (appconverters.dll): the abstract converter
// classes and importers that record every call, named in the tests' own class-server list in
// place of xchange.dll. The tests link the library and reach the state through its exports.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

class VDB;
class VDBContainerBase;
class VFieldBook;
class VProgress;
class VProject;

// One Import as the importer saw it.
struct ImportStandInCall {
    uint32_t converter = 0;  // the class of the importer called
    std::string path;        // the entry's file
    std::string folder;      // the entry's folder
    std::string description; // the entry's description
    uint32_t kind = 0;       // the entry's class id
    VDB* database = nullptr;
    VDBContainerBase* rawData = nullptr;
    VProject* project = nullptr;
    VFieldBook* fieldBook = nullptr;
    std::string fieldBookName; // its "Name" at the call
    VProgress* progress = nullptr;
};

// A member of the list an exporter was handed, as it read it.
struct ExportedRecord {
    int32_t id = 0;
    uint32_t classId = 0;
    std::string pointId, featureCode; // of reduced point records
    double xyz[3] = {0, 0, 0};
    double llh[3] = {0, 0, 0};
};

// One Export as the exporter saw it.
struct ExportStandInCall {
    uint32_t converter = 0;
    std::string path;        // the entry's file
    std::string description; // the entry's description
    VDB* database = nullptr;
    VDBContainerBase* list = nullptr;
    int32_t listId = 0;
    VProject* project = nullptr;
    VProgress* progress = nullptr;
    std::string profile; // the text the profile argument points at
    std::vector<ExportedRecord> records;
};

struct ConverterStandInState {
    bool refuseCreation = false; // the factories make no object (as when a server no longer loads)
    // "Class:Operation(argument)" per call, in order, for every converter object.
    std::vector<std::string> calls;
    std::vector<ImportStandInCall> imports;
    std::vector<ExportStandInCall> exports;
    std::vector<HWND> owners; // the owner window of every object made with a record
    int created = 0, destroyed = 0;
};

extern "C" ConverterStandInState* ConverterStandIn();
extern "C" void ResetConverterStandIns();
